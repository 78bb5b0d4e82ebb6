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
#include "widgets/WindowHelpers.h"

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
    auto* a = nouvelle(name, e.isSeparator() ? QString() : e.caption(), QString::fromLatin1(e.menu));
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
        a->setShortcuts(Fncts::ToucheQuitter());
        connect(a, &QAction::triggered, this, &MenuBar1::quitterDemande);
        break;
      default:
        commande(a, qstrcmp(e.menu, MenuEntries::MenuFenetre) == 0 && name != u"WinTteFenPplan");
        break;
    }
  }
}

QAction* MenuBar1::nouvelle(const QString& name, const QString& caption, const QString& menu) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  actions_.insert(name, a);
  menuDe_.insert(name, menu);
  // After the last entry of its menu (the order of the table for the fixed ones).
  int apres = order_.size() - 1;
  while (apres >= 0 && menuDe_.value(order_[apres]) != menu) --apres;
  order_.insert(apres < 0 ? order_.size() : apres + 1, name);
  return a;
}

void MenuBar1::commande(QAction* a, bool cochable) {
  // Command shortcuts go through the per-window gate of creerPour(); the
  // action's own shortcut only serves inside an open menu.
  a->setShortcutContext(Qt::WidgetShortcut);
  a->setEnabled(false);
  a->setCheckable(cochable);
  connect(a, &QAction::triggered, this, [this, name = a->objectName()] { declencher(name); });
}

void MenuBar1::ajouterOutil(const QString& entryName, const QString& caption) {
  if (actions_.contains(entryName)) return;
  QAction* a = nouvelle(entryName, caption, QString::fromLatin1(MenuEntries::MenuFenetre));
  commande(a, true);
  menusFenetre_.removeAll(nullptr);
  for (QMenu* m : std::as_const(menusFenetre_)) m->addAction(a);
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
    const QString nom = QString::fromLatin1(m.name);
    QMenu* menu = bar->addMenu(m.texte(QString()));
    menu->setObjectName(nom);
    menu->menuAction()->setObjectName(nom);
    connect(menu, &QMenu::aboutToShow, this, &MenuBar1::ouvertureMenu);
    for (const QString& e : std::as_const(order_))
      if (menuDe_.value(e) == nom) menu->addAction(actions_.value(e));
    if (qstrcmp(m.name, MenuEntries::MenuFenetre) == 0) menusFenetre_.append(menu);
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
