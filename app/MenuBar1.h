#pragma once
// The program's menu bar. One set of actions serves the whole run (the
// application object owns it and answers its signals); every
// window that has a menu bar (the main window, the tool windows) gets a
// QMenuBar built from those same actions:
//     setMenuBar(MenuBar1::instance()->creerPour(this));
// The Window menu's tool entries come with the tools' registration
// (ajouterOutil), in every bar built before or after.
// Opening a menu recomputes the enabled states and the Window menu's check
// mark; a keyboard shortcut recomputes the enabled states first and then runs
// the command only when its entry is enabled.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class MenuBar1 : public QObject {
  Q_OBJECT
 public:
  static MenuBar1* instance();   // built on first use (captions fetched then)
  QMenuBar* creerPour(QWidget* window);
  QAction* action(const QString& entryName) const;
  QStringList entryNames() const;  // the entries in order, the tools' included
  // A tool window's Window menu entry, after those there; once per name.
  void ajouterOutil(const QString& entryName, const QString& caption);

 signals:
  void ouvertureMenu();                              // a menu is about to show
  void commandeDemandee(const QString& entryName);   // a click on a command entry
  // A command's shortcut: the enabled states are recomputed before it runs.
  // Emitted while the shortcut's own modifiers are masked from the key state.
  void raccourciDemande(const QString& entryName);
  void quitterDemande();                             // "Quitter"

 private:
  explicit MenuBar1(QObject* parent);
  void declencher(const QString& entryName);  // menu click
  // An entry's action, placed last in its menu.
  QAction* nouvelle(const QString& name, const QString& caption, const QString& menu);
  // A command: enabled by the menu state, checkable in the Window menu.
  void commande(QAction* a, bool cochable);
  QHash<QString, QAction*> actions_;
  QStringList order_;
  QHash<QString, QString> menuDe_;          // entry -> its menu's name
  QList<QPointer<QMenu>> menusFenetre_;     // the Window menus built so far
};
