// Key symbols of the stored texts as this platform's key names on screen:
// the rule, and every text of the program that holds a symbol, each shown
// with the key or the click that the code really checks for it.
#include <QtTest>

#include "platform/KeySymbols.h"
#include "texts/Localisation.h"

namespace {
// Reports whether a text holds any of the four key symbols that the rows of keySymbolsShown_data
// turn into names (⌘, ⌃, ⌥, ⇧). The other tests use it both to pick out the texts that need
// converting and to check that no symbol is left after conversion.
bool tientUneTouche(const QString& t) {
  for (char16_t c : {u'\u2318', u'\u2303', u'\u2325', u'\u21E7'})
    if (t.contains(QChar(c))) return true;
  return false;
}
}  // namespace

// Checks the conversion rule on short samples, then every stored text that holds a symbol. A third
// test keeps that list of texts complete.
class TstPlatformTouches : public QObject {
  Q_OBJECT
 private slots:
  // Each row gives a stored text and the text expected on screen. ⌘ and ⌃ both become Ctrl, ⌥
  // becomes Alt and ⇧ becomes Maj. Everything else, spaces and line breaks included, stays as it
  // is.
  void keySymbolsShown_data() {
    QTest::addColumn<QString>("stocke");
    QTest::addColumn<QString>("affiche");
    QTest::newRow("sans touche") << "Renommer par lots" << "Renommer par lots";
    QTest::newRow("vide") << "" << "";
    QTest::newRow("commande et option")
        << "(⌘ et ⌥ clic pour fonction spéciale)" << "(Ctrl et Alt clic pour fonction spéciale)";
    QTest::newRow("contrôle") << "⌃ inverse celui de réinitialiser" << "Ctrl inverse celui de réinitialiser";
    QTest::newRow("majuscule") << "Choix inversé en pressant la touche ⇧" << "Choix inversé en pressant la touche Maj";
    // Symbols written side by side get a "+" between their names, so ⌥⇧ becomes Alt+Maj, and the
    // space before them is kept.
    QTest::newRow("deux touches collées") << "+ ⌥⇧ pour ShellPath" << "+ Alt+Maj pour ShellPath";
    // Symbols at the very start and end of the text, on either side of a line break, are converted
    // too, and the break itself is kept.
    QTest::newRow("en tête et en fin") << "⌥\n⌘" << "Alt\nCtrl";
  }
  void keySymbolsShown() {
    QFETCH(QString, stocke);
    QFETCH(QString, affiche);
    QCOMPARE(platform::keySymbolsShown(stocke), affiche);
  }

