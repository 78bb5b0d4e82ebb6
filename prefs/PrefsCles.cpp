/*
 * Maps each fixed key of the preferences file to a reader and a writer, and handles the keys of
 * tool windows, which are a prefix followed by the tool's name. poserDefauts gives defaults before
 * any line is read; each line's key is then found through indexCle, or through lireOutil for tool
 * keys, and its reader is called. Readers store either into the PrefsDonnees behind PrefsLecture
 * or into PrefsLecture's own working fields, and a value they refuse leaves the target as it was.
 * Writers turn the current values back into text.
 */
#include "prefs/PrefsCles.h"

#include <QHash>
#include <array>

using namespace PrefsFormes;

namespace PrefsCles {

// Built-in allowed characters, copied into carAutorisesWeb by poserDefauts.
const QString CarAutorisesWebDefaut = QStringLiteral(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~!*'();@&=+$,[]");
// These two defaults go into findCharge and replCharge as raw text, the same ':'-joined form that
// the "Caract Find Web" and "Caract Repl Web" writers produce with join(u':').
const QString CarFindWebDefaut = QStringLiteral(
    "œ:æ:ß:á:à:â:ä:é:è:ê:ë:í:ì:î:ï:ó:ò:ô:ö:ú:ù:û:ü:Œ:Æ:SS:Á:À:Â:Ä:É:È:Ê:Ë:Í:Ì:Î:Ï:Ó:Ò:Ô:Ö:Ú:Ù:Û:Ü");
const QString CarReplWebDefaut = QStringLiteral(
    "oe:ae:ss:a:a:a:a:e:e:e:e:i:i:i:i:o:o:o:o:u:u:u:u:OE:AE:SS:A:A:A:A:E:E:E:E:I:I:I:I:O:O:O:O:U:U:U:U");

namespace {

using L = PrefsLecture;
using D = PrefsDonnees;
using V = const QString&;

// txt only passes the string through, so every writer lambda has the same return shape; num and
// boo give the PrefsFormes text of a number or a flag.
QString txt(const QString& s) { return s; }
QString num(qint64 n) { return texteMotif(n); }
QString boo(bool b) { return texteBooleen(b); }

// The target changes only when lireIndex yields a value for this maximum; otherwise it keeps what
// poserDefauts or the live settings gave it. Some entries pass a maximum taken from the live
// settings (nbRowsTaillTxt - 1, nbRowsRang - 1), so those counts must be set before reading.
void indexDans(int& cible, V v, int maximum) {
  if (auto n = lireIndex(v, maximum)) cible = *n;
}

// Array order is written order, and PlaceOutils indexes into it. A reader and its writer need not
// touch the same field: "Date Launch" is read into dateDerLaunch but written from dateDuJour;
// "Volume Sonore" is read into volumeCharge but written from volume; "Fenetre WinMain", "Taille
// Icone" and the two web lists are read into PrefsLecture fields (cadreCharge, taillIconEnAttente,
// findCharge, replCharge) but written from PrefsDonnees. "AppNap HighCpu", "Eff Type et Createur"
// and "Maj Fenetres" ignore the value read and set false.
const std::array<PrefsCle, 71> Table{{
    // Program-wide keys.
    {QLatin1String("Date Launch"),
     [](L& l, V v) { if (auto d = lireDate(v)) l.d.dateDerLaunch = *d; },
     [](const D& d) { return texteDate(d.dateDuJour); }},
    {QLatin1String("Deja Envoye Don 03"), [](L& l, V v) { l.d.dejaDonne = lireBooleen(v); },
     [](const D& d) { return boo(d.dejaDonne); }},
    {QLatin1String("Auto Check Update"), [](L& l, V v) { l.d.autoCheckUpdt = lireBooleen(v); },
     [](const D& d) { return boo(d.autoCheckUpdt); }},
    {QLatin1String("Volume Sonore"), [](L& l, V v) { l.volumeCharge = nombreIndex(v); },
     [](const D& d) { return num(d.volume); }},
    // Recognised, its value not used: the option is off after every load.
    {QLatin1String("AppNap HighCpu"), [](L& l, V) { l.d.appNapHighCpu = false; },
     [](const D& d) { return boo(d.appNapHighCpu); }},

    // Window layout.
    {QLatin1String("Fenetre WinMain"), [](L& l, V v) { l.cadreCharge = lireCadre(v); },
     [](const D& d) { return texteCadre(d.fen.cadreWinMain); }},
    {QLatin1String("Fenetre WinExt"), [](L& l, V v) { l.d.wExtPos = lireCadre(v); },
     [](const D& d) { return texteCadre(d.wExtPos); }},
    {QLatin1String("Aff F WinIcDoss"), [](L& l, V v) { l.d.fen.affWinIcDoss = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.affWinIcDoss); }},
    {QLatin1String("Fenetre WinIcDoss"),
     [](L& l, V v) {
       // The flag is set whatever the fields hold, as soon as the key appears.
       l.d.fen.cadreWinIcDossLu = true;
       // Only left and top are read back; width and height, though written, keep their current
       // values.
       l.d.fen.winIcDossLeft = entier32(champ(v, u',', 1));
       l.d.fen.winIcDossTop = entier32(champ(v, u',', 2));
     },
     [](const D& d) {
       // Example: left 10, top 20, width 300, height 400 is written "10,20,300,400".
       return QStringLiteral("%1,%2,%3,%4")
           .arg(d.fen.winIcDossLeft).arg(d.fen.winIcDossTop)
           .arg(d.fen.winIcDossWidth).arg(d.fen.winIcDossHeight);
     }},
    {QLatin1String("Largeur Col ListFich"),
     [](L& l, V v) {
       // Kept only when the field count matches the column count: with nbColListFich 4,
       // "80,120,60,90" (3 commas, 4 fields) is taken and "80,120" is dropped; an empty value
       // counts as 1 field.
       if (v.count(u',') + 1 == l.d.fen.nbColListFich) l.d.fen.largeurColListFich = v;
     },
     [](const D& d) { return txt(d.fen.largeurColListFich); }},
    {QLatin1String("Largeur Col ListTabExt"), [](L& l, V v) { l.d.largeColListTabExt = v; },
     [](const D& d) { return txt(d.largeColListTabExt); }},
    {QLatin1String("Tri Liste TabExt Col et Dir"),
     [](L& l, V v) {
       // The value is a TAB pair, column then direction, the same pair the writer builds with num,
       // a TAB and boo.
       l.d.colTriListTabExt = nombreIndex(champ(v, u'\t', 1));
       l.d.sortTriListTabExt = lireBooleen(champ(v, u'\t', 2));
     },
     [](const D& d) { return num(d.colTriListTabExt) + u'\t' + boo(d.sortTriListTabExt); }},

    // Dialog, font and web purge.
    {QLatin1String("Ferme Calend Clic"), [](L& l, V v) { l.d.fermCalClic = lireBooleen(v); },
     [](const D& d) { return boo(d.fermCalClic); }},
    {QLatin1String("ListBoxes Police Taille Haut"), [](L& l, V v) { l.d.policeTexte = v; },
     [](const D& d) { return txt(d.policeTexte); }},
    {QLatin1String("Dernier Elt Ouvert"), [](L& l, V v) { l.d.derEltSelect = lireChemin(v); },
     [](const D& d) { return texteChemin(d.derEltSelect); }},
    {QLatin1String("Dossier Fichiers Hash"), [](L& l, V v) { l.d.dossHashPath = v; },
     [](const D& d) { return txt(d.dossHashPath); }},
    {QLatin1String("Caract Autorises Web"), [](L& l, V v) { l.d.carAutorisesWeb = v; },
     [](const D& d) { return txt(d.carAutorisesWeb); }},
    {QLatin1String("Caract Find Web"), [](L& l, V v) { l.findCharge = v; },
     [](const D& d) { return d.carFindWeb.join(u':'); }},
    {QLatin1String("Caract Repl Web"), [](L& l, V v) { l.replCharge = v; },
     [](const D& d) { return d.carReplWeb.join(u':'); }},
    {QLatin1String("Type Nrm Crypt Hash"), [](L& l, V v) { l.d.tnrmCryptHash = v; },
     [](const D& d) { return txt(d.tnrmCryptHash); }},
    {QLatin1String("Type Spc Crypt Hash"), [](L& l, V v) { l.d.tspcCryptHash = v; },
     [](const D& d) { return txt(d.tspcCryptHash); }},

    // List building, search and numbering.
    {QLatin1String("Alias Original"), [](L& l, V v) { l.d.fen.aliasOrg = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.aliasOrg); }},
    {QLatin1String("Contenu Dossiers"), [](L& l, V v) { l.d.fen.contDoss = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.contDoss); }},
    {QLatin1String("Niveau Ss Doss"),
     [](L& l, V v) { if (niveauSsDossValide(v)) l.d.fen.nivSsDoss = v; },
     [](const D& d) { return txt(d.fen.nivSsDoss); }},
    {QLatin1String("Lister Ss Doss"), [](L& l, V v) { l.d.fen.listSsDoss = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.listSsDoss); }},
    {QLatin1String("Lister Invisibles"), [](L& l, V v) { l.d.fen.listInvis = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.listInvis); }},
    {QLatin1String("Effacer Texte"), [](L& l, V v) { l.d.fen.remplTxt = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.remplTxt); }},
    {QLatin1String("EdField RechTexte"), [](L& l, V v) { l.d.fen.memTextArech = v; },
     [](const D& d) { return txt(d.fen.memTextArech); }},
    {QLatin1String("EdField RemplTexte"), [](L& l, V v) { l.d.fen.memTextArempl = v; },
     [](const D& d) { return txt(d.fen.memTextArempl); }},
    {QLatin1String("Nb a Multiplier a Prefix Suffix"),
     [](L& l, V v) { l.d.fen.mtPSfix = lireMultiplicateur(v).value_or(1); },
     [](const D& d) { return num(d.fen.mtPSfix); }},
    {QLatin1String("Nb a ajouter a Prefix Suffix"),
     [](L& l, V v) { l.d.fen.ajPSfix = lireDecalage(v).value_or(0); },
     [](const D& d) { return num(d.fen.ajPSfix); }},
    {QLatin1String("Prefixer"), [](L& l, V v) { l.d.fen.prefixer = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.prefixer); }},
    {QLatin1String("EdField Prefix"),
     [](L& l, V v) {
       // Two checks: the text must pass texteMasqueValide, then memoriserMasque may still refuse
       // it; either way the mask keeps its earlier value ("::-" from poserDefauts).
       if (!texteMasqueValide(v)) return;
       if (auto m = memoriserMasque(v)) l.d.fen.masquePrefix = *m;
     },
     [](const D& d) { return txt(d.fen.masquePrefix); }},
    {QLatin1String("Suffixer"), [](L& l, V v) { l.d.fen.suffixer = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.suffixer); }},
    {QLatin1String("EdField Suffix"),
     [](L& l, V v) {
       // Same two checks as the prefix mask; a refused text keeps "-::".
       if (!texteMasqueValide(v)) return;
       if (auto m = memoriserMasque(v)) l.d.fen.masqueSuffix = *m;
     },
     [](const D& d) { return txt(d.fen.masqueSuffix); }},
    {QLatin1String("Epurer Web"), [](L& l, V v) { l.d.fen.epureNom = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.epureNom); }},
    {QLatin1String("Sensible Casse"), [](L& l, V v) { l.d.fen.casseSbl = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.casseSbl); }},

    // Name, extension, date and pass options.
    {QLatin1String("Casse Nom"), [](L& l, V v) { indexDans(l.d.fen.casseNom, v, 3); },
     [](const D& d) { return num(d.fen.casseNom); }},
    {QLatin1String("Casse Ext"), [](L& l, V v) { indexDans(l.d.fen.casseExt, v, 3); },
     [](const D& d) { return num(d.fen.casseExt); }},
    {QLatin1String("Masque Ext"), [](L& l, V v) { indexDans(l.d.fen.masqueExt, v, 2); },
     [](const D& d) { return num(d.fen.masqueExt); }},
    {QLatin1String("Ajout Ext"), [](L& l, V v) { indexDans(l.d.fen.ajoutExt, v, 3); },
     [](const D& d) { return num(d.fen.ajoutExt); }},
    {QLatin1String("EdField Ajout Ext"), [](L& l, V v) { l.d.fen.memTextAjExt = v; },
     [](const D& d) { return txt(d.fen.memTextAjExt); }},
    // Not offered on this platform: written, and always cleared on reading.
    {QLatin1String("Eff Type et Createur"), [](L& l, V) { l.d.fen.effTypeCreat = false; },
     [](const D& d) { return boo(d.fen.effTypeCreat); }},
    {QLatin1String("Modifier Date modif Fichier"), [](L& l, V v) { indexDans(l.d.fen.modifDate, v, 2); },
     [](const D& d) { return num(d.fen.modifDate); }},
    {QLatin1String("Nb sec a ajouter"), [](L& l, V v) { l.d.fen.ajSec = lireSecondes(v).value_or(0); },
     [](const D& d) { return num(d.fen.ajSec); }},
    {QLatin1String("Verrouillage"), [](L& l, V v) { indexDans(l.d.fen.verrouil, v, 2); },
     [](const D& d) { return num(d.fen.verrouil); }},
    {QLatin1String("Maj Fenetres"), [](L& l, V) { l.d.fen.majIcFinder = false; },
     [](const D& d) { return boo(d.fen.majIcFinder); }},
    {QLatin1String("Reset Liste"), [](L& l, V v) { indexDans(l.d.fen.memButDelList, v, 1); },
     [](const D& d) { return num(d.fen.memButDelList); }},
    {QLatin1String("Reset Reglages"), [](L& l, V v) { indexDans(l.d.fen.memButResReg, v, 2); },
     [](const D& d) { return num(d.fen.memButResReg); }},

    // Folder-window appearance.
    {QLatin1String("Barre Outils Fenetre"), [](L& l, V v) { indexDans(l.d.fen.barOutilsF, v, 2); },
     [](const D& d) { return num(d.fen.barOutilsF); }},
    {QLatin1String("Position Texte"), [](L& l, V v) { indexDans(l.d.fen.posTxt, v, 2); },
     [](const D& d) { return num(d.fen.posTxt); }},
    {QLatin1String("Aff Info Fenetr F"), [](L& l, V v) { indexDans(l.d.fen.affInfoF, v, 2); },
     [](const D& d) { return num(d.fen.affInfoF); }},
    {QLatin1String("Aff Apercu icon F"), [](L& l, V v) { indexDans(l.d.fen.apIcon, v, 2); },
     [](const D& d) { return num(d.fen.apIcon); }},
    {QLatin1String("Taille Texte"), [](L& l, V v) { indexDans(l.d.fen.taillTxt, v, 1); },
     [](const D& d) { return num(d.fen.taillTxt); }},
    {QLatin1String("Ind Taille Txt"),
     [](L& l, V v) { indexDans(l.d.fen.indTaillTxt, v, l.d.fen.nbRowsTaillTxt - 1); },
     [](const D& d) { return num(d.fen.indTaillTxt); }},
    {QLatin1String("Rangement Texte"), [](L& l, V v) { indexDans(l.d.fen.rang, v, 1); },
     [](const D& d) { return num(d.fen.rang); }},
    {QLatin1String("Ind Rang Txt"),
     [](L& l, V v) { indexDans(l.d.fen.indRang, v, l.d.fen.nbRowsRang - 1); },
     [](const D& d) { return num(d.fen.indRang); }},
    {QLatin1String("Taille Icone"),
     [](L& l, V v) { if (auto n = lireIndex(v, 1)) l.taillIconEnAttente = qint16(*n); },
     [](const D& d) { return num(d.fen.taillicon); }},
    {QLatin1String("Val Taille Icon"),
     [](L& l, V v) {
       // The range comes from the current minTaillicon and maxTaillicon, so they must be set
       // before reading; outside it, valTaillicon keeps 32 from poserDefauts.
       if (auto n = lireIndexEntre(v, l.d.fen.minTaillicon, l.d.fen.maxTaillicon)) l.d.fen.valTaillicon = *n;
     },
     [](const D& d) { return num(d.fen.valTaillicon); }},
    {QLatin1String("Taille Ic ignor si que Doss"), [](L& l, V v) { l.d.fen.ticIgQDoss = lireBooleen(v); },
     [](const D& d) { return boo(d.fen.ticIgQDoss); }},

    // Extension table, folder cleaner and alias keeper.
    {QLatin1String("Tab Ext"), [](L& l, V v) { l.d.tabExt = decouper(v, u'\t'); },
     [](const D& d) { return d.tabExt.join(u'\t'); }},
    {QLatin1String("Tab Type"), [](L& l, V v) { l.d.tabType = decouper(v, u'\t'); },
     [](const D& d) { return d.tabType.join(u'\t'); }},
    {QLatin1String("Tab Creat"), [](L& l, V v) { l.d.tabCreat = decouper(v, u'\t'); },
     [](const D& d) { return d.tabCreat.join(u'\t'); }},
    {QLatin1String("Dossier a nettoyer"), [](L& l, V v) { l.d.dossAnett = lireChemin(v); },
     [](const D& d) { return texteChemin(d.dossAnett); }},
    {QLatin1String("Liste NomsAnettDrp"), [](L& l, V v) { l.d.nomsAnettDrp = lireDrapeaux(v); },
     [](const D& d) { return texteDrapeaux(d.nomsAnettDrp); }},
    {QLatin1String("Liste NomsAnettTxt"), [](L& l, V v) { l.d.nomsAnettTxt = lireNomsNettoyage(v); },
     [](const D& d) { return d.nomsAnettTxt.join(u'\t'); }},
    {QLatin1String("WinCl Dde ConfSupp"), [](L& l, V v) { l.d.winClConfSupp = lireBooleen(v); },
     [](const D& d) { return boo(d.winClConfSupp); }},
    {QLatin1String("Dossier Trait Alias"), [](L& l, V v) { l.d.dossTalias = lireChemin(v); },
     [](const D& d) { return texteChemin(d.dossTalias); }},
    {QLatin1String("Fichier Trait Alias"), [](L& l, V v) { l.d.fichTalias = lireChemin(v); },
     [](const D& d) { return texteChemin(d.fichTalias); }},
    {QLatin1String("WinAl Vrif Ext Lnk Alias"), [](L& l, V v) { l.d.winAlVrifExtLnk = lireBooleen(v); },
     [](const D& d) { return boo(d.winAlVrifExtLnk); }},
    {QLatin1String("WinAl Dde ConfAlias"), [](L& l, V v) { l.d.winAlConfAlias = lireBooleen(v); },
     [](const D& d) { return boo(d.winAlConfAlias); }},
}};

}  // namespace

