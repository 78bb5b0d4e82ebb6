// Integrity of the whole table of localised texts, and the lookup.
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "texts/Localisation.h"
#include "util/FracTexte.h"

namespace {

// One generated accessor: its name as written in the table, a pointer to it (it takes the
// language), and its default as a UTF-8 literal.
struct Operation {
  const char* nom;
  QString (*fn)(const QString&);
  const char* defaut;
};

// Each BM_TEXTE line of LocalisationTable.inc expands to one Operation, so this array follows that
// table entry for entry; operationsEtRecherche checks that it holds 237.
const Operation kOperations[] = {
#define BM_TEXTE(nom, defaut) {#nom, &Localisation::nom, defaut},
#include "texts/LocalisationTable.inc"
#undef BM_TEXTE
};

// The mark as a one-character string; every stored default starts with it, and the text that is
// shown drops it.
const QString kMarque = QString(QChar(Localisation::Marque));

// The family an entry belongs to, from its name.
QString famille(const QString& n) {
  // Read first because the suffix splits families: "Btn_Hash_HT" goes to "Btn_ _HT" rather than
  // "Btn_", and TxtField or UpDownArr names count as field help tags only with it.
  const bool ht = n.endsWith(QLatin1String("_HT"));
  if (n.startsWith(QLatin1String("Menu_"))) return "Menu_";
  if (n.startsWith(QLatin1String("Btn_"))) return ht ? "Btn_ _HT" : "Btn_";
  if (n.startsWith(QLatin1String("ChBox"))) return "ChBox";
  if (n.startsWith(QLatin1String("RdButt"))) return "RdButt";
  if (n.startsWith(QLatin1String("GrBox"))) return "GrBox";
  if (n.startsWith(QLatin1String("StText")) || n.startsWith(QLatin1String("StTxt_")) ||
      n.startsWith(QLatin1String("StCar")))
    return "StText";
  if (n == "ListeMois" || n == "PopMenuRang") return "pop-up lists";
  if (n.startsWith(QLatin1String("ListBox"))) return "ListBox";
  if ((n.startsWith(QLatin1String("TxtField")) || n.startsWith(QLatin1String("UpDownArr"))) && ht)
    return "field help tags";
  if (n == "WinPref_Title") return "WinPref_Title";
  if (n.startsWith(QLatin1String("Txt_"))) return "Txt_";
  if (n.startsWith(QLatin1String("InfoF_"))) return "InfoF_";
  if (n.startsWith(QLatin1String("Infos_"))) return "Infos_";
  // Any name that no rule covers lands here; familles expects none, so a new entry needs a rule
  // above and a count in familles_data.
  return "?";
}

// Names in the order Localisation::entrees() gives them, read as Latin-1.
QStringList noms() {
  QStringList l;
  for (const auto& e : Localisation::entrees()) l << QString::fromLatin1(e.nom);
  return l;
}

// The stored default, mark included, unlike Localisation::texte, which drops it.
QString defaut(const char* nom) { return Localisation::defautStocke(QString::fromLatin1(nom)); }

// One call seen by the lookup that operationsEtRecherche installs.
struct Appel {
  QString cle, defaut, langue;
};

}  // namespace

class TstLocalisation : public QObject {
  Q_OBJECT
 private slots:
  // After each test an empty function is installed; rechercheIntegreeOteLaMarque runs after
  // operationsEtRecherche and expects the built-in lookup again.
  void cleanup() { Localisation::installerRecherche({}); }

  // The counts add up to the 237 names: 31+35+14+26+16+16+15+2+2+3+1+60+13+3 = 237, so every entry
  // falls in exactly one family.
  void familles_data() {
    QTest::addColumn<QString>("fam");
    QTest::addColumn<int>("nombre");
    QTest::newRow("Menu_") << "Menu_" << 31;
    QTest::newRow("Btn_") << "Btn_" << 35;
    QTest::newRow("Btn_ _HT") << "Btn_ _HT" << 14;
    QTest::newRow("ChBox") << "ChBox" << 26;
    QTest::newRow("RdButt") << "RdButt" << 16;
    QTest::newRow("GrBox") << "GrBox" << 16;
    QTest::newRow("StText") << "StText" << 15;
    QTest::newRow("pop-up lists") << "pop-up lists" << 2;
    QTest::newRow("ListBox") << "ListBox" << 2;
    QTest::newRow("field help tags") << "field help tags" << 3;
    QTest::newRow("WinPref_Title") << "WinPref_Title" << 1;
    QTest::newRow("Txt_") << "Txt_" << 60;
    QTest::newRow("InfoF_") << "InfoF_" << 13;
    QTest::newRow("Infos_") << "Infos_" << 3;
    QTest::newRow("unclassified") << "?" << 0;
  }
  void familles() {
    QFETCH(QString, fam);
    QFETCH(int, nombre);
    int n = 0;
    // The bool adds 0 or 1, counting the names of this family.
    for (const QString& nom : noms()) n += famille(nom) == fam;
    QCOMPARE(n, nombre);
  }

