#pragma once
// The program's menu bar. One set of actions serves the whole run (the
// application object owns it and answers its signals); every
// window that has a menu bar (WinMain, WinClDoss, WinAlDoss, WinBtmod) gets a
// QMenuBar built from those same actions:
//     setMenuBar(MenuBar1::instance()->creerPour(this));
// Opening a menu recomputes the enabled states and the Window menu's check
// mark; a keyboard shortcut recomputes the enabled states first and then runs
// the command only when its entry is enabled.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenuBar;
class QWidget;

class MenuBar1 : public QObject {
  Q_OBJECT
 public:
  static MenuBar1* instance();   // built on first use (captions fetched then)
  QMenuBar* creerPour(QWidget* window);
  QAction* action(const QString& entryName) const;
  QStringList entryNames() const;  // the 45 entries in order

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
  QHash<QString, QAction*> actions_;
  QStringList order_;
};
