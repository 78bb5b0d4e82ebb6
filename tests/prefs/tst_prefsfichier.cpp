// The preferences file as a whole: round trip through a real file, the
// reader's defaults and post-load steps, bad input and a seeded fuzz loop.
#include "prefs/PrefsCles.h"
#include "prefs/PrefsFichier.h"
#include "prefs/PrefsFormes.h"

#include <QRandomGenerator>
#include <QtTest>
#include <sys/stat.h>
#include <QtTest>

#include "platform/TestSteps.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;
using TestSupport::fileLines;

namespace {

// The 77 keys in written order. The three registered tools' Aff F and Fenetre pairs sit after the
// WinIcDoss pair. "Afficher HelpTag" is absent because it is read but never written.
const QStringList ClesAttendues = {
    "Date Launch", "Deja Envoye Don 03", "Auto Check Update", "Volume Sonore", "AppNap HighCpu",
    "Fenetre WinMain", "Fenetre WinExt", "Aff F WinIcDoss", "Fenetre WinIcDoss", "Aff F WinClDoss",
    "Fenetre WinClDoss", "Aff F WinAlDoss", "Fenetre WinAlDoss", "Aff F WinBtmod", "Fenetre WinBtmod",
    "Largeur Col ListFich", "Largeur Col ListTabExt", "Tri Liste TabExt Col et Dir", "Ferme Calend Clic",
    "ListBoxes Police Taille Haut", "Dernier Elt Ouvert", "Dossier Fichiers Hash", "Caract Autorises Web",
    "Caract Find Web", "Caract Repl Web", "Type Nrm Crypt Hash", "Type Spc Crypt Hash", "Alias Original",
    "Contenu Dossiers", "Niveau Ss Doss", "Lister Ss Doss", "Lister Invisibles", "Effacer Texte",
    "EdField RechTexte", "EdField RemplTexte", "Nb a Multiplier a Prefix Suffix",
    "Nb a ajouter a Prefix Suffix", "Prefixer", "EdField Prefix", "Suffixer", "EdField Suffix",
    "Epurer Web", "Sensible Casse", "Casse Nom", "Casse Ext", "Masque Ext", "Ajout Ext",
    "EdField Ajout Ext", "Eff Type et Createur", "Modifier Date modif Fichier", "Nb sec a ajouter",
    "Verrouillage", "Maj Fenetres", "Reset Liste", "Reset Reglages", "Barre Outils Fenetre",
    "Position Texte", "Aff Info Fenetr F", "Aff Apercu icon F", "Taille Texte", "Ind Taille Txt",
    "Rangement Texte", "Ind Rang Txt", "Taille Icone", "Val Taille Icon", "Taille Ic ignor si que Doss",
    "Tab Ext", "Tab Type", "Tab Creat", "Dossier a nettoyer", "Liste NomsAnettDrp", "Liste NomsAnettTxt",
    "WinCl Dde ConfSupp", "Dossier Trait Alias", "Fichier Trait Alias", "WinAl Vrif Ext Lnk Alias",
    "WinAl Dde ConfAlias"};

// A fixed "today", so date defaults and written dates are predictable.
const QDateTime Lancement(QDate(2026, 12, 12), QTime(8, 30, 15));

// The default extension table has two rows. tabExtDefaut returns one column per call: 0
// extensions, 1 types, 2 creators.
PrefsContexte contexte() {
  PrefsContexte ctx;
  ctx.tabExtDefaut = [](int col) {
    const QStringList colonnes[3] = {{".txt", ".jpg"}, {"TEXT", "JPEG"}, {"ttxt", "****"}};
    return colonnes[col];
  };
  return ctx;
}

// Three tools registered in the order WinClDoss, WinAlDoss, WinBtmod. Their key pairs are written
// in this order and outils[i] follows it.
PrefsDonnees donneesNeuves() {
  PrefsDonnees d;
  d.dateDuJour = Lancement;
  for (const char* nom : {"WinClDoss", "WinAlDoss", "WinBtmod"}) d.outils.append({QLatin1String(nom)});
  return d;
}

// Reads the given lines (joined with LF) as a file's content.
PrefsDonnees lireTexte(const QByteArray& contenu, PrefsResultat* res = nullptr) {
  PrefsDonnees d = donneesNeuves();
  PrefsResultat r;
  // Splits and applies the bytes without touching the disk. The result is copied out only when res
  // is given.
  PrefsFichier::appliquer(PrefsFichier::lignes(contenu), d, contexte(), r);
  if (res) *res = r;
  return d;
}

// One line as written: key, " :@: ", the value in UTF-8, then LF. For example, ligne("Volume
// Sonore", "12") gives "Volume Sonore :@: 12\n".
QByteArray ligne(const char* cle, const QString& valeur) {
  return QByteArray(cle) + " :@: " + valeur.toUtf8() + "\n";
}

// A state far from every default, with existing paths under `racine`.
PrefsDonnees etatComplet(const TempTree& arbre) {
  PrefsDonnees d = donneesNeuves();
  d.dejaDonne = true;
  d.autoCheckUpdt = true;
  d.volume = 37;
  d.appNapHighCpu = true;
  d.wExtPos = {10, 70, 600, 500};
  d.outils[0].cadre = {11, 71, 601, 501};
  d.outils[1].cadre = {12, 72, 602, 502};
  // The frame written for a tool window that was never opened.
  d.outils[2].cadre = {-1, -1, 0, 0};
  d.largeColListTabExt = "50,60,*";
  d.colTriListTabExt = 2;
  d.sortTriListTabExt = false;
  d.fermCalClic = false;
  // Name, size and increment, separated by tabs.
  d.policeTexte = "Courier New\t12\t+2";
  d.derEltSelect = arbre.path("photos");
  d.dossHashPath = arbre.path("photos") + "/";
  d.carAutorisesWeb = "abc-_";
  d.carFindWeb = {"é", "ß", "SS"};
  d.carReplWeb = {"e", "ss", "SS"};
  d.tnrmCryptHash = "MD5";
  d.tspcCryptHash = "SHA3-512";
  d.tabExt = {".txt", ".jpg", ".png"};
  // An empty cell inside a column checks that empty entries keep their place.
  d.tabType = {"TEXT", "JPEG", ""};
  d.tabCreat = {"****", "", "8BIM"};
  d.dossAnett = arbre.path("photos");
  d.nomsAnettDrp = {true, false, true};
  d.nomsAnettTxt = {"Icon?", ".DS_Store", "Thumbs.db"};
  d.winClConfSupp = false;
  d.dossTalias = arbre.path("liens");
  d.fichTalias = arbre.path("liens/liste.txt");
  d.winAlVrifExtLnk = false;
  d.winAlConfAlias = false;

  PrefsFenetres& f = d.fen;
  f.cadreWinMain = {100, 100, 900, 700};
  f.affWinIcDoss = true;
  f.affOutils[QStringLiteral("WinClDoss")] = true;
  f.affOutils[QStringLiteral("WinAlDoss")] = false;
  f.affOutils[QStringLiteral("WinBtmod")] = true;
  f.winIcDossLeft = 1200;
  f.winIcDossTop = 300;
  f.largeurColListFich = "41,*,41,20%,61,141,21,0,0,0";
  f.aliasOrg = false;
  f.contDoss = true;
  f.nivSsDoss = " 12";
  f.listSsDoss = true;
  f.listInvis = true;
  f.remplTxt = true;
  // Holds the separator itself. Only the first separator on a line cuts, so this value comes back
  // whole.
  f.memTextArech = "x :@: y";
  f.memTextArempl = "z";
  f.mtPSfix = -3;
  f.ajPSfix = 999999;
  f.prefixer = true;
  f.masquePrefix = "IMG_:::";
  f.suffixer = true;
  f.masqueSuffix = "_fin";
  f.epureNom = true;
  f.casseSbl = false;
  f.casseNom = 3;
  f.casseExt = 2;
  f.masqueExt = 2;
  f.ajoutExt = 1;
  f.memTextAjExt = ".jpg";
  f.modifDate = 2;
  // Negative, and a whole day's worth of seconds, to check that the sign and the size survive.
  f.ajSec = -86400;
  f.verrouil = 1;
  f.memButDelList = 0;
  f.memButResReg = 0;
  f.barOutilsF = 2;
  f.posTxt = 1;
  f.affInfoF = 2;
  f.apIcon = 1;
  f.taillTxt = 1;
  f.indTaillTxt = 6;
  f.rang = 1;
  f.indRang = 7;
  f.taillicon = 1;
  f.valTaillicon = 128;
  f.ticIgQDoss = true;
  return d;
}

}  // namespace