  void nomsUniquesEtBienFormes() {
    const QStringList l = noms();
    QCOMPARE(l.size(), 237);
    // A set of the same size as the list proves that no name repeats.
    QCOMPARE(QSet<QString>(l.begin(), l.end()).size(), 237);
    // Letters, digits and underscores only, 6 to 26 of them, so a bare prefix such as "Menu_"
    // would fail.
    const QRegularExpression forme("^[A-Za-z0-9_]{6,26}$");
    int aides = 0;
    for (const QString& nom : l) {
      QVERIFY2(forme.match(nom).hasMatch(), qPrintable(nom));
      aides += nom.endsWith(QLatin1String("_HT"));
    }
    QCOMPARE(aides, 24);
  }

  void defautsMarquesEtCaracteres() {
    int apostrophes = 0;
    qsizetype plusLong = 0;
    QString nomPlusLong;
    QStringList plusCourts;
    for (const auto& e : Localisation::entrees()) {
      const QString d = QString::fromUtf8(e.defaut);
      QVERIFY2(d.startsWith(kMarque), e.nom);
      QCOMPARE(d.count(kMarque), 1);  // lists carry it before their first item only
      // At least the mark and one character; the upper bound is the longest default, Infos_Texte,
      // checked below.
      QVERIFY2(d.size() >= 2 && d.size() <= 2308, e.nom);
      // No no-break space, backslash, vertical bar or straight double quote; the texts use
      // typographic quotes instead, as textesAPropos shows.
      QVERIFY2(!d.contains(QChar(0x00A0)) && !d.contains('\\') && !d.contains('|') && !d.contains('"'),
               e.nom);
      // U+FFFD would mean a byte sequence that did not convert from UTF-8.
      QVERIFY2(!d.contains(QChar(0xFFFD)), e.nom);
      QVERIFY2(d.isValidUtf16(), e.nom);
      // Typographic apostrophes number 10 across the whole table; plain ones also occur, as in
      // Txt_AideNonDispo.
      apostrophes += d.count(QChar(0x2019));
      // The comma operator records both the length and the name; the strict comparison keeps the
      // first of two equal lengths.
      if (d.size() > plusLong) plusLong = d.size(), nomPlusLong = e.nom;
      // Length 2 is the mark plus one character; only "‡s" and "‡…" have it.
      if (d.size() == 2) plusCourts << d;
    }
    QCOMPARE(apostrophes, 10);
    QCOMPARE(nomPlusLong, QString("Infos_Texte"));
    QCOMPARE(plusLong, 2308);
    plusCourts.sort();
    QCOMPARE(plusCourts, QStringList({"‡s", "‡…"}));
  }

  void placeholders() {
    // Names not listed must have no placeholder; the listed counts give 4+2+2+2+1+1+1+1+1 = 15,
    // the total checked at the end.
    const QHash<QString, int> attendus = {
        {"Txt_AideNonDispo", 4},   {"InfoF_Taille", 2},        {"Txt_PbFindReplWeb", 2},
        {"Txt_PasSuppNoms", 2},    {"Txt_ChkHashCorresp", 1},  {"Txt_ChkHashCoresPas", 1},
        {"Txt_ChkHashCopPressPap", 1}, {"Txt_InfoSpecHash", 1}, {"Txt_ModifSpecHash", 1}};
    int total = 0;
    for (const auto& e : Localisation::entrees()) {
      const QString d = QString::fromUtf8(e.defaut);
      const int k = int(d.count(Fncts::PlaceholderTexte));
      QVERIFY2(k == attendus.value(e.nom, 0), e.nom);
      // A lone "¿" or "%" would be a placeholder typed wrong.
      QCOMPARE(d.count(QChar(0x00BF)), k);
      // With k placeholders there are exactly k of each character, so neither can stand alone
      // anywhere.
      QCOMPARE(d.count('%'), k);
      total += k;
    }
    QCOMPARE(total, 15);
  }

