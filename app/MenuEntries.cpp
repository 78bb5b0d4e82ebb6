/*
 * Holds the menu bar's fixed layout as two static tables: the four menus in display order, and
 * every entry in display order, grouped menu by menu. Each entry names its menu, its own name, its
 * kind, where its caption comes from, its shortcut and whether the platform enables it. Captions
 * are stored as accessors or literals, so the text is fetched each time Entry::caption runs, not
 * when the table is built. find looks an entry up by name in the same table.
 */
#include "app/MenuEntries.h"

#include "texts/Localisation.h"

using K = MenuEntries::Kind;
using MenuEntries::MenuFenetre;

// A function-local static is built once, thread-safely, on the first call and returned by
// reference, so callers may keep pointers into it for the whole run.
const QList<MenuEntries::Menu>& MenuEntries::menus() {
  // Each menu's name is what the entries' menu field refers to.
  static const QList<Menu> m = {
      {"FichMenu", &Localisation::Menu_Fichier},
      {"EditMenu", &Localisation::Menu_Edit},
      {MenuFenetre, &Localisation::Menu_Window},
      {"AideMenu", &Localisation::Menu_Aide},
  };
  return m;
}

const QList<MenuEntries::Entry>& MenuEntries::entries() {
  // The order here is the order shown in the menus, so entries must stay grouped under their menu.
  // Separators carry the literal "-" and autoEnabled true, so isCommand rejects them. The 26
  // entries with autoEnabled false are exactly the keys MenuState::calcul sets, so a command added
  // here gets no enabled state unless it is added there too. A literal caption needs a null
  // accessor, since caption uses the accessor whenever one is set.
  static const QList<Entry> e = {
      {"FichMenu", "FichierAddFich", K::Command, &Localisation::Menu_FichierAddFich, nullptr, "Ctrl+O", false},
      {"FichMenu", "FichierAddDoss", K::Command, &Localisation::Menu_FichierAddDoss, nullptr, "Ctrl+Shift+O", false},
      {"FichMenu", "UntitledSeparator1", K::Separator, nullptr, "-", "", true},
      {"FichMenu", "FichierTraiter", K::Command, &Localisation::Btn_Traiter, nullptr, "Ctrl+R", false},
      {"FichMenu", "FichierStop", K::Command, &Localisation::Btn_Arreter, nullptr, "Ctrl+.", false},
      {"FichMenu", "UntitledSeparator4", K::Separator, nullptr, "-", "", true},
      {"FichMenu", "FichierCopiSelElts", K::Command, &Localisation::Menu_FichierCopiSelElts, nullptr, "", false},
      {"FichMenu", "FichierEffSelElts", K::Command, &Localisation::Menu_FichierEffSelElts, nullptr, "", false},
      {"FichMenu", "FichierAliasSelElts", K::Command, &Localisation::Menu_FichierAliasSelElts, nullptr, "", false},
      {"FichMenu", "FichierS_LinkSelElts", K::Command, &Localisation::Menu_FichierS_LinkSelElts, nullptr, "", false},
      {"FichMenu", "FichierInvVisSelElts", K::Command, &Localisation::Menu_FichierInvVisSelElts, nullptr, "", false},
      {"FichMenu", "UntitledSeparator3", K::Separator, nullptr, "-", "", true},
      {"FichMenu", "FichierCopiFile", K::Command, &Localisation::Menu_FichierCopiFich, nullptr, "", false},
      {"FichMenu", "FichierCopiDoss", K::Command, &Localisation::Menu_FichierCopiDoss, nullptr, "", false},
      {"FichMenu", "FichierEffFich", K::Command, &Localisation::Menu_FichierEffFich, nullptr, "", false},
      {"FichMenu", "FichierEffDoss", K::Command, &Localisation::Menu_FichierEffDoss, nullptr, "", false},
      {"FichMenu", "FichierAliasFich", K::Command, &Localisation::Menu_FichierAliasFich, nullptr, "", false},
      {"FichMenu", "FichierAliasDoss", K::Command, &Localisation::Menu_FichierAliasDoss, nullptr, "", false},
      {"FichMenu", "FichierS_LinkFich", K::Command, &Localisation::Menu_FichierS_LinkFich, nullptr, "", false},
      {"FichMenu", "FichierS_LinkDoss", K::Command, &Localisation::Menu_FichierS_LinkDoss, nullptr, "", false},
      {"FichMenu", "FichierVisiblFile", K::Command, &Localisation::Menu_FichierVisiblFich, nullptr, "", false},
      {"FichMenu", "FichierVisiblDoss", K::Command, &Localisation::Menu_FichierVisiblDoss, nullptr, "", false},
      {"FichMenu", "UntitledSeparator2", K::Separator, nullptr, "-", "", true},
      // The platform's own entries, in the interface's language (the quit's
      // key is the platform's standard one: MenuBar1).
      {"FichMenu", "FichierQuitter", K::QuitCommand, nullptr, "&Quitter", "", true},

      {"EditMenu", "EditUndo", K::EditCommand, nullptr, "&Annuler", "Ctrl+Z", true},
      {"EditMenu", "UntitledSeparator5", K::Separator, nullptr, "-", "", true},
      {"EditMenu", "EditCut", K::EditCommand, &Localisation::Menu_EditCut, nullptr, "Ctrl+X", true},
      {"EditMenu", "EditCopy", K::EditCommand, &Localisation::Menu_EditCopy, nullptr, "Ctrl+C", true},
      {"EditMenu", "EditPaste", K::EditCommand, &Localisation::Menu_EditPaste, nullptr, "Ctrl+V", true},
      {"EditMenu", "EditClear", K::EditCommand, &Localisation::Menu_EditClear, nullptr, "", true},
      {"EditMenu", "EditSelectAll", K::EditCommand, &Localisation::Menu_EditSelectAll, nullptr, "Ctrl+A", true},
      {"EditMenu", "UntitledSeparator", K::Separator, nullptr, "-", "", true},
      {"EditMenu", "ApplePrefs", K::PrefsCommand, &Localisation::Menu_Preferences, nullptr, "Ctrl+,", false},

      {MenuFenetre, "WinTteFenPplan", K::Command, &Localisation::Menu_WinTteFenPplan, nullptr, "", false},
      {MenuFenetre, "UntitledSeparator7", K::Separator, nullptr, "-", "", true},
      {MenuFenetre, "WinProgMenu", K::Command, nullptr, "Brindlemorrow", "", false},
      // Then the registered tool windows' entries (MenuBar1::ajouterOutil).

      {"AideMenu", "AideAide", K::Command, &Localisation::Menu_AideAide, nullptr, "Ctrl+?", false},
      {"AideMenu", "UntitledSeparator0", K::Separator, nullptr, "-", "", true},
      {"AideMenu", "AppleApropos", K::AppCommand, &Localisation::Menu_AppleApropos, nullptr, "", false},
      {"AideMenu", "AppleDon", K::AppCommand, &Localisation::Btn_FaireDon, nullptr, "", false},
      {"AideMenu", "UntitledSeparator6", K::Separator, nullptr, "-", "", true},
      {"AideMenu", "AppleVMaJ", K::AppCommand, &Localisation::Menu_AppleVMaJ, nullptr, "", false},
  };
  return e;
}

// A linear search over the 42 fixed entries that returns the first match, a pointer into the
// static list that stays valid for the run.
const MenuEntries::Entry* MenuEntries::find(const QString& name) {
  for (const Entry& e : entries())
    if (name == QLatin1String(e.name)) return &e;
  // Unknown names give nullptr, and so do tool entries registered through MenuBar1::ajouterOutil,
  // which never enter this table.
  return nullptr;
}
