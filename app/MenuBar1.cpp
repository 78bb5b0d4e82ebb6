#include "app/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

#include "app/MenuEntries.h"
#include "platform/KeyState.h"

namespace {
QPointer<MenuBar1> gBar;

// Edit commands act on the focused text control, as the platform's would.
void actionEdition(const QString& name) {
  QWidget* f = QApplication::focusWidget();
  if (!f) return;
  static const QHash<QString, const char*> kSlots = {
      {"EditUndo", "undo"}, {"EditCut", "cut"},   {"EditCopy", "copy"},
      {"EditPaste", "paste"}, {"EditClear", "del"}, {"EditSelectAll", "selectAll"},
  };
  if (const char* s = kSlots.value(name)) QMetaObject::invokeMethod(f, s);
}
}  // namespace

MenuBar1* MenuBar1::instance() {
  if (!gBar) gBar = new MenuBar1(nullptr);
  return gBar;
}

MenuBar1::MenuBar1(QObject* parent) : QObject(parent) {
  setObjectName("MenuBar1");
  for (const MenuEntries::Entry& e : MenuEntries::entries()) {
    const QString name = QString::fromLatin1(e.name);
    // A separator's "-" is its name in the table, not a text to draw.
    auto* a = new QAction(e.isSeparator() ? QString() : e.caption(), this);
    a->setObjectName(name);
    order_ << name;
    actions_.insert(name, a);
    if (e.isSeparator()) {
      a->setSeparator(true);
      continue;
    }
    if (*e.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut), QKeySequence::PortableText));
    switch (e.kind) {
      case MenuEntries::Kind::EditCommand:
        // Text controls handle these keys themselves; the entries serve the mouse.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [name] { actionEdition(name); });
        break;
      case MenuEntries::Kind::QuitCommand:
        a->setMenuRole(QAction::QuitRole);
        connect(a, &QAction::triggered, this, &MenuBar1::quitterDemande);
        break;
      default:
        // Command shortcuts go through the per-window gate of creerPour(); the
        // action's own shortcut only serves inside an open menu.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setEnabled(false);
        if (qstrcmp(e.menu, "Menu_WindowMenu") == 0 && name != u"WinTteFenPplan") a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, name] { declencher(name); });
        break;
    }
  }
}

void MenuBar1::declencher(const QString& entryName) {
  // A checkable entry toggles itself on click; its mark belongs to the menu state.
  if (QAction* a = action(entryName); a && a->isCheckable()) a->setChecked(!a->isChecked());
  emit commandeDemandee(entryName);
}

QMenuBar* MenuBar1::creerPour(QWidget* window) {
  auto* bar = new QMenuBar(window);
  bar->setObjectName("MenuBar1");
  for (const MenuEntries::Menu& m : MenuEntries::menus()) {
    QMenu* menu = bar->addMenu(m.texte(QString()));
    menu->setObjectName(QString::fromLatin1(m.name));
    menu->menuAction()->setObjectName(QString::fromLatin1(m.name));
    connect(menu, &QMenu::aboutToShow, this, &MenuBar1::ouvertureMenu);
    for (const MenuEntries::Entry& e : MenuEntries::entries())
      if (qstrcmp(e.menu, m.name) == 0) menu->addAction(actions_.value(QString::fromLatin1(e.name)));
  }
  if (window) {
    for (const MenuEntries::Entry& e : MenuEntries::entries()) {
      if (!e.isCommand() || !*e.shortcut) continue;
      const QString name = QString::fromLatin1(e.name);
      auto* sc = new QShortcut(QKeySequence(QString::fromLatin1(e.shortcut), QKeySequence::PortableText), window);
      sc->setObjectName(QStringLiteral("Raccourci_") + name);
      sc->setContext(Qt::WindowShortcut);
      connect(sc, &QShortcut::activated, this, [this, name, sc] {
        // The shortcut's own modifiers are not keys the command should see as held.
        const platform::ShortcutKeys touches(sc->key()[0].keyboardModifiers());
        emit raccourciDemande(name);
      });
    }
  }
  return bar;
}

QAction* MenuBar1::action(const QString& entryName) const { return actions_.value(entryName); }

QStringList MenuBar1::entryNames() const { return order_; }
