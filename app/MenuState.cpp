#include "app/MenuState.h"

bool MenuState::fenetreUtilisable(const MenuInputs& in) {
  const bool clBusy = in.clOuvert && in.nettoiEnCours;
  const bool alBusy = in.alOuvert && in.aliasEnCours;
  return (in.drapMenu || in.traitEnCours || clBusy || alBusy) && !in.drapDiagBox;
}

QHash<QString, bool> MenuState::calcul(const MenuInputs& in) {
  QHash<QString, bool> e;
  const bool idle = in.drapMenu;
  for (const char* n : {"FichierAddFich", "FichierAddDoss", "FichierTraiter"}) e[n] = idle;
  e["FichierStop"] = !idle && in.traitEnCours && !in.drapDiagBox;
  for (const char* n : {"FichierCopiSelElts", "FichierEffSelElts", "FichierAliasSelElts", "FichierS_LinkSelElts",
                        "FichierInvVisSelElts", "FichierCopiFile", "FichierCopiDoss", "FichierEffFich",
                        "FichierEffDoss", "FichierAliasFich", "FichierAliasDoss", "FichierS_LinkFich",
                        "FichierS_LinkDoss", "FichierVisiblFile", "FichierVisiblDoss", "ApplePrefs"})
    e[n] = idle;
  const bool w = fenetreUtilisable(in);
  e["WinTteFenPplan"] = w;
  e["WinProgMenu"] = w;
  e["WinClDossMenu"] = w && (idle || in.clOuvert);
  e["WinAlDossMenu"] = w && (idle || in.alOuvert);
  e["WinBtmodMenu"] = w && (idle || in.bmOuvert);
  for (const char* n : {"AideAide", "AppleApropos", "AppleDon", "AppleVMaJ"}) e[n] = idle;
  return e;
}
