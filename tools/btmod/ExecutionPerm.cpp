#include "tools/btmod/ExecutionPerm.h"

#include "platform/HeldItem.h"
#include "platform/KeptSpecialBits.h"
#include "platform/NameCodec.h"
#include "platform/ShellRunner.h"

namespace Btmod {

namespace {
// QProcess hands arguments over as UTF-8 text: an argument that does not
// survive it (bytes that are not valid UTF-8) would name something else, so
// such a command is refused. The item itself goes as /proc/self/fd/N, and an
// account by its number, so this never happens to a list of the window.
bool transmissible(const QStringList& arguments) {
  for (const QString& a : arguments)
    if (platform::encodeName(a) != a.toUtf8()) return false;
  return true;
}

bool executerProgramme(const CommandePerm& c, const platform::HeldItem& tenu, const DemandeArret& arret,
                       QString* erreur) {
  const QString operande = QString::fromLatin1(tenu.procPath() + (c.parLeDedans ? "/." : ""));
  const QStringList arguments = c.arguments + QStringList{operande};
  if (!transmissible(arguments)) {
    *erreur = QStringLiteral("a name cannot be handed to ") + c.programme;
    return false;
  }
  platform::KeptSpecialBits bits;
  if (c.garderBitsSpeciaux && !bits.note(tenu.fd(), tenu.path(), c.recursif, arret)) {
    *erreur = QStringLiteral("stopped");
    return false;
  }
  const Seams::ShellResult r = platform::runCommand(c.programme, arguments, tenu.fd());
  // Its messages name the item as the user knows it.
  *erreur = r.output.trimmed().replace(QString::fromLatin1(tenu.procPath()), tenu.path());
  if (r.exitCode != 0 && erreur->isEmpty())
    *erreur = c.programme + QStringLiteral(" exited with ") + QString::number(r.exitCode);
  // Set back even after a partial failure: the items it did change lost them too.
  QString raison;
  const bool remis = bits.restore(tenu.fd(), &raison);
  if (r.exitCode != 0) return false;
  if (!remis) *erreur = raison;
  return remis;
}

bool executer(const CommandePerm& c, const platform::HeldItem& tenu, const DemandeArret& arret,
              const ParcoursArbre& parcours, QString* erreur) {
  if (!c.etape) return executerProgramme(c, tenu, arret, erreur);
  const platform::PermStep etape = *c.etape;
  if (!c.recursif) return platform::applyPermStepAt(etape, tenu.fd(), {}, erreur);
  if (!parcours) {
    *erreur = QStringLiteral("no tree walk to reach the items inside the folder");
    return false;
  }
  const EtapeElement surElement = [etape](int dirFd, const QByteArray& nom, QString* e) {
    return platform::applyPermStepAt(etape, dirFd, nom, e);
  };
  return parcours(tenu.fd(), tenu.path(), surElement, arret, erreur);
}
}  // namespace

QString marqueurSucces() { return QStringLiteral("#Succes Cde Shell#"); }
QString marqueurEchec() { return QStringLiteral("#Echec Cde Shell#"); }
QString ResultatExecution::marqueur() const { return succes ? marqueurSucces() : marqueurEchec(); }

ResultatExecution executerListe(const ListePerm& liste, const DemandeArret& demande, const ParcoursArbre& parcours) {
  const DemandeArret arret = demande ? demande : [] { return false; };
  ResultatExecution r;
  if (liste.estVide()) {
    r.succes = true;
    return r;
  }
  // The item chosen, or nothing at all.
  const platform::HeldItem tenu(liste.chemin, liste.element, liste.vu);
  if (!tenu.isHeld()) {
    r.ligneEchouee = liste.commandes.first().ligne;
    r.erreur = tenu.error();
    return r;
  }
  for (const CommandePerm& c : liste.commandes) {
    if (arret()) {
      r.arrete = true;
      return r;
    }
    QString erreur;
    if (!executer(c, tenu, arret, parcours, &erreur)) {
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