  void finsDeLigne() {
    // Each set lists exactly the entries that may hold that character: another entry with it
    // fails, and so does a listed entry without it. The two pop-up lists separate items with CR,
    // the two ListBox titles with tabs.
    const QSet<QString> cr = {"Txt_LireCeci", "Txt_CombiExisteDeja", "Txt_CombiPasConf", "Txt_PbFindReplWeb",
                              "Infos_Text_Don", "ListeMois", "PopMenuRang"};
    const QSet<QString> lf = {"Txt_AideNonDispo", "Txt_AlertTraitBtmod", "Btn_Hash_HT", "Btn_ReordNoList_HT",
                              "Infos_Texte"};
    const QSet<QString> tab = {"ListBoxFichTitre", "ListBoxExtTitre"};
    for (const auto& e : Localisation::entrees()) {
      const QString d = QString::fromUtf8(e.defaut);
      QVERIFY2(d.contains('\r') == cr.contains(e.nom), e.nom);
      QVERIFY2(d.contains('\n') == lf.contains(e.nom), e.nom);
      QVERIFY2(d.contains('\t') == tab.contains(e.nom), e.nom);
      // A blank line holds one space: never two line ends in a row.
      QVERIFY2(!d.contains("\r\r") && !d.contains("\n\n") && !d.contains("\r\n"), e.nom);
      // No other control character below the space is allowed.
      for (QChar c : d) QVERIFY2(c >= QChar(' ') || c == '\r' || c == '\n' || c == '\t', e.nom);
    }
    QCOMPARE(defaut("Txt_LireCeci"), QString("‡ATTENTION !\r \rSoyez prudent en manipulant les extensions."));
    QVERIFY(defaut("Txt_CombiExisteDeja").endsWith("\r "));
    QVERIFY(defaut("Txt_CombiPasConf").endsWith(".\r "));
    // Three paragraphs, each pair joined by CR, space, CR.
    QCOMPARE(defaut("Infos_Text_Don").split("\r \r").size(), 3);
  }