class TstPrefsFichier : public QObject {
  Q_OBJECT
 private slots:
  void tableDesCles();
  void clesDesOutils();
  void allerRetour();
  void sansFichier();
  void fichierVide();
  void finsDeLigne_data();
  void finsDeLigne();
  void cles();
  void helpTag();
  void volume_data();
  void volume();
  void clesRepetees();
  void fenetres();
  void listesWeb_data();
  void listesWeb();
  void tableExtensions();
  void nomsNettoyageAvecNul();
  void icones();
  void choixWinIcDoss();
  void encodageRepare();
  void ecritureSure();
  void lectureEnEchec();
  void entreesMauvaises_data();
  void entreesMauvaises();
  void fuzz();
};

void TstPrefsFichier::tableDesCles() {
  // The keys as written, the tool windows' among the fixed ones; each is
  // recognised on reading whatever its letter case.
  const auto table = PrefsCles::table();
  // Every fixed key has both a reader and a writer.
  for (const PrefsCle& cle : table) QVERIFY(cle.lire && cle.ecrire);
  // SkipEmptyParts drops the empty piece after the final LF, leaving exactly the 77 lines.
  const QStringList ecrites = QString::fromUtf8(PrefsFichier::texte(donneesNeuves())).split(u'\n', Qt::SkipEmptyParts);
  QCOMPARE(ecrites.size(), 77);
  PrefsDonnees d = donneesNeuves();
  // Reader state over d, which lireOutil needs to try a tool key.
  PrefsLecture l(d);
  for (int i = 0; i < 77; ++i) {
    QCOMPARE(ecrites[i].section(PrefsCles::Separateur, 0, 0), ClesAttendues[i]);
    // indexCle takes an upper-cased key and returns -1 outside the fixed table. A key missing from
    // the table must then be a tool key that lireOutil accepts.
    const int k = PrefsCles::indexCle(ClesAttendues[i].toUpper());
    if (k >= 0)
      QCOMPARE(QString(table[k].texte), ClesAttendues[i]);
    else
      QVERIFY(PrefsCles::lireOutil(l, ClesAttendues[i].toUpper(), QString()));
  }
  QCOMPARE(PrefsCles::indexCle("Afficher HelpTag"), -1);
  // A doubled space makes a different key, because spaces count.
  QCOMPARE(PrefsCles::indexCle("Date  Launch"), -1);
}

// A tool's two keys follow from its name: a new tool's come after the ones
// registered before it; a name not registered is neither read nor written.
void TstPrefsFichier::clesDesOutils() {
  PrefsDonnees d = donneesNeuves();
  d.outils.append({QStringLiteral("WinNouveau"), {5, 6, 700, 500}});
  d.fen.affOutils[QStringLiteral("WinNouveau")] = true;
  d.fen.affOutils[QStringLiteral("WinInconnu")] = true;
  const QStringList lignes = QString::fromUtf8(PrefsFichier::texte(d)).split(u'\n', Qt::SkipEmptyParts);
  // 77 + 2 for WinNouveau. WinInconnu has no registered tool, so it adds no line even though
  // affOutils names it.
  QCOMPARE(lignes.size(), 79);
  // WinBtmod is the last tool registered before; the new tool's two lines follow its frame
  // directly, then the fixed keys resume.
  const int i = int(lignes.indexOf("Fenetre WinBtmod :@: 0,0,0,0"));
  QVERIFY(i > 0);
  QCOMPARE(lignes[i + 1], QString("Aff F WinNouveau :@: True"));
  QCOMPARE(lignes[i + 2], QString("Fenetre WinNouveau :@: 5,6,700,500"));
  QVERIFY(lignes[i + 3].startsWith("Largeur Col ListFich :@: "));
  QVERIFY(!lignes.join(u'\n').contains("WinInconnu"));

  // The key's case is ignored, so "fenetre winalDOSS" sets outils[1]. Keys naming an unregistered
  // tool are skipped.
  const PrefsDonnees r = lireTexte(ligne("fenetre winalDOSS", "1,2,300,200") + ligne("Fenetre WinInconnu", "1,2,3,4") +
                                   ligne("Aff F WinInconnu", "True") + ligne("Aff F WinBtmod", "True"));
  QCOMPARE(r.outils.size(), 3);
  QCOMPARE(r.outils[1].cadre, (PrefsFormes::Cadre{1, 2, 300, 200}));
  QVERIFY(r.fen.affOutils.value(QStringLiteral("WinBtmod")));
  QVERIFY(!r.fen.affOutils.contains(QStringLiteral("WinInconnu")));
}

