/*
 * Gives the list's message, alert, button and column-heading texts as inline functions. Each call
 * builds a new QString or QStringList from a literal, so nothing is cached or shared between
 * callers and the functions can be called in any order, from any thread. The French texts shown
 * are the defaults.
 */
#pragma once
// Texts of the list's messages and menus (their French defaults).

#include <QString>
#include <QStringList>

namespace FileListTextes {
inline QString Txt_CertainsFichEnDouble() {
  return QStringLiteral("Certains fichiers n'ont pas été traités car leur nom existait déjà.");
}
inline QString Txt_CertainsFichAliasVide() {
  return QStringLiteral(
      "Certains fichiers n'ont pas été traités car ils étaient des alias pointant dans le vide.");
}
// One message covers several causes (locked, permission, no matching extension, rename failed), so
// it cannot say which one stopped a given file.
inline QString Txt_CertainsFichPasTraites() {
  return QStringLiteral(
      "Certains fichiers n'ont pas été traités car soit ils étaient verrouillés, soit il y a eu un "
      "problème d'autorisation, soit il n'y avait pas d'extension correspondante, soit ils n’ont pas "
      "pu être renommés.");
}
inline QString Txt_TipsErrChqElt() {
  return QStringLiteral("(Maintenir ⌘ enfoncée pour avoir une alerte à chaque élément).");
}
inline QString Txt_AlertAliasVide() { return QStringLiteral("Alias pointant dans le vide :"); }
inline QString Txt_AlertFichEnDouble() { return QStringLiteral("Fichier dont nom existait déjà :"); }
inline QString Txt_CertainsDropPasTraites() {
  return QStringLiteral("Certains fichiers n'ont pas été traités car non conformes.");
}
inline QString Txt_SelectFichier() { return QStringLiteral("Sélectionner un fichier :"); }
inline QString Txt_SelectDossier() { return QStringLiteral("Sélectionner un dossier :"); }
inline QString Btn_Ok() { return QStringLiteral("Ok"); }
inline QString Btn_Reset0() { return QStringLiteral("Sur demande uniquement"); }
inline QString Btn_Reset2() { return QStringLiteral("Après traitement"); }
// Ten headings, one per column in column order; the last three are bare digits.
inline QStringList ListBoxFichTitre() {
  return {"No", "Chemin", "Verr", "Nouveau Nom", "Ext", "Modifié", "•", "7", "8", "9"};
}
}  // namespace FileListTextes