// A view over the static array; it stays valid for the whole run.
std::span<const PrefsCle> table() { return Table; }

int indexCle(const QString& cle) {
  // Built once on first use, keyed by case-folded key text, so "date launch" and "DATE LAUNCH"
  // both give 0.
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    for (int i = 0; i < int(Table.size()); ++i) h.insert(QString(Table[i].texte).toCaseFolded(), i);
    return h;
  }();
  // The key is folded the same way; an unknown key gives -1.
  return index.value(cle.toCaseFolded(), -1);
}

// Some fixed keys such as "Fenetre WinMain" and "Aff F WinIcDoss" start with these same prefixes,
// so lireOutil takes such a key only when a tool bears that name.
constexpr QLatin1String DebutAffichee{"Aff F "};
constexpr QLatin1String DebutCadre{"Fenetre "};

QString cleAffichee(const QString& outil) { return DebutAffichee + outil; }
QString cleCadre(const QString& outil) { return DebutCadre + outil; }

bool lireOutil(PrefsLecture& l, const QString& cle, const QString& valeur) {
  // Without building a key per tool: a long file of unknown keys stays cheap.
  const bool affichee = cle.startsWith(DebutAffichee, Qt::CaseInsensitive);
  // Keys with neither prefix leave at once, so no tool name is compared.
  if (!affichee && !cle.startsWith(DebutCadre, Qt::CaseInsensitive)) return false;
  // The rest after the prefix: "fenetre WinFoo" gives "WinFoo", which is then compared with each
  // tool name ignoring case.
  const QStringView nom = QStringView(cle).mid((affichee ? DebutAffichee : DebutCadre).size());
  for (PrefsOutil& o : l.d.outils) {
    if (nom.compare(o.nom, Qt::CaseInsensitive) != 0) continue;
    // The flag is stored under the tool's own spelling o.nom, so a key written in other letter
    // case still sets the same entry of affOutils.
    if (affichee)
      l.d.fen.affOutils[o.nom] = lireBooleen(valeur);
    else
      o.cadre = lireCadre(valeur);
    // The first tool whose name matches takes the line, and true is returned whatever lireBooleen
    // or lireCadre made of the value.
    return true;
  }
  // A prefix with no tool of that name gives false, so the caller can treat the line as another
  // key.
  return false;
}

