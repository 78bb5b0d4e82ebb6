#include "tools/btmod/ExecutionPerm.h"

#include "platform/NameCodec.h"
#include "platform/ShellRunner.h"

namespace Btmod {

namespace {
// QProcess hands arguments over in the local 8-bit encoding: a name that
// does not survive it (bytes that are not valid UTF-8) would name another
// item, so such a command is refused.
bool transmissible(const QStringList& arguments) {
  for (const QString& a : arguments)
    if (platform::encodeName(a) != a.toLocal8Bit()) return false;
  return true;
}

bool executer(const CommandePerm& c, const DemandeArret& arret, const ParcoursArbre& parcours, QString* erreur) {
  if (!c.etape) {
    if (!transmissible(c.arguments)) {
      *erreur = QStringLiteral("a name cannot be handed to ") + c.programme;
      return false;
    }
    const Seams::ShellResult r = platform::runCommand(c.programme, c.arguments);
    *erreur = r.output.trimmed();
    if (r.exitCode != 0 && erreur->isEmpty())
      *erreur = c.programme + QStringLiteral(" exited with ") + QString::number(r.exitCode);
    return r.exitCode == 0;
  }
  const platform::PermStep etape = *c.etape;
  if (!c.recursif) return platform::applyPermStep(etape, c.chemin, erreur);
  if (!parcours) {
    *erreur = QStringLiteral("no tree walk to reach the items inside the folder");
    return false;
  }
  const EtapeElement surElement = [etape](int dirFd, const QByteArray& nom, QString* e) {
    return platform::applyPermStepAt(etape, dirFd, nom, e);
  };
  return parcours(c.chemin, surElement, arret, erreur);
}
}  // namespace

QString marqueurSucces() { return QStringLiteral("#Succes Cde Shell#"); }
QString marqueurEchec() { return QStringLiteral("#Echec Cde Shell#"); }
QString ResultatExecution::marqueur() const { return succes ? marqueurSucces() : marqueurEchec(); }

ResultatExecution executerListe(const ListePerm& liste, const DemandeArret& demande, const ParcoursArbre& parcours) {
  const DemandeArret arret = demande ? demande : [] { return false; };
  ResultatExecution r;
  for (const CommandePerm& c : liste.commandes) {
    if (arret()) {
      r.arrete = true;
      return r;
    }
    QString erreur;
    if (!executer(c, arret, parcours, &erreur)) {
      r.ligneEchouee = c.ligne;
      r.erreur = erreur;
      r.arrete = arret();
      return r;
    }
    ++r.terminees;
  }
  r.succes = true;
  return r;
}

}  // namespace Btmod