  // Each text that names a key, with the lines as shown. The row's name says
  // what the code checks for that action.
  void textesDuProgramme_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("lignes");
    QTest::newRow("checksum: Alt et Ctrl") << "Btn_Hash_HT" << QStringList{
        "Calculer le Checksum du fichier et le comparer à celui contenu dans le presse-papiers.",
        "(Ctrl et Alt clic pour fonction spéciale, voir FAQ)"};
    QTest::newRow("type de hash: Ctrl") << "Btn_PopMenuHash_HT" << QStringList{
        "Presser Ctrl et Alt pour modifier le type de cryptage hash de la fonction spéciale"};
    QTest::newRow("copie de la liste: Alt, Alt+Maj, Ctrl, Ctrl+Maj, clic droit (Ctrl y donne les noms)")
        << "Btn_PressPapList_HT"
        << QStringList{"Copier les chemins des éléments sélectionnés de la liste dans le presse-papiers (+ Alt pour "
                       "ShellPath Terminal, + Alt+Maj pour ShellPath Finder, + Ctrl pour les Nouveaux Noms, + "
                       "Ctrl+Maj pour les Nouveaux Noms sans les extensions, clic droit pour les Nouvelles "
                       "Extensions)"};
    QTest::newRow("renumérotation: Alt et Ctrl") << "Btn_ReordNoList_HT" << QStringList{
        "Réaffecter les numéro de ligne (1ère colonne) suivant le tri actuel",
        "(Ctrl et Alt clic pour remettre les largeurs de colonnes par défaut)"};
    QTest::newRow("calendrier: Maj") << "ChBoxFermCalClic_HT"
                                     << QStringList{"Choix inversé en pressant la touche Maj lors du clic"};
    QTest::newRow("dossier des outils: Maj") << "GrBoxDoss_HT" << QStringList{
        "Glisser déposer un dossier ici (Maj clic sur le bouton pour révéler ce dossier dans le Finder)"};
    QTest::newRow("élément des permissions: Maj") << "GrBoxElt_HT" << QStringList{
        "Glisser déposer un élément ici (Maj clic sur le bouton pour révéler cet élément dans le Finder)"};
    QTest::newRow("flèches: Alt") << "UpDownArr_HT"
                                  << QStringList{"Maintenir appuyée la touche Alt lors du clic pour faire des pas de 10"};
    QTest::newRow("information: Alt") << "Txt_AltAffCible" << QStringList{" (Alt affiche la cible dans le Finder)"};
    QTest::newRow("checksum au presse-papiers: Alt") << "Txt_ChkHashCopPressPap" << QStringList{
        "Souhaitez-vous copier le Checksum ¿% de ce fichier dans le presse-papiers (Alt pour copier également le "
        "nom) ?"};
    QTest::newRow("alerte par élément: Ctrl") << "Txt_TipsErrChqElt" << QStringList{
        "(Maintenir Ctrl enfoncée pour avoir une alerte à chaque élément)."};
    // Cell clicks answer Control or a contextual click alike: "Ctrl clic" holds.
    QTest::newRow("À propos: Traiter, clics de la liste, dialogues, fenêtres annexes") << "Infos_Texte" << QStringList{
        "En cliquant ce bouton, Alt inverse le choix de vider la liste en fin de traitement et Ctrl inverse celui "
        "de réinitialiser les réglages en fin de traitement.",
        "Un Ctrl clic sur un chemin de la liste le copie dans le presse-papiers (avec Alt en plus, c’est son "
        "chemin Shell qui est copié) et un Alt clic affiche l'élément dans le Finder.",
        "Un Ctrl clic sur la date d'un fichier de la liste fait de cette date la date par défaut.",
        "Presser Alt ou Ctrl à l'ouverture d'un dialogue de sélection de fichier ou de dossier affiche les "
        "éléments invisibles et permet de sélectionner un alias.",
        "Maintenir Alt pendant le déplacement des fenêtres annexes les remet à leurs positions par défaut.",
        "Maintenir Alt pendant le lancement de l'application rafraîchit les fenêtres du bureau puis quitte "
        "aussitôt, sans ouvrir sa fenêtre principale."};
  }
  // Reads the stored text by its name, requires at least one symbol in it, converts it and
  // requires that no symbol is left. It then looks for each expected line among the lines of the
  // result. Lines of the text that the row does not list are not checked.
  void textesDuProgramme() {
    QFETCH(QString, nom);
    QFETCH(QStringList, lignes);
    const QString stocke = Localisation::texte(nom);
    // Fails when a row names a text that no longer holds a symbol, so a row cannot stay behind
    // after its text changes.
    QVERIFY(tientUneTouche(stocke));
    const QString affiche = platform::keySymbolsShown(stocke);
    QVERIFY2(!tientUneTouche(affiche), qPrintable(affiche));
    // Lines are cut at either \n or \r, so a \r\n pair leaves an empty piece between them. That
    // does no harm, since the test only asks whether whole lines are present.
    const QStringList lues = affiche.split(QRegularExpression("[\\n\\r]"));
    // Each expected line must equal one whole line of the result, and the failure message names
    // the line that was not found.
    for (const QString& l : lignes) QVERIFY2(lues.contains(l), qPrintable(l));
  }

  // No text that names a key is left out of the table above (these are its rows).
  void tousLesTextesAvecTouches() {
    // Collects every entry whose default text, read as UTF-8, holds a symbol. A symbol added to
    // any other text makes this fail until that text gets a row in textesDuProgramme_data.
    QStringList attendus;
    for (const auto& e : Localisation::entrees())
      if (tientUneTouche(QString::fromUtf8(e.defaut))) attendus << QString::fromLatin1(e.nom);
    // Sorting makes the result independent of the order of entrees(). The expected list is written
    // sorted, and a name that appears twice would appear twice here and fail the comparison.
    attendus.sort();
    QCOMPARE(attendus, (QStringList{"Btn_Hash_HT", "Btn_PopMenuHash_HT", "Btn_PressPapList_HT",
                                    "Btn_ReordNoList_HT", "ChBoxFermCalClic_HT", "GrBoxDoss_HT", "GrBoxElt_HT",
                                    "Infos_Texte", "Txt_AltAffCible", "Txt_ChkHashCopPressPap",
                                    "Txt_TipsErrChqElt", "UpDownArr_HT"}));
  }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstPlatformTouches)
#include "tst_platform_touches.moc"