// Not every key gets a default here: flags such as fen.prefixer or fen.casseSbl are not reset and
// keep their live values when their key is absent.
void poserDefauts(PrefsLecture& l) {
  PrefsDonnees& d = l.d;
  // Program-wide keys.
  d.dateDerLaunch = d.dateDuJour;
  d.dejaDonne = false;
  d.autoCheckUpdt = false;
  // -1 stays in volumeCharge when the file has no "Volume Sonore" line.
  l.volumeCharge = -1;
  d.appNapHighCpu = false;
  // Frames: the main window's loaded frame and the side windows' positions.
  l.cadreCharge = {-1, -1, 0, 0};
  // Only positions are reset; the widths and heights of wExtPos and of each tool frame keep their
  // live values unless a line replaces the whole frame.
  d.wExtPos[0] = d.wExtPos[1] = -1;
  for (PrefsOutil& o : d.outils) o.cadre[0] = o.cadre[1] = -1;
  // Becomes true only when a "Fenetre WinIcDoss" line is read.
  d.fen.cadreWinIcDossLu = false;
  // Extension table editor's list.
  d.largeColListTabExt.clear();
  d.colTriListTabExt = 0;
  d.sortTriListTabExt = true;
  // Dialog, font, web purge and hash settings.
  d.fermCalClic = true;
  // Two TABs give the three fields of the TAB list (font name, size, row-height increment), all
  // empty.
  d.policeTexte = QStringLiteral("\t\t");
  d.carAutorisesWeb = CarAutorisesWebDefaut;
  l.findCharge = CarFindWebDefaut;
  l.replCharge = CarReplWebDefaut;
  // Both hash types default to the same SHA-256 name.
  d.tnrmCryptHash = QStringLiteral("SHA-256");
  d.tspcCryptHash = QStringLiteral("SHA-256");
  // Numbering, search and replacement texts, masks.
  d.fen.mtPSfix = 1;
  d.fen.ajPSfix = 0;
  d.fen.memTextArech = QStringLiteral("a\t");
  d.fen.memTextArempl = QStringLiteral("a\t");
  d.fen.masquePrefix = QStringLiteral("::-");
  d.fen.masqueSuffix = QStringLiteral("-::");
  // Extension text, date shift, clear and reset modes.
  d.fen.memTextAjExt = QStringLiteral("a\t");
  d.fen.ajSec = 0;
  // Both defaults equal the largest index their readers accept (1 for "Reset Liste", 2 for "Reset
  // Reglages").
  d.fen.memButDelList = 1;
  d.fen.memButResReg = 2;
  // Icon size of the folder windows.
  d.fen.valTaillicon = 32;
  // 0 stays when no "Taille Icone" line is read or lireIndex refuses its value.
  l.taillIconEnAttente = 0;
  // Folder cleaner and alias keeper options.
  d.winClConfSupp = true;
  d.winAlVrifExtLnk = true;
  d.winAlConfAlias = true;
}

}  // namespace PrefsCles
