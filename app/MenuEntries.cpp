#include "app/MenuEntries.h"

using K = MenuEntries::Kind;

const QList<MenuEntries::Menu>& MenuEntries::menus() {
  static const QList<Menu> m = {
      {"FichMenu", "Menu_Fichier", "‡Fichier"},
      {"EditMenu", "Menu_Edit", "‡Édition"},
      {"Menu_WindowMenu", "Menu_Window", "‡Fenêtre"},
      {"AideMenu", "Menu_Aide", "‡Aide"},
  };
  return m;
}

const QList<MenuEntries::Entry>& MenuEntries::entries() {
  static const QList<Entry> e = {
      {"FichMenu", "FichierAddFich", K::Command, "Menu_FichierAddFich", "‡Ajouter Fichier…", "Ctrl+O", false},
      {"FichMenu", "FichierAddDoss", K::Command, "Menu_FichierAddDoss", "‡Ajouter Dossier…", "Ctrl+Shift+O", false},
      {"FichMenu", "UntitledSeparator1", K::Separator, nullptr, "-", "", true},
      {"FichMenu", "FichierTraiter", K::Command, "Btn_Traiter", "‡Traiter", "Ctrl+R", false},
      {"FichMenu", "FichierStop", K::Command, "Btn_Arreter", "‡Arrêter", "Ctrl+.", false},
      {"FichMenu", "UntitledSeparator4", K::Separator, nullptr, "-", "", true},
      {"FichMenu", "FichierCopiSelElts", K::Command, "Menu_FichierCopiSelElts", "‡Copier les éléments sélectionnés…", "", false},
      {"FichMenu", "FichierEffSelElts", K::Command, "Menu_FichierEffSelElts", "‡Effacer les éléments sélectionnés…", "", false},
      {"FichMenu", "FichierAliasSelElts", K::Command, "Menu_FichierAliasSelElts", "‡Créer Alias des éléments sélectionnés…", "", false},
      {"FichMenu", "FichierS_LinkSelElts", K::Command, "Menu_FichierS_LinkSelElts", "‡Créer Lien S. des éléments sélectionnés…", "", false},
      {"FichMenu", "FichierInvVisSelElts", K::Command, "Menu_FichierInvVisSelElts", "‡Inv. Visible des éléments sélectionnés…", "", false},
      {"FichMenu", "UntitledSeparator3", K::Separator, nullptr, "-", "", true},
      {"FichMenu", "FichierCopiFile", K::Command, "Menu_FichierCopiFich", "‡Copier un Fichier…", "", false},
      {"FichMenu", "FichierCopiDoss", K::Command, "Menu_FichierCopiDoss", "‡Copier un Dossier…", "", false},
      {"FichMenu", "FichierEffFich", K::Command, "Menu_FichierEffFich", "‡Effacer un Fichier…", "", false},
      {"FichMenu", "FichierEffDoss", K::Command, "Menu_FichierEffDoss", "‡Effacer un Dossier…", "", false},
      {"FichMenu", "FichierAliasFich", K::Command, "Menu_FichierAliasFich", "‡Créer un Alias d’un Fichier…", "", false},
      {"FichMenu", "FichierAliasDoss", K::Command, "Menu_FichierAliasDoss", "‡Créer un Alias d’un Dossier…", "", false},
      {"FichMenu", "FichierS_LinkFich", K::Command, "Menu_FichierS_LinkFich", "‡Créer un Lien S. d’un Fichier…", "", false},
      {"FichMenu", "FichierS_LinkDoss", K::Command, "Menu_FichierS_LinkDoss", "‡Créer un Lien S. d’un Dossier…", "", false},
      {"FichMenu", "FichierVisiblFile", K::Command, "Menu_FichierVisiblFich", "‡Inverser drapeau Visible d'un Fichier…", "", false},
      {"FichMenu", "FichierVisiblDoss", K::Command, "Menu_FichierVisiblDoss", "‡Inverser drapeau Visible d'un Dossier…", "", false},
      {"FichMenu", "UntitledSeparator2", K::Separator, nullptr, "-", "", true},
      {"FichMenu", "FichierQuitter", K::QuitCommand, nullptr, "E&xit", "", true},

      {"EditMenu", "EditUndo", K::EditCommand, nullptr, "&Undo", "Ctrl+Z", true},
      {"EditMenu", "UntitledSeparator5", K::Separator, nullptr, "-", "", true},
      {"EditMenu", "EditCut", K::EditCommand, "Menu_EditCut", "‡Couper", "Ctrl+X", true},
      {"EditMenu", "EditCopy", K::EditCommand, "Menu_EditCopy", "‡Copier", "Ctrl+C", true},
      {"EditMenu", "EditPaste", K::EditCommand, "Menu_EditPaste", "‡Coller", "Ctrl+V", true},
      {"EditMenu", "EditClear", K::EditCommand, "Menu_EditClear", "‡Effacer", "", true},
      {"EditMenu", "EditSelectAll", K::EditCommand, "Menu_EditSelectAll", "‡Tout sélectionner", "Ctrl+A", true},
      {"EditMenu", "UntitledSeparator", K::Separator, nullptr, "-", "", true},
      {"EditMenu", "ApplePrefs", K::PrefsCommand, "Menu_Preferences", "‡Préférences…", "Ctrl+,", false},

      {"Menu_WindowMenu", "WinTteFenPplan", K::Command, "Menu_WinTteFenPplan", "‡Tout ramener au premier plan", "", false},
      {"Menu_WindowMenu", "UntitledSeparator7", K::Separator, nullptr, "-", "", true},
      {"Menu_WindowMenu", "WinProgMenu", K::Command, nullptr, "Brindlemorrow", "", false},
      {"Menu_WindowMenu", "WinClDossMenu", K::Command, "Btn_WinCl", "‡Nettoyer dossiers", "", false},
      {"Menu_WindowMenu", "WinAlDossMenu", K::Command, "Btn_WinAl", "‡Mém/Rest Alias", "", false},
      {"Menu_WindowMenu", "WinBtmodMenu", K::Command, "Btn_WinBm", "‡RozArova", "", false},

      {"AideMenu", "AideAide", K::Command, "Menu_AideAide", "‡Aide Brindlemorrow", "Ctrl+?", false},
      {"AideMenu", "UntitledSeparator0", K::Separator, nullptr, "-", "", true},
      {"AideMenu", "AppleApropos", K::AppCommand, "Menu_AppleApropos", "‡À propos de Brindlemorrow", "", false},
      {"AideMenu", "AppleDon", K::AppCommand, "Btn_FaireDon", "‡Faire un don…", "", false},
      {"AideMenu", "UntitledSeparator6", K::Separator, nullptr, "-", "", true},
      {"AideMenu", "AppleVMaJ", K::AppCommand, "Menu_AppleVMaJ", "‡Vérifier les mises à jour…", "", false},
  };
  return e;
}

const MenuEntries::Entry* MenuEntries::find(const QString& name) {
  for (const Entry& e : entries())
    if (name == QLatin1String(e.name)) return &e;
  return nullptr;
}