void TstPrefsFichier::allerRetour() {
  TempTree arbre;
  arbre.makeDir("photos");
  arbre.makeDir("liens");
  arbre.makeFile("liens/liste.txt", "x");
  const QString data = arbre.makeDir("data");
  const PrefsDonnees e = etatComplet(arbre);
  // true once the file is written.
  QVERIFY(PrefsFichier::ecrire(data, e));

  const QStringList lignes = fileLines(data + "/Brindlemorrow Prefs.txt");
  QCOMPARE(lignes.size(), 77);
  // The date is written as yyyy-MM-dd HH:mm:ss.
  QCOMPARE(lignes.first(), QString("Date Launch :@: 2026-12-12 08:30:15"));
  QVERIFY(lignes.last().startsWith("WinAl Dde ConfAlias :@: "));
  QFile brut(data + "/Brindlemorrow Prefs.txt");
  QVERIFY(brut.open(QIODevice::ReadOnly));
  const QByteArray octets = brut.readAll();
  // LF line ends only, with an LF after the last line.
  QVERIFY(octets.endsWith("False\n"));
  QVERIFY(!octets.contains('\r'));
  // The last opened element is a folder and is written with a trailing slash; the alias list file
  // at 562 has none.
  QVERIFY(lignes.contains("Dernier Elt Ouvert :@: " + arbre.path("photos") + "/"));
  QVERIFY(lignes.contains("Fichier Trait Alias :@: " + arbre.path("liens/liste.txt")));
  QVERIFY(lignes.contains("ListBoxes Police Taille Haut :@: Courier New\t12\t+2"));
  QVERIFY(lignes.contains("Fenetre WinIcDoss :@: 1200,300,488,404"));
  QVERIFY(lignes.contains("Liste NomsAnettDrp :@: True\tFalse\tTrue"));

  PrefsDonnees r = donneesNeuves();
  r.dateDuJour = Lancement.addDays(3);
  const PrefsResultat res = PrefsFichier::lire(data, r, contexte());
  // false: a file was found and read. true means the defaults stood in for it, whether the file
  // was absent or unreadable.
  QVERIFY(!res.resultat);
  // No beep: the find and replace lists have the same length.
  QVERIFY(!res.bipListesWeb);
  QCOMPARE(r.dateDerLaunch, Lancement);
  QCOMPARE(r.dejaDonne, true);
  QCOMPARE(r.autoCheckUpdt, true);
  QCOMPARE(r.volume, 37);
  QCOMPARE(r.appNapHighCpu, false);  // written, never read back
  QCOMPARE(r.wExtPos, e.wExtPos);
  for (int i = 0; i < 3; ++i) QCOMPARE(r.outils[i].cadre, e.outils[i].cadre);
  QCOMPARE(r.largeColListTabExt, e.largeColListTabExt);
  QCOMPARE(r.colTriListTabExt, e.colTriListTabExt);
  QCOMPARE(r.sortTriListTabExt, e.sortTriListTabExt);
  QCOMPARE(r.fermCalClic, e.fermCalClic);
  QCOMPARE(r.policeTexte, e.policeTexte);
  QCOMPARE(r.derEltSelect, e.derEltSelect);
  QCOMPARE(r.dossHashPath, e.dossHashPath);
  QCOMPARE(r.carAutorisesWeb, e.carAutorisesWeb);
  QCOMPARE(r.carFindWeb, e.carFindWeb);
  QCOMPARE(r.carReplWeb, e.carReplWeb);
  QCOMPARE(r.tnrmCryptHash, e.tnrmCryptHash);
  QCOMPARE(r.tspcCryptHash, e.tspcCryptHash);
  QCOMPARE(r.tabExt, e.tabExt);
  QCOMPARE(r.tabType, e.tabType);
  QCOMPARE(r.tabCreat, e.tabCreat);
  QCOMPARE(r.dossAnett, e.dossAnett);
  QCOMPARE(r.nomsAnettDrp, e.nomsAnettDrp);
  QCOMPARE(r.nomsAnettTxt, e.nomsAnettTxt);
  QCOMPARE(r.winClConfSupp, e.winClConfSupp);
  QCOMPARE(r.dossTalias, e.dossTalias);
  QCOMPARE(r.fichTalias, e.fichTalias);
  QCOMPARE(r.winAlVrifExtLnk, e.winAlVrifExtLnk);
  QCOMPARE(r.winAlConfAlias, e.winAlConfAlias);

  const PrefsFenetres &a = e.fen, &b = r.fen;
  QCOMPARE(b.cadreWinMain, a.cadreWinMain);
  QCOMPARE(b.affWinIcDoss, a.affWinIcDoss);
  for (const char* nom : {"WinClDoss", "WinAlDoss", "WinBtmod"})
    QCOMPARE(b.affOutils.value(QLatin1String(nom)), a.affOutils.value(QLatin1String(nom)));
  // Set only when a WinIcDoss line was read.
  QVERIFY(b.cadreWinIcDossLu);
  QCOMPARE(b.winIcDossLeft, a.winIcDossLeft);
  QCOMPARE(b.winIcDossTop, a.winIcDossTop);
  QCOMPARE(b.largeurColListFich, a.largeurColListFich);
  QCOMPARE(b.aliasOrg, a.aliasOrg);
  QCOMPARE(b.contDoss, a.contDoss);
  QCOMPARE(b.nivSsDoss, a.nivSsDoss);
  QCOMPARE(b.listSsDoss, a.listSsDoss);
  QCOMPARE(b.listInvis, a.listInvis);
  QCOMPARE(b.remplTxt, a.remplTxt);
  QCOMPARE(b.memTextArech, a.memTextArech);
  QCOMPARE(b.memTextArempl, a.memTextArempl);
  QCOMPARE(b.mtPSfix, a.mtPSfix);
  QCOMPARE(b.ajPSfix, a.ajPSfix);
  QCOMPARE(b.prefixer, a.prefixer);
  QCOMPARE(b.masquePrefix, a.masquePrefix);
  QCOMPARE(b.suffixer, a.suffixer);
  QCOMPARE(b.masqueSuffix, a.masqueSuffix);
  QCOMPARE(b.epureNom, a.epureNom);
  QCOMPARE(b.casseSbl, a.casseSbl);
  QCOMPARE(b.casseNom, a.casseNom);
  QCOMPARE(b.casseExt, a.casseExt);
  QCOMPARE(b.masqueExt, a.masqueExt);
  QCOMPARE(b.ajoutExt, a.ajoutExt);
  QCOMPARE(b.memTextAjExt, a.memTextAjExt);
  QCOMPARE(b.modifDate, a.modifDate);
  QCOMPARE(b.ajSec, a.ajSec);
  QCOMPARE(b.verrouil, a.verrouil);
  QCOMPARE(b.memButDelList, a.memButDelList);
  QCOMPARE(b.memButResReg, a.memButResReg);
  QCOMPARE(b.barOutilsF, a.barOutilsF);
  QCOMPARE(b.posTxt, a.posTxt);
  QCOMPARE(b.affInfoF, a.affInfoF);
  QCOMPARE(b.apIcon, a.apIcon);
  QCOMPARE(b.taillTxt, a.taillTxt);
  QCOMPARE(b.indTaillTxt, a.indTaillTxt);
  QCOMPARE(b.rang, a.rang);
  QCOMPARE(b.indRang, a.indRang);
  QCOMPARE(b.taillicon, a.taillicon);
  QCOMPARE(b.valTaillicon, a.valTaillicon);
  QCOMPARE(b.ticIgQDoss, a.ticIgQDoss);

  // Written a second time from what was read: the same bytes but the date,
  // and the high-energy mode, which no load reads back.
  r.dateDuJour = Lancement;
  QByteArray attendu = octets;
  attendu.replace("AppNap HighCpu :@: True\n", "AppNap HighCpu :@: False\n");
  QCOMPARE(PrefsFichier::texte(r), attendu);
}

