#include "tools/btmod/ListePerm.h"

#include <sys/stat.h>

#include "platform/NameCodec.h"

namespace Btmod {

namespace {
// Removes every attribute that getfattr lists outside the system namespace
// (the access lists are step 3's), item by item, stopping at the first refusal.
const QString kScriptXattrs = QStringLiteral(
    "for f; do getfattr -h -m \"^(user|trusted|security)\\.\" -- \"$f\" | sed -n \"/^[^#]/p\" | "
    "while IFS= read -r a; do setfattr -h -x \"$a\" -- \"$f\" || exit; done || exit; done");

// The items below a folder whose special bits a chown clears are changed one
// by one, each given back its mode (the account is $0); the rest after them.
const QString kScriptChownGarde = QStringLiteral(
    "'for f; do m=$(stat -c %a -- \"$f\") && chown -h -- \"$0\" \"$f\" && chmod -- \"$m\" \"$f\" || exit; done' ");

CommandePerm etapeNative(platform::PermStep etape, bool recursif, const QString& ligne) {
  CommandePerm c;
  c.ligne = ligne;
  c.etape = etape;
  c.recursif = recursif;
  return c;
}

CommandePerm programme(const QString& nom, bool recursif, const QString& operande, const QString& ligne) {
  CommandePerm c;
  c.ligne = ligne;
  c.programme = nom;
  if (recursif) c.arguments << QStringLiteral("-R");
  c.arguments << QStringLiteral("--") << operande;
  c.recursif = recursif;
  return c;
}

// The account as the run names it: by number wherever it has one.
QString argumentCompte(const Compte& c) { return c.id >= 0 ? u'+' + QString::number(c.id) : c.nom; }

// The account as the lines name it: by name, unless the name is not text.
QString compteCite(const Compte& c) {
  return estTexte(c.nom) || c.id < 0 ? citerCompte(c.nom) : u'+' + QString::number(c.id);
}

// An account asked that differs from the item's own (read when it was chosen).
bool change(const Compte& c, qint64 actuel, const QString& nomActuel) {
  if (c.garder()) return false;
  return c.id >= 0 ? c.id != actuel : c.nom != nomActuel;
}

CommandePerm chown(const OptionsPerm& o, bool recursif, const Compte& possesseur, const Compte& groupe) {
  QString compte, cite;
  if (!possesseur.garder()) {
    compte = argumentCompte(possesseur);
    cite = compteCite(possesseur);
  }
  if (!groupe.garder()) {
    compte += u':' + argumentCompte(groupe);
    cite += u':' + compteCite(groupe);
  }
  const QString p = citerChemin(o.element.path);
  QString ligne;
  if (recursif) {
    ligne = QStringLiteral("find ") + p + QStringLiteral(" ! -type d -perm /6000 -exec sh -c ") + kScriptChownGarde +
            cite + QStringLiteral(" {} + && find ") + p +
            QStringLiteral(" ! -type d -perm /6000 -o -exec chown -h -- ") + cite + QStringLiteral(" {} +");
  } else {
    ligne = QStringLiteral("chown ") + cite + u' ' + p;
    QStringList bits;
    if (!o.dossier && (o.element.mode & S_ISUID)) bits << QStringLiteral("u+s");
    if (!o.dossier && (o.element.mode & S_ISGID)) bits << QStringLiteral("g+s");
    if (!bits.isEmpty()) ligne += QStringLiteral(" && chmod ") + bits.join(u',') + u' ' + p;
  }
  CommandePerm c = programme(QStringLiteral("chown"), recursif, compte, ligne);
  // chown -R -P never follows or changes through a link; the item, named
  // from inside, is changed too.
  if (recursif) c.arguments.insert(1, QStringLiteral("-P"));
  c.parLeDedans = recursif;
  c.garderBitsSpeciaux = true;
  return c;
}
}  // namespace

bool estTexte(const QString& nom) { return QString::fromUtf8(platform::encodeName(nom)) == nom; }

QString citerChemin(const QString& chemin) {
  QString q;
  QString texte;
  QByteArray octets;
  const auto fermerTexte = [&] {
    if (texte.isEmpty()) return;
    q += u'\'' + texte.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
    texte.clear();
  };
  const auto fermerOctets = [&] {
    if (octets.isEmpty()) return;
    q += QStringLiteral("$'");
    for (const char b : octets) q += QStringLiteral("\\x") + QString::number(uchar(b), 16).rightJustified(2, u'0');
    q += u'\'';
    octets.clear();
  };
  for (const QChar c : chemin) {
    // A byte that is not UTF-8 is held as U+DC80..U+DCFF (see NameCodec.h).
    const char16_t u = c.unicode();
    if (u >= 0xDC80 && u <= 0xDCFF) {
      fermerTexte();
      octets.append(char(u - 0xDC00));
    } else {
      fermerOctets();
      texte += c;
    }
  }
  fermerTexte();
  fermerOctets();
  return q.isEmpty() ? QStringLiteral("''") : q;
}

QString citerCompte(const QString& nom) {
  for (const QChar c : nom) {
    const char16_t u = c.unicode();
    const bool sur = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' ||
                     u == '_' || u == '-';
    if (!sur) return citerChemin(nom);
  }
  return nom.isEmpty() ? QStringLiteral("''") : nom;
}

QString RetCodePerm(int classe, const CasesPerm& cases) {
  static const char lettres[] = "rwx";
  QString plus, moins;
  for (int bit = 0; bit < 3; ++bit) {
    const Qt::CheckState e = cases.etat(classe, bit);
    if (e == Qt::Checked) plus += QLatin1Char(lettres[bit]);
    else if (e == Qt::Unchecked) moins += QLatin1Char(lettres[bit]);
  }
  if (plus.isEmpty() && moins.isEmpty()) return {};
  QString clause(QLatin1Char("ugo"[classe]));
  if (!plus.isEmpty()) clause += u'+' + plus;
  if (!moins.isEmpty()) clause += u'-' + moins;
  return clause;
}

ListePerm ChgtUsrGrpPerm(const OptionsPerm& o) {
  ListePerm liste;
  liste.chemin = o.element.path;
  liste.element = o.element.identity;
  liste.vu = o.element.look;
  const QString p = citerChemin(o.element.path);
  const bool recursif = o.sousRep && o.dossier;

  if (o.deverrouiller && o.dossier) {
    if (o.sousRep)
      liste.commandes << etapeNative(platform::PermStep::Unlock, true,
                                     QStringLiteral("find ") + p + QStringLiteral(" -type f -exec chmod u+w {} +"));
    else
      liste.deverrouillageSansSousRep = true;
  }
  if (o.effXattrs) {
    const QString script = u'\'' + kScriptXattrs + QStringLiteral("' sh ");
    const QString ligne = recursif ? QStringLiteral("find ") + p + QStringLiteral(" ! -type l -exec sh -c ") + script +
                                         QStringLiteral("{} +")
                                   : QStringLiteral("sh -c ") + script + p;
    liste.commandes << etapeNative(platform::PermStep::ClearXattrs, recursif, ligne);
  }
  if (o.effAcl)
    liste.commandes << etapeNative(platform::PermStep::ClearAccessLists, recursif,
                                   QStringLiteral("setfacl ") + (recursif ? QStringLiteral("-R -b ") : QStringLiteral("-b ")) + p);

  // Only what changes: the item's own owner or group is never restated.
  const Compte possesseur = change(o.possesseur, o.element.uid, o.element.owner) ? o.possesseur : Compte{};
  const Compte groupe = change(o.groupe, o.element.gid, o.element.group) ? o.groupe : Compte{};
  if (!possesseur.garder() || !groupe.garder()) liste.commandes << chown(o, recursif, possesseur, groupe);

  QStringList clauses;
  for (int classe = 0; classe < 3; ++classe) {
    const QString c = RetCodePerm(classe, o.cases);
    if (!c.isEmpty()) clauses << c;
  }
  if (!clauses.isEmpty()) {
    const QString mode = clauses.join(u',');
    liste.commandes << programme(QStringLiteral("chmod"), recursif, mode,
                                 QStringLiteral("chmod ") + (recursif ? QStringLiteral("-R ") : QString()) + mode +
                                     u' ' + p);
  }
  return liste;
}

QString ListePerm::formePressePapiers() const {
  QStringList lignes;
  for (const CommandePerm& c : commandes) lignes << c.ligne;
  return lignes.join(QStringLiteral(" && "));
}

}  // namespace Btmod
