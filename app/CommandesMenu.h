#pragma once
// The menu commands, registered under their entry names by whoever owns them
// (the main window its list and pass commands, the element commands theirs,
// the application its own). A command is a typed call: renaming a method
// cannot silently disable an entry. An entry without a command stays disabled.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CommandesMenu {
 public:
  using Commande = std::function<void()>;

  // Registers `commande` under `entree`, replacing the one before. With an
  // owner, the command goes with it (a window closed for good). An empty
  // command removes the entry's.
  void enregistrer(const QString& entree, Commande commande, const QObject* proprietaire = nullptr);
  // A command usable only while `condition` holds (the window it shows is registered).
  void enregistrer(const QString& entree, Commande commande, std::function<bool()> condition);
  void retirer(const QString& entree);
  // Whether the entry has a command (its owner, if any, still alive).
  bool disponible(const QString& entree) const;
  // Runs the entry's command; false when it has none.
  bool executer(const QString& entree) const;

 private:
  struct Enregistrement {
    Commande commande;
    QPointer<const QObject> proprietaire;
    bool possede = false;
    std::function<bool()> condition;
  };
  QHash<QString, Enregistrement> commandes_;
};