void TstPrefsFichier::sansFichier() {
  TempTree arbre;
  PrefsDonnees d = donneesNeuves();
  // Keys with a default overwrite d; this one has none.
  d.fen.aliasOrg = false;  // a key without default keeps the control's value
  const PrefsResultat res = PrefsFichier::lire(arbre.root(), d, contexte());
  // true with fichierAbsent: the defaults apply, including the extension tables.
  QVERIFY(res.resultat);
  QVERIFY(res.fichierAbsent);
  QVERIFY(!res.erreurLecture);
  QVERIFY(!res.bipListesWeb);
  QCOMPARE(d.tabExt, (QStringList{".txt", ".jpg"}));
  QCOMPARE(d.tabCreat, (QStringList{"ttxt", "****"}));
  QCOMPARE(d.dateDerLaunch, Lancement);
  QCOMPARE(d.volume, 80);
  QVERIFY(d.affHelpTag);
  QCOMPARE(d.fen.cadreWinMain, (PrefsFormes::Cadre{20, 60, 860, 640}));
  QVERIFY(!d.fen.cadreWinIcDossLu);
  QCOMPARE(d.wExtPos, (PrefsFormes::Cadre{-1, -1, 0, 0}));
  QCOMPARE(d.fermCalClic, true);
  QCOMPARE(d.carAutorisesWeb.size(), 80);
  QCOMPARE(d.carFindWeb.size(), 46);
  QCOMPARE(d.carReplWeb.size(), 46);
  QCOMPARE(d.carFindWeb.first(), QString("œ"));
  QCOMPARE(d.carReplWeb.first(), QString("oe"));
  QCOMPARE(d.tnrmCryptHash, QString("SHA-256"));
  // An empty name, size and increment: just the two tabs.
  QCOMPARE(d.policeTexte, QString("\t\t"));
  QCOMPARE(d.fen.memTextArech, QString("a\t"));
  QCOMPARE(d.fen.masquePrefix, QString("::-"));
  QCOMPARE(d.fen.masqueSuffix, QString("-::"));
  QCOMPARE(d.fen.memButDelList, 1);
  QCOMPARE(d.fen.memButResReg, 2);
  QCOMPARE(d.fen.valTaillicon, 32);
  QCOMPARE(d.fen.aliasOrg, false);
  QCOMPARE(d.fen.nivSsDoss, QString("10"));
  QVERIFY(d.winClConfSupp && d.winAlVrifExtLnk && d.winAlConfAlias);
  // The cleaner folder and names have no default content.
  QVERIFY(d.nomsAnettTxt.isEmpty() && d.dossAnett.isEmpty());

  // No data folder at all behaves as no file.
  PrefsDonnees v = donneesNeuves();
  QVERIFY(PrefsFichier::lire(QString(), v, contexte()).fichierAbsent);
}

// An empty file counts as read. The extension tables stay empty, while the single values still get
// their defaults (volume 80, 46 find entries).
void TstPrefsFichier::fichierVide() {
  TempTree arbre;
  arbre.makeFile("Brindlemorrow Prefs.txt");
  PrefsDonnees d = donneesNeuves();
  const PrefsResultat res = PrefsFichier::lire(arbre.root(), d, contexte());
  QVERIFY(!res.resultat);
  QVERIFY(!res.fichierAbsent);
  QVERIFY(d.tabExt.isEmpty() && d.tabType.isEmpty() && d.tabCreat.isEmpty());
  QCOMPARE(d.volume, 80);
  QCOMPARE(d.carFindWeb.size(), 46);
}

void TstPrefsFichier::finsDeLigne_data() {
  QTest::addColumn<QByteArray>("fin");
  QTest::addColumn<bool>("bom");
  QTest::newRow("LF") << QByteArray("\n") << false;
  QTest::newRow("CR LF") << QByteArray("\r\n") << false;
  QTest::newRow("CR") << QByteArray("\r") << false;
  // The BOM bytes come before the first key and must not stick to it.
  QTest::newRow("CR LF with BOM") << QByteArray("\r\n") << true;
  QTest::newRow("LF with BOM") << QByteArray("\n") << true;
}

