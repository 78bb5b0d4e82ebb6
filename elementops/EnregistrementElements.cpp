/*
 * Wires the element commands into the application at start-up. The main list goes to a new
 * CommandesLignes, built with the window as its parent. The busy indicator of TravailElement is
 * routed to that list, and each menu entry and button calls into the commands. Every closure on
 * the rows holds a QPointer to the commands and does nothing once they are destroyed, so an entry
 * fired after that is a no-op.
 */
#include "elementops/EnregistrementElements.h"

#include <QPointer>
#include <QPushButton>

#include "app/App.h"
#include "elementops/CommandesElement.h"
#include "elementops/CommandesLignes.h"
#include "elementops/TravailElement.h"

namespace ElementOps {

CommandesLignes* enregistrer(App& app, std::unique_ptr<ListeElements> liste, QWidget* fenetre) {
  // The raw pointer is taken before the move, and the list is then held by the commands. It is
  // used only after checking that the commands still exist.
  ListeElements* l = liste.get();
  auto* lignes = new CommandesLignes(std::move(liste), fenetre);
  QPointer<CommandesLignes> c(lignes);
  TravailElement::setIndicateur([c, l](bool visible) {
    if (c) l->afficherRoue(visible);
  });

  // One menu entry per command of CommandesElement, keyed by its entry name read as Latin-1.
  for (const CommandesElement::Commande& commande : CommandesElement::commandes())
    app.commandesMenu().enregistrer(QString::fromLatin1(commande.entree), [&commande] { CommandesElement::executer(commande); });

  // Registers an entry that calls a no-argument member of the commands through a member pointer,
  // guarded by the QPointer.
  const auto surLignes = [&app, c](const char* entree, void (CommandesLignes::*action)()) {
    app.commandesMenu().enregistrer(QString::fromLatin1(entree), [c, action] {
      if (c) (c.data()->*action)();
    });
  };
  surLignes("FichierCopiSelElts", &CommandesLignes::EltsSelCopy);
  surLignes("FichierEffSelElts", &CommandesLignes::EltsSelSupp);
  surLignes("FichierInvVisSelElts", &CommandesLignes::FichierInvVisSelElts);
  // Alias and symbolic link share EltsSelAlias, told apart by its flag: true for the alias entry,
  // false for S_Link.
  app.commandesMenu().enregistrer(QStringLiteral("FichierAliasSelElts"), [c] {
    if (c) c->EltsSelAlias(true);
  });
  app.commandesMenu().enregistrer(QStringLiteral("FichierS_LinkSelElts"), [c] {
    if (c) c->EltsSelAlias(false);
  });

  // A button absent from the window is skipped without a message. The connection's receiver is
  // lignes, so it ends when the commands are destroyed.
  if (auto* b = fenetre->findChild<QPushButton*>(QStringLiteral("PushButtInfo")))
    QObject::connect(b, &QPushButton::clicked, lignes, &CommandesLignes::PushButtInfo_Pressed);
  if (auto* b = fenetre->findChild<QPushButton*>(QStringLiteral("PushButtHash")))
    QObject::connect(b, &QPushButton::clicked, lignes, &CommandesLignes::PushButtHash_Pressed);
  return lignes;
}

}  // namespace ElementOps
