/*
 * Turns the busy flags into enabled states for the command entries: fenetreUtilisable decides the
 * Window menu as a whole, and calcul sets one flag per entry from it and from drapMenu.
 */
#include "app/MenuState.h"

bool MenuState::fenetreUtilisable(const MenuInputs& in) {
  bool outilOccupe = false;
  for (const MenuOutil& o : in.outils) outilOccupe = outilOccupe || (o.ouvert && o.enCours);
  // A tool that runs while closed does not count. An open common dialog disables the Window menu
  // whatever else is true.
  return (in.drapMenu || in.traitEnCours || outilOccupe) && !in.drapDiagBox;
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
  // For example, while busy with an open tool's run, that tool's entry is enabled and closed
  // tools' entries are not; when idle, all of them are.
  for (const MenuOutil& o : in.outils) e[o.entree] = w && (idle || o.ouvert);
  for (const char* n : {"AideAide", "AppleApropos", "AppleDon", "AppleVMaJ"}) e[n] = idle;
  return e;
}