void TstPrefsFichier::finsDeLigne() {
  QFETCH(QByteArray, fin);
  QFETCH(bool, bom);
  QByteArray contenu = bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  // The doubled line end makes an empty line, which is skipped. The last line has no end and is
  // still read.
  contenu += "Date Launch :@: 2025-01-02 03:04:05" + fin + "Volume Sonore :@: 12" + fin + fin +
             "Tab Ext :@: .a\t.b" + fin + "Auto Check Update :@: True";  // the last line has no line end
  PrefsResultat res;
  const PrefsDonnees d = lireTexte(contenu, &res);
  QCOMPARE(d.dateDerLaunch, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
  QCOMPARE(d.volume, 12);
  QCOMPARE(d.tabExt, (QStringList{".a", ".b"}));
  QCOMPARE(d.autoCheckUpdt, true);
}

void TstPrefsFichier::cles() {
  // Letter case ignored; spaces count; only the first separator cuts.
  PrefsDonnees d = lireTexte("date launch :@: 2025-01-02 03:04:05\n"
                             "Auto Check Update  :@: True\n"
                             "Deja Envoye Don :@: True\n"
                             "Deja Envoye Don 04 :@: True\n"
                             "Dossier Fichiers Hash :@: a :@: b \n"
                             "Casse Nom\n"
                             "\n"
                             "Une cle inconnue :@: 3\n"
                             "AppNap HighCpu :@: true\n"
                             "Eff Type et Createur :@: True\n"
                             "Maj Fenetres :@: True\n");
  QCOMPARE(d.dateDerLaunch, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
  // With two spaces before the separator the key does not match, so the value stays false.
  QCOMPARE(d.autoCheckUpdt, false);
  // Neither line is the written key "Deja Envoye Don 03".
  QCOMPARE(d.dejaDonne, false);
  // Later separators and the trailing space stay in the value.
  QCOMPARE(d.dossHashPath, QString("a :@: b "));
  QCOMPARE(d.appNapHighCpu, false);  // the line is known, its value unused
  // Both keys are written, yet reading True into them leaves them false.
  QCOMPARE(d.fen.effTypeCreat, false);
  QCOMPARE(d.fen.majIcFinder, false);

  // An unreadable date keeps today's date.
  d = lireTexte("Date Launch :@: hier\n");
  QCOMPARE(d.dateDerLaunch, Lancement);
}

void TstPrefsFichier::helpTag() {
  QCOMPARE(lireTexte("Volume Sonore :@: 3\nAfficher HelpTag :@: False\n").affHelpTag, false);
  QCOMPARE(lireTexte("afficher helptag :@: false\n").affHelpTag, false);
  QCOMPARE(lireTexte("Afficher HelpTag :@: False\nAfficher HelpTag :@: True\n").affHelpTag, false);
  QCOMPARE(lireTexte("Afficher HelpTag :@: True\nAfficher HelpTag :@: False\n").affHelpTag, true);
  QCOMPARE(lireTexte("Afficher HelpTag :@:False\n").affHelpTag, true);
  // The line is never written back.
  const PrefsDonnees d = lireTexte("Afficher HelpTag :@: False\n");
  QVERIFY(!PrefsFichier::texte(d).contains("Afficher HelpTag"));
}

void TstPrefsFichier::volume_data() {
  // "-" means no line at all.
  QTest::addColumn<QString>("valeur");  // "-": no line
  QTest::addColumn<int>("attendu");
  QTest::newRow("missing") << "-" << 80;
  QTest::newRow("0") << "0" << 0;
  QTest::newRow("100") << "100" << 100;
  // Numbers outside 0..100 fall back to 80.
  QTest::newRow("101") << "101" << 80;
  QTest::newRow("-1") << "-1" << 80;
  // Decimals are truncated, so 55.7 gives 55.
  QTest::newRow("55.7") << "55.7" << 55;
  // Text that is not a number reads as 0 rather than as the default.
  QTest::newRow("word") << "fort" << 0;
  // The value wraps to 16 bits before the range check: 65580 - 65536 = 44, which is in range.
  QTest::newRow("2^16 + 44") << "65580" << 44;
  // Too large to parse, so it reads as 0 like a word.
  QTest::newRow("huge") << "99999999999" << 0;
}

void TstPrefsFichier::volume() {
  QFETCH(QString, valeur);
  QFETCH(int, attendu);
  const QByteArray contenu = valeur == "-" ? QByteArray() : ligne("Volume Sonore", valeur);
  QCOMPARE(lireTexte(contenu).volume, attendu);
}

void TstPrefsFichier::clesRepetees() {
  const PrefsDonnees d = lireTexte("Auto Check Update :@: True\n"
                                   "Auto Check Update :@: False\n"
                                   "Nb a Multiplier a Prefix Suffix :@: 7\n"
                                   "Nb a Multiplier a Prefix Suffix :@: abc\n"
                                   "Niveau Ss Doss :@: 25\n"
                                   "Niveau Ss Doss :@: abc\n"
                                   "Niveau Ss Doss :@: 70000\n"
                                   "EdField Prefix :@: IMG_:::\n"
                                   "EdField Prefix :@: a:b:\n"
                                   "Casse Nom :@: 3\n"
                                   "Casse Nom :@: 4\n"
                                   "Reset Liste :@: 2\n"
                                   "Reset Reglages :@: 3\n"
                                   "Masque Ext :@: 3\n");
  // Each key keeps its own rule. A later valid line replaces an earlier one, so Auto Check Update
  // ends false. A later invalid value is skipped for Niveau Ss Doss (25), EdField Prefix and Casse
  // Nom (3). For Nb a Multiplier, "abc" sets 1. Out of range, Reset Liste, Reset Reglages and
  // Masque Ext give 1, 2 and 0.
  QCOMPARE(d.autoCheckUpdt, false);
  QCOMPARE(d.fen.mtPSfix, 1);
  QCOMPARE(d.fen.nivSsDoss, QString("25"));
  QCOMPARE(d.fen.masquePrefix, QString("IMG_:::"));
  QCOMPARE(d.fen.casseNom, 3);
  QCOMPARE(d.fen.memButDelList, 1);
  QCOMPARE(d.fen.memButResReg, 2);
  QCOMPARE(d.fen.masqueExt, 0);
}

void TstPrefsFichier::fenetres() {
  PrefsDonnees d = lireTexte("Fenetre WinMain :@: 100,19,900,700\n"
                             "Fenetre WinExt :@: 500,60\n"
                             "Fenetre WinClDoss :@: 70000,-1,0,0\n"
                             "Aff F WinAlDoss :@: true\n"
                             "Aff F WinClDoss :@: 1\n"
                             "Largeur Col ListFich :@: 1,2,3,4,5,6,7,8,9\n"
                             "Tri Liste TabExt Col et Dir :@: 2\n"
                             "Fenetre WinIcDoss :@: 70000,100.9\n");
  // A top of 19 is refused, and the whole WinMain frame falls back to its default. The frame with
  // left 1020 at 839 is kept.
  QCOMPARE(d.fen.cadreWinMain, (PrefsFormes::Cadre{20, 60, 860, 640}));
  // With only two numbers, they become left and top, and the size is 0,0.
  QCOMPARE(d.wExtPos, (PrefsFormes::Cadre{500, 60, 0, 0}));
  // Wraps to 16 bits: 70000 - 65536 = 4464. A tool with no line gets -1,-1,0,0 (829).
  QCOMPARE(d.outils[0].cadre, (PrefsFormes::Cadre{4464, -1, 0, 0}));
  QCOMPARE(d.outils[1].cadre, (PrefsFormes::Cadre{-1, -1, 0, 0}));
  // "true" in any case counts as shown; "1" does not.
  QCOMPARE(d.fen.affOutils.value(QStringLiteral("WinAlDoss")), true);
  QCOMPARE(d.fen.affOutils.value(QStringLiteral("WinClDoss")), false);
  // Nine widths are refused, so the default stays (the written form has ten).
  QCOMPARE(d.fen.largeurColListFich, PrefsFenetres().largeurColListFich);
  // A single number sets the sort column, and the direction becomes false.
  QCOMPARE(int(d.colTriListTabExt), 2);
  QCOMPARE(d.sortTriListTabExt, false);
  QVERIFY(d.fen.cadreWinIcDossLu);
  // WinIcDoss keeps 70000 without wrapping, and 100.9 is truncated to 100.
  QCOMPARE(d.fen.winIcDossLeft, 70000);
  QCOMPARE(d.fen.winIcDossTop, 100);

  d = lireTexte("Fenetre WinMain :@: 1020,100,900,700\n");
  QCOMPARE(d.fen.cadreWinMain, (PrefsFormes::Cadre{1020, 100, 900, 700}));
  // A run that never opened the side windows writes -1,-1,0,0 for them.
  QVERIFY(PrefsFichier::texte(d).contains("Fenetre WinBtmod :@: -1,-1,0,0\n"));
}

void TstPrefsFichier::listesWeb_data() {
  QTest::addColumn<QByteArray>("contenu");
  QTest::addColumn<QStringList>("find");
  QTest::addColumn<QStringList>("repl");
  QTest::addColumn<bool>("bip");
  // The replacement list is cut to the find list's length. The beep still marks the mismatch.
  QTest::newRow("3 and 5") << ligne("Caract Find Web", "a:b:c") + ligne("Caract Repl Web", "1:2:3:4:5")
                           << QStringList{"a", "b", "c"} << QStringList{"1", "2", "3"} << true;
  // A shorter replacement list is padded with empty strings to the find list's length.
  QTest::newRow("5 and 3") << ligne("Caract Find Web", "a:b:c:d:e") + ligne("Caract Repl Web", "1:2:3")
                           << QStringList{"a", "b", "c", "d", "e"} << QStringList{"1", "2", "3", "", ""}
                           << true;
  QTest::newRow("equal") << ligne("Caract Find Web", "a:b") + ligne("Caract Repl Web", "1:2")
                         << QStringList{"a", "b"} << QStringList{"1", "2"} << false;
  // With no replacement line, the default replacements are cut to the two find entries.
  QTest::newRow("replacement missing") << ligne("Caract Find Web", "x:y") << QStringList{"x", "y"}
                                       << QStringList{"oe", "ae"} << true;
  // An empty find entry is dropped with the replacement at the same place (X). The lengths then
  // match, so there is no beep.
  QTest::newRow("empty find entry skipped") << ligne("Caract Find Web", "a::b") + ligne("Caract Repl Web", "1:X:2")
                                            << QStringList{"a", "b"} << QStringList{"1", "2"} << false;
  QTest::newRow("both empty") << ligne("Caract Find Web", "") + ligne("Caract Repl Web", "")
                              << QStringList{} << QStringList{} << false;
  // Both lists end up empty, but the beep still reports the lengths read (0 and 1).
  QTest::newRow("empty find") << ligne("Caract Find Web", "") + ligne("Caract Repl Web", "1")
                              << QStringList{} << QStringList{} << true;
}

void TstPrefsFichier::listesWeb() {
  QFETCH(QByteArray, contenu);
  QFETCH(QStringList, find);
  QFETCH(QStringList, repl);
  QFETCH(bool, bip);
  PrefsResultat res;
  // An empty allowed-characters line gives an empty string, which replaces the 80-character
  // default (877).
  const PrefsDonnees d = lireTexte(contenu + ligne("Caract Autorises Web", ""), &res);
  QCOMPARE(d.carFindWeb, find);
  QCOMPARE(d.carReplWeb, repl);
  QCOMPARE(res.bipListesWeb, bip);
  QCOMPARE(d.carAutorisesWeb, QString());
}

void TstPrefsFichier::tableExtensions() {
  // Columns of unequal length are kept as read. "yes" is not True, so it reads false. An empty
  // name line gives an empty list.
  PrefsDonnees d = lireTexte(ligne("Tab Ext", ".a\t.b\t.c") + ligne("Tab Type", "AAAA\tBBBB") +
                             ligne("Liste NomsAnettDrp", "True\tFalse\tyes") + ligne("Liste NomsAnettTxt", ""));
  QCOMPARE(d.tabExt, (QStringList{".a", ".b", ".c"}));
  QCOMPARE(d.tabType, (QStringList{"AAAA", "BBBB"}));
  QVERIFY(d.tabCreat.isEmpty());
  QCOMPARE(d.nomsAnettDrp, (QList<bool>{true, false, false}));
  QVERIFY(d.nomsAnettTxt.isEmpty());

  // A folder that does not exist is refused, leaving an empty path. "Faux" is not True, so it
  // reads false.
  d = lireTexte(ligne("Tab Ext", "") + ligne("Dossier a nettoyer", "/nulle/part") +
                ligne("WinCl Dde ConfSupp", "Faux"));
  QVERIFY(d.tabExt.isEmpty());
  QVERIFY(d.dossAnett.isEmpty());
  QCOMPARE(d.winClConfSupp, false);
  // Empty lists stay empty across a write and a read.
  const PrefsDonnees relu = lireTexte(PrefsFichier::texte(d));
  QVERIFY(relu.tabExt.isEmpty() && relu.nomsAnettDrp.isEmpty() && relu.nomsAnettTxt.isEmpty());
}

// A cleaner name holding a NUL (an edited file) is refused where it stands,
// so the ticks stay with their names, and is never written back.
void TstPrefsFichier::nomsNettoyageAvecNul() {
  const PrefsDonnees d = lireTexte(ligne("Liste NomsAnettDrp", "False\tTrue\tTrue\tTrue") +
                                   ligne("Liste NomsAnettTxt", QStringLiteral("Icon?\t.DS_Store\tgarde\0.txt\tThumbs.db")));
  // The NUL entry becomes an empty string in its place, so index 2 keeps its tick.
  QCOMPARE(d.nomsAnettTxt, (QStringList{"Icon?", ".DS_Store", "", "Thumbs.db"}));
  QCOMPARE(d.nomsAnettDrp, (QList<bool>{false, true, true, true}));
  PrefsDonnees ecrit = d;
  ecrit.nomsAnettTxt = PrefsFormes::nomsNettoyageStockes({"Icon\r", QStringLiteral("a\0b"), "c"});
  const QByteArray texte = PrefsFichier::texte(ecrit);
  QVERIFY(!texte.contains('\0'));
  QCOMPARE(lireTexte(texte).nomsAnettTxt, (QStringList{"Icon?", "", "c"}));
}

void TstPrefsFichier::icones() {
  // Taille Icone gives 1 whether it comes before or after the size, and a later invalid 5 does not
  // undo it.
  for (const QByteArray& contenu : {ligne("Taille Icone", "1") + ligne("Val Taille Icon", "128"),
                                    ligne("Val Taille Icon", "128") + ligne("Taille Icone", "1"),
                                    ligne("Taille Icone", "1") + ligne("Taille Icone", "5") +
                                        ligne("Val Taille Icon", "128")}) {
    const PrefsDonnees d = lireTexte(contenu);
    QCOMPARE(d.fen.taillicon, 1);
    QCOMPARE(d.fen.valTaillicon, 128);
  }
  PrefsDonnees d = lireTexte(ligne("Val Taille Icon", "513") + ligne("Ind Taille Txt", "7") +
                             ligne("Ind Rang Txt", "7") + ligne("Barre Outils Fenetre", "1.7") +
                             ligne("Taille Texte", "2") + ligne("Taille Ic ignor si que Doss", "1"));
  // 513 is above 512, so the size falls back to 32. Ind Taille Txt 7 is outside 0..6 and gives 2,
  // while Ind Rang Txt keeps 7. 1.7 truncates to 1. Taille Texte 2 gives 0. "1" is not True, so
  // ticIgQDoss stays false.
  QCOMPARE(d.fen.valTaillicon, 32);
  QCOMPARE(d.fen.indTaillTxt, 2);
  QCOMPARE(d.fen.indRang, 7);
  QCOMPARE(d.fen.barOutilsF, 1);
  QCOMPARE(d.fen.taillTxt, 0);
  QCOMPARE(d.fen.ticIgQDoss, false);
  // 64.9 truncates to 64, and -1 falls back to 2.
  d = lireTexte(ligne("Val Taille Icon", "64.9") + ligne("Ind Taille Txt", "-1"));
  QCOMPARE(d.fen.valTaillicon, 64);
  QCOMPARE(d.fen.indTaillTxt, 2);
}

void TstPrefsFichier::choixWinIcDoss() {
  // Every choice of the folder-window appearance window comes back as left.
  for (int v = 0; v < 8; ++v) {
    PrefsDonnees e = donneesNeuves();
    PrefsFenetres& f = e.fen;
    f.barOutilsF = v % 3;
    f.posTxt = (v + 1) % 3;
    f.affInfoF = (v + 2) % 3;
    f.apIcon = v % 3;
    f.taillTxt = v % 2;
    f.indTaillTxt = v % 7;
    f.rang = (v + 1) % 2;
    f.indRang = v;
    f.taillicon = v % 2;
    // Sizes 16, 76 to 376 and 512, covering both ends of 16..512.
    f.valTaillicon = v == 0 ? 16 : v == 7 ? 512 : 16 + v * 60;
    f.ticIgQDoss = v % 2;
    PrefsDonnees r = donneesNeuves();
    r.fen.taillicon = 1 - f.taillicon;  // the state before the read must not matter for 1
    PrefsResultat res;
    PrefsFichier::appliquer(PrefsFichier::lignes(PrefsFichier::texte(e)), r, contexte(), res);
    const PrefsFenetres& g = r.fen;
    QCOMPARE(g.barOutilsF, f.barOutilsF);
    QCOMPARE(g.posTxt, f.posTxt);
    QCOMPARE(g.affInfoF, f.affInfoF);
    QCOMPARE(g.apIcon, f.apIcon);
    QCOMPARE(g.taillTxt, f.taillTxt);
    QCOMPARE(g.indTaillTxt, f.indTaillTxt);
    QCOMPARE(g.rang, f.rang);
    QCOMPARE(g.indRang, f.indRang);
    // Only a 1 must come back whatever the prior state, so a 0 is not checked.
    if (f.taillicon == 1) QCOMPARE(g.taillicon, 1);
    QCOMPARE(g.valTaillicon, f.valTaillicon);
    QCOMPARE(g.ticIgQDoss, f.ticIgQDoss);
  }
}

void TstPrefsFichier::encodageRepare() {
  // A damaged value does not hide its key.
  PrefsDonnees d = lireTexte("Dossier Fichiers Hash :@: ab\xff" "cd\nAuto Check Update :@: True\xc3\n");
  QCOMPARE(d.dossHashPath, QString("abcd"));
  QCOMPARE(d.autoCheckUpdt, true);
}

void TstPrefsFichier::ecritureSure() {
  TempTree arbre;
  PrefsDonnees d = donneesNeuves();
  // Line ends inside a value never split a line.
  d.fen.memTextArech = "x\nReset Reglages :@: 0\r";
  d.nomsAnettTxt = {"a\nb"};
  QVERIFY(PrefsFichier::ecrire(arbre.root(), d));
  const QStringList lignes = fileLines(arbre.path("Brindlemorrow Prefs.txt"));
  QCOMPARE(lignes.size(), 77);
  // CR and LF are removed, so the text copied from another line stays inside this value.
  QVERIFY(lignes.contains("EdField RechTexte :@: xReset Reglages :@: 0"));

  // No data folder: nothing written.
  QVERIFY(!PrefsFichier::ecrire(QString(), d));
  QVERIFY(!PrefsFichier::ecrire(arbre.path("absent"), d));
  QVERIFY(!QFileInfo::exists(arbre.path("absent")));

  // A folder that cannot be written leaves the existing file whole.
  if (!TestSupport::runningAsRoot()) {
    const QString ro = arbre.makeDir("ro");
    arbre.makeFile("ro/Brindlemorrow Prefs.txt", "ancien\n");
    // Read and enter only: no new file can be created in the folder.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QVERIFY(!PrefsFichier::ecrire(ro, d));
    QFile f(ro + "/Brindlemorrow Prefs.txt");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("ancien\n"));
    // Write access restored so that the temporary tree can be removed.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
}

void TstPrefsFichier::lectureEnEchec() {
  TempTree arbre;
  // A folder in place of the file cannot be read.
  arbre.makeDir("a/Brindlemorrow Prefs.txt");
  PrefsDonnees d = donneesNeuves();
  PrefsResultat res = PrefsFichier::lire(arbre.path("a"), d, contexte());
  // Defaults applied with the error flagged. As in the app's echecs slot, the tables stay empty.
  QVERIFY(res.resultat && res.erreurLecture && !res.fichierAbsent);
  QCOMPARE(d.volume, 80);
  QVERIFY(d.tabExt.isEmpty());

  // A pipe in place of the file is never opened (it would block).
  arbre.makeDir("p");
  QVERIFY(mkfifo(QFile::encodeName(arbre.path("p/Brindlemorrow Prefs.txt")).constData(), 0600) == 0);
  d = donneesNeuves();
  res = PrefsFichier::lire(arbre.path("p"), d, contexte());
  QVERIFY(res.resultat && res.erreurLecture);

  // Nor one put in the file's place once the file was looked at: the read
  // fails as any other, without waiting for a writer.
  const QString q = arbre.makeDir("q");
  arbre.makeFile("q/Brindlemorrow Prefs.txt", ligne("Volume Sonore", "7"));
  int echanges = 0;
  // Fires at the step that opens a regular file. The first call for the preferences name moves the
  // real file aside and puts a pipe in its place, after the check that it was a regular file.
  platform::detail::setStepHook(platform::detail::Step::RegularFileOpen, [&](const platform::detail::StepAt& at) {
    // Other names, and every call after the first, pass through untouched.
    if (at.name != PrefsFichier::NomFichier.toUtf8() || echanges++ > 0) return;
    QVERIFY(QFile::rename(q + "/Brindlemorrow Prefs.txt", q + "/vu.txt"));
    QCOMPARE(mkfifo(QFile::encodeName(q + "/Brindlemorrow Prefs.txt").constData(), 0600), 0);
  });
  d = donneesNeuves();
  res = PrefsFichier::lire(q, d, contexte());
  platform::detail::setStepHook({});
  QCOMPARE(echanges, 1);
  QVERIFY(res.resultat && res.erreurLecture);
  QCOMPARE(d.volume, 80);

  // A file beyond the size limit: the complete lines before it are applied.
  QByteArray contenu;
  for (int i = 0; i < 10; ++i) contenu += ligne("Volume Sonore", QString::number(i));
  // The eleventh line is over 200 bytes long. tailleMax of size - 50 cuts inside it.
  contenu += "Casse Nom :@: 3" + QByteArray(200, 'x') + "\n";
  arbre.makeDir("b");
  arbre.makeFile("b/Brindlemorrow Prefs.txt", contenu);
  PrefsContexte ctx = contexte();
  ctx.tailleMax = contenu.size() - 50;
  d = donneesNeuves();
  res = PrefsFichier::lire(arbre.path("b"), d, ctx);
  QVERIFY(res.resultat && res.erreurLecture);
  // Ten complete lines, the last of which sets volume 9. The cut line is dropped, so Casse Nom
  // stays 0.
  QCOMPARE(res.lignes, 10);
  QCOMPARE(d.volume, 9);
  QCOMPARE(d.fen.casseNom, 0);
}

void TstPrefsFichier::entreesMauvaises_data() {
  QTest::addColumn<QByteArray>("contenu");
  QByteArray aleatoire(64 * 1024, 0);
  // A fixed seed, so the random row is the same bytes on every run.
  QRandomGenerator gen(1234);
  for (char& c : aleatoire) c = char(gen.bounded(256));
  QTest::newRow("random bytes") << aleatoire;
  // A single 8 MiB line with no line end.
  QTest::newRow("one huge line") << QByteArray("Tab Ext :@: ") + QByteArray(8 * 1024 * 1024, '.');
  QTest::newRow("huge number") << ligne("Volume Sonore", QString(100000, u'9'));
  QTest::newRow("no separators") << QByteArray("Date Launch\nVolume Sonore 3\n:@:\n :@: \n");
  // An explicit length, so the NUL bytes stay in the array.
  QTest::newRow("NUL bytes") << QByteArray("Tab Ext :@: a\0b\n\0\0\0", 18);
  QTest::newRow("only line ends") << QByteArray(10000, '\r');
  QTest::newRow("many lines") << QByteArray("Casse Nom :@: 1\n").repeated(100000);
  QTest::newRow("lone BOM") << QByteArray("\xEF\xBB\xBF");
  QTest::newRow("paths with NUL") << QByteArray("Dernier Elt Ouvert :@: /tmp\0x\n", 30);
}

// Whatever the input, the volume stays in range and the data writes back as exactly 77 lines.
void TstPrefsFichier::entreesMauvaises() {
  QFETCH(QByteArray, contenu);
  TempTree arbre;
  arbre.makeFile("Brindlemorrow Prefs.txt", contenu);
  PrefsDonnees d = donneesNeuves();
  PrefsFichier::lire(arbre.root(), d, contexte());
  QVERIFY(d.volume >= 0 && d.volume <= 100);
  QVERIFY(PrefsFichier::ecrire(arbre.root(), d));
  QCOMPARE(fileLines(arbre.path("Brindlemorrow Prefs.txt")).size(), 77);
}

void TstPrefsFichier::fuzz() {
  TempTree arbre;
  arbre.makeDir("p");
  PrefsDonnees base = etatComplet(arbre);
  const QByteArray modele = PrefsFichier::texte(base);
  // A fixed seed, so any failing round can be repeated.
  QRandomGenerator gen(20261212);
  const QByteArray morceaux[] = {" :@: ", "\r", "\n", "\t", ":", ",", "-", "65536", "\xff", "\xc3",
                                 "True", "1e9", "99999999999999999999", "", "\xEF\xBB\xBF"};
  for (int tour = 0; tour < 400; ++tour) {
    QByteArray contenu;
    // One round in ten is plain random bytes, up to 4095 of them. The others mutate the full
    // written file 1 to 20 times.
    if (tour % 10 == 0) {
      contenu.resize(gen.bounded(4096));
      for (char& c : contenu) c = char(gen.bounded(256));
    } else {
      contenu = modele;
      const int mutations = 1 + gen.bounded(20);
      for (int m = 0; m < mutations && !contenu.isEmpty(); ++m) {
        const qsizetype pos = gen.bounded(int(contenu.size()));
        // Four kinds of mutation: overwrite a byte, remove up to 39 bytes, insert a piece from
        // morceaux, or insert a copy of up to 199 bytes taken from elsewhere in the content.
        switch (gen.bounded(4)) {
          case 0: contenu[pos] = char(gen.bounded(256)); break;
          case 1: contenu.remove(pos, gen.bounded(40)); break;
          case 2: contenu.insert(pos, morceaux[gen.bounded(int(std::size(morceaux)))]); break;
          case 3: contenu.insert(pos, contenu.mid(gen.bounded(int(contenu.size())), gen.bounded(200))); break;
        }
      }
    }
    PrefsDonnees d = donneesNeuves();
    PrefsResultat res;
    PrefsFichier::appliquer(PrefsFichier::lignes(contenu), d, contexte(), res);
    // These rules must hold after any input: volume 0..100, a nonzero multiplier in -99..99, icon
    // size 16..512, equal web lists with no empty find entry, and a valid prefix mask. The written
    // text always has 77 LF and no CR.
    QVERIFY(d.volume >= 0 && d.volume <= 100);
    QVERIFY(d.fen.mtPSfix != 0 && d.fen.mtPSfix >= -99 && d.fen.mtPSfix <= 99);
    QVERIFY(d.fen.valTaillicon >= 16 && d.fen.valTaillicon <= 512);
    QCOMPARE(d.carFindWeb.size(), d.carReplWeb.size());
    QVERIFY(!d.carFindWeb.contains(QString()));
    QVERIFY(PrefsFormes::texteMasqueValide(d.fen.masquePrefix));
    const QByteArray ecrit = PrefsFichier::texte(d);
    QCOMPARE(ecrit.count('\n'), 77);
    QVERIFY(!ecrit.contains('\r'));
  }
}

QTEST_MAIN(TstPrefsFichier)
#include "tst_prefsfichier.moc"