  // Items as stored, cut at their separator; only the first item carries the mark.
  void textesListes_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("ListeMois") << "ListeMois" << "\r"
                               << QStringList{"‡Janvier", "Février",   "Mars",    "Avril",
                                              "Mai",      "Juin",      "Juillet", "Août",
                                              "Septembre", "Octobre",  "Novembre", "Décembre"};
    QTest::newRow("PopMenuRang") << "PopMenuRang" << "\r"
                                 << QStringList{"‡Aucun", "Aligner sur la grille", "Nom", "Date de modification",
                                                "Date de création", "Taille", "Type", "Étiquette"};
    QTest::newRow("ListBoxFichTitre") << "ListBoxFichTitre" << "\t"
                                      << QStringList{"‡No", "Chemin", "Verr", "Nouveau Nom", "Ext",
                                                     "Modifié", "•", "7", "8", "9"};
    QTest::newRow("ListBoxExtTitre") << "ListBoxExtTitre" << "\t" << QStringList{"‡Ext", "Type", "Créat", "3"};
  }
  void textesListes() {
    QFETCH(QString, nom);
    QFETCH(QString, separateur);
    QFETCH(QStringList, items);
    QCOMPARE(Localisation::defautStocke(nom).split(separateur), items);
    // What reaches the screen keeps every item, the first without its mark.
    items[0].remove(0, 1);
    QCOMPARE(Localisation::texte(nom).split(separateur), items);
  }

  void textesPartages() {
    // Exactly six pairs share a default; each name remains an entry of its own.
    QHash<QString, QStringList> parDefaut;
    // Groups names by their default text, to find defaults used more than once.
    for (const auto& e : Localisation::entrees()) parDefaut[QString::fromUtf8(e.defaut)] << e.nom;
    QSet<QString> paires;
    for (auto it = parDefaut.cbegin(); it != parDefaut.cend(); ++it) {
      // No default is shared by three or more names.
      QVERIFY2(it.value().size() <= 2, qPrintable(it.value().join(',')));
      if (it.value().size() == 2) {
        QStringList p = it.value();
        p.sort();
        // Sorted and joined with '+', so each pair has one spelling whatever the order of the
        // table.
        paires << p.join('+');
      }
    }
    QCOMPARE(paires, (QSet<QString>{"InfoF_Fichier+Menu_Fichier", "Btn_Supp+RdButtSupprimer",
                                    "StTextCarRepl+StTextCaractWeb", "ChBoxDeVerr+RdButtDeverrouill",
                                    "GrBoxAlDoss+GrBoxRozArova", "Txt_AucunDossSelect+Txt_AucunEltSelect"}));
  }

  void bords() {
    // Leading and trailing spaces are part of the stored text and must stay there.
    QCOMPARE(defaut("Txt_Jours"), QString("‡ days "));
    QCOMPARE(defaut("InfoF_Nom"), QString("‡Nom : "));
    QCOMPARE(defaut("Txt_SansCible"), QString("‡ (sans cible)"));
    QVERIFY(defaut("Txt_AltAffCible").startsWith("‡ ("));
    QCOMPARE(defaut("Txt_Attente"), QString("‡…"));
    // Field labels end with a space, a colon and a space.
    for (const char* n : {"InfoF_Creat", "InfoF_DateCreat", "InfoF_DateModif", "InfoF_Invisible", "InfoF_Kind",
                          "InfoF_Nom", "InfoF_Type", "InfoF_Verrouil"})
      QVERIFY2(defaut(n).endsWith(" : "), n);
    // The names of item kinds carry no colon.
    for (const char* n : {"InfoF_Fichier", "InfoF_Dossier", "InfoF_Package", "InfoF_Alias"})
      QVERIFY2(!defaut(n).contains(':'), n);
    // Each menu item that opens a dialog ends with one ellipsis character.
    QVERIFY(!defaut("Menu_Preferences").contains("..."));
    QVERIFY(defaut("Menu_Preferences").endsWith("…"));
    QVERIFY(defaut("Menu_AideAide").contains("Brindlemorrow"));
    QVERIFY(defaut("Menu_AppleApropos").contains("Brindlemorrow"));
  }

  void textesAPropos() {
    const QString t = defaut("Infos_Texte");
    // mid(1) drops the mark before the text is cut into its 31 lines.
    const QStringList lignes = t.mid(1).split('\n');
    QCOMPARE(lignes.size(), 31);
    // A blank line holds a single space; every other line is non-empty and does not begin with a
    // space.
    for (const QString& l : lignes) QVERIFY2(!l.isEmpty() && (l == " " || !l.startsWith(' ')), qPrintable(l));
    QVERIFY(t.contains("“Traiter”"));
    QVERIFY(t.contains("“Application Support”"));
    QVERIFY(t.contains("“****”"));
    QVERIFY(std::any_of(lignes.begin(), lignes.end(), [](const QString& l) {
      return l.size() > 1 && l.endsWith(' ');  // the line inviting reports ends with a space
    }));
    const QString droits = defaut("Infos_StTextCopRight");
    QVERIFY(droits.startsWith("‡. "));
    QVERIFY(droits.endsWith('.'));
    QCOMPARE(droits.count('.'), 2);
  }

  // Every operation asks the lookup with its own key and stored default and
  // hands back what the lookup answers; nothing is cached.
  void operationsEtRecherche() {
    QList<Appel> appels;
    // Records each call and answers "<key>", so every result shows which key was asked.
    Localisation::installerRecherche([&](const QString& c, const QString& d, const QString& l) {
      appels << Appel{c, d, l};
      return QStringLiteral("<%1>").arg(c);
    });
    QCOMPARE(int(std::size(kOperations)), 237);
    for (const Operation& op : kOperations) {
      const QString cle = QStringLiteral("Localisation.") + QString::fromLatin1(op.nom);
      // An empty language is passed, and the lookup receives it empty, as the next checks show.
      QCOMPARE(op.fn(QString()), QStringLiteral("<%1>").arg(cle));
      QCOMPARE(appels.size(), 1);
      QCOMPARE(appels[0].cle, cle);
      QCOMPARE(appels[0].defaut, QString::fromUtf8(op.defaut));
      QVERIFY(appels[0].langue.isEmpty());
      appels.clear();
      // Localisation::texte takes the same path through the lookup; its calls and those of cle are
      // not counted but cleared below.
      QCOMPARE(Localisation::texte(QString::fromLatin1(op.nom)), QStringLiteral("<%1>").arg(cle));
      // The key is "Localisation." followed by the entry's name.
      QCOMPARE(Localisation::cle(QString::fromLatin1(op.nom)), cle);
      appels.clear();
    }
    // Called without an argument, the language reaches the lookup empty; the second call passes
    // "it" through.
    Localisation::Btn_Traiter();
    Localisation::Btn_Traiter(QStringLiteral("it"));
    QCOMPARE(appels.size(), 2);
    QCOMPARE(appels[0].defaut, QString("‡Traiter"));
    QCOMPARE(appels[1].langue, QString("it"));
    // The two names of a shared pair are asked under their own keys.
    appels.clear();
    Localisation::Menu_Fichier();
    Localisation::InfoF_Fichier();
    QCOMPARE(appels[0].cle, QString("Localisation.Menu_Fichier"));
    QCOMPARE(appels[1].cle, QString("Localisation.InfoF_Fichier"));
  }

  void rechercheIntegreeOteLaMarque() {
    // The built-in lookup returns the default with its leading mark removed.
    QCOMPARE(Localisation::Btn_Traiter(), QString("Traiter"));
    QCOMPARE(Localisation::Txt_Jours(), QString(" days "));
    QCOMPARE(Localisation::Txt_Attente(), QString("…"));
    QCOMPARE(Localisation::texte("Btn_Traiter"), QString("Traiter"));
    for (const auto& e : Localisation::entrees()) {
      const QString montre = Localisation::texte(QString::fromLatin1(e.nom));
      QVERIFY2(!montre.contains(kMarque), e.nom);
      // Mark plus shown text equals the stored default, so exactly the first character goes.
      QCOMPARE(kMarque + montre, QString::fromUtf8(e.defaut));
    }
    // Only the leading mark goes: a text from elsewhere is handed back whole.
    QCOMPARE(Localisation::recherche("k", "a‡b", ""), QString("a‡b"));
    // An unknown name, or an empty one, gives null strings from both calls.
    QVERIFY(Localisation::texte("Btn_Inconnu").isNull());
    QVERIFY(Localisation::defautStocke("Btn_Inconnu").isNull());
    QVERIFY(Localisation::texte("").isNull());
  }

  // Txt_AideNonDispo has four placeholders and so five pieces; it is read as stored, so piece 1
  // keeps the mark. InfoF_Taille below comes through the accessor, so its first piece has none.
  void piecesDesPlaceholders() {
    const QString aide = defaut("Txt_AideNonDispo");
    QCOMPARE(Fncts::FracTexte(aide, 1), QString("‡L'aide n'est pas disponible pour "));
    QCOMPARE(Fncts::FracTexte(aide, 2), QString(".\nVeuillez lire “"));
    QCOMPARE(Fncts::FracTexte(aide, 3), QString("”.\n \nCette version a été compilée pour "));
    QCOMPARE(Fncts::FracTexte(aide, 4), QString(" le "));
    QCOMPARE(Fncts::FracTexte(aide, 5), QString("."));
    const QString taille = Localisation::InfoF_Taille();
    QCOMPARE(Fncts::FracTexte(taille, 1), QString("Taille : "));
    QCOMPARE(Fncts::FracTexte(taille, 2), QString(" Ko ("));
    QCOMPARE(Fncts::FracTexte(taille, 3), QString(" octets)"));
    // Values fill the placeholders in order: "2" the first, "2048" the second.
    QCOMPARE(Fncts::FracRemplir(taille, {"2", "2048"}), QString("Taille : 2 Ko (2048 octets)"));
    QCOMPARE(Fncts::FracRemplir(Localisation::Txt_PasSuppNoms(), {".DS_Store", "Thumbs.db"}),
             QString("Vous ne pouvez pas supprimer les noms “.DS_Store” et “Thumbs.db” !"));
  }
};

QTEST_MAIN(TstLocalisation)
#include "tst_localisation.moc"
