#include "tools/btmod/ListePerm.h"

namespace Btmod {

namespace {
// Removes every attribute that getfattr lists outside the system namespace
// (the access lists are step 3's), item by item, stopping at the first refusal.
const QString kScriptXattrs = QStringLiteral(
    "for f; do getfattr -h -m \"^(user|trusted|security)\\.\" -- \"$f\" | sed -n \"/^[^#]/p\" | "
    "while IFS= read -r a; do setfattr -h -x \"$a\" -- \"$f\" || exit; done || exit; done");

CommandePerm etapeNative(platform::PermStep etape, const OptionsPerm& o, bool recursif, const QString& ligne) {
  CommandePerm c;
  c.ligne = ligne;
  c.etape = etape;
  c.chemin = o.chemin;
  c.recursif = recursif;
  return c;
}

CommandePerm programme(const QString& nom, bool recursif, const QString& operande, const QString& operandeCite,
                       const QString& chemin) {
  CommandePerm c;
  const QString drapeau = recursif ? QStringLiteral("-R ") : QString();
  c.ligne = nom + u' ' + drapeau + operandeCite + u' ' + citerChemin(chemin);
  c.programme = nom;
  if (recursif) c.arguments << QStringLiteral("-R");
  c.arguments << QStringLiteral("--") << operande << chemin;
  c.chemin = chemin;
  c.recursif = recursif;
  return c;
}
}  // namespace

QString citerChemin(const QString& chemin) {
  QString q = chemin;
  q.replace(u'\'', QStringLiteral("'\\''"));
  return u'\'' + q + u'\'';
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
  const QString p = citerChemin(o.chemin);
  const bool recursif = o.sousRep && o.dossier;

  if (o.deverrouiller && o.dossier) {
    if (o.sousRep)
      liste.commandes << etapeNative(platform::PermStep::Unlock, o, true,
                                     QStringLiteral("find ") + p + QStringLiteral(" -type f -exec chmod u+w {} +"));
    else
      liste.deverrouillageSansSousRep = true;
  }
  if (o.effXattrs) {
    const QString script = u'\'' + kScriptXattrs + QStringLiteral("' sh ");
    const QString ligne = recursif ? QStringLiteral("find ") + p + QStringLiteral(" ! -type l -exec sh -c ") + script +
                                         QStringLiteral("{} +")
                                   : QStringLiteral("sh -c ") + script + p;
    liste.commandes << etapeNative(platform::PermStep::ClearXattrs, o, recursif, ligne);
  }
  if (o.effAcl)
    liste.commandes << etapeNative(platform::PermStep::ClearAccessLists, o, recursif,
                                   QStringLiteral("setfacl ") + (recursif ? QStringLiteral("-R -b ") : QStringLiteral("-b ")) + p);

  if (!o.possesseur.isEmpty() || !o.groupe.isEmpty()) {
    QString compte = o.possesseur, compteCite = o.possesseur.isEmpty() ? QString() : citerCompte(o.possesseur);
    if (!o.groupe.isEmpty()) {
      compte += u':' + o.groupe;
      compteCite += u':' + citerCompte(o.groupe);
    }
    liste.commandes << programme(QStringLiteral("chown"), recursif, compte, compteCite, o.chemin);
  }

  QStringList clauses;
  for (int classe = 0; classe < 3; ++classe) {
    const QString c = RetCodePerm(classe, o.cases);
    if (!c.isEmpty()) clauses << c;
  }
  if (!clauses.isEmpty()) {
    const QString mode = clauses.join(u',');
    liste.commandes << programme(QStringLiteral("chmod"), recursif, mode, mode, o.chemin);
  }
  return liste;
}

QString ListePerm::formePressePapiers() const {
  QStringList lignes;
  for (const CommandePerm& c : commandes) lignes << c.ligne;
  return lignes.join(QStringLiteral(" && "));
}

}  // namespace Btmod
