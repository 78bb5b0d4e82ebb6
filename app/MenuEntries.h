#pragma once
// The menus and entries of the menu bar, in order: names, kinds, captions
// (a localised text's accessor, or a literal), shortcuts.
#include <QList>
#include <QString>

namespace MenuEntries {

enum class Kind { Command, Separator, AppCommand, PrefsCommand, QuitCommand, EditCommand };

// A localised text's accessor (Localisation::Menu_Fichier and the like).
using Texte = QString (*)(const QString& langue);

struct Menu {
  const char* name;
  Texte texte;
};

struct Entry {
  const char* menu;            // name of the menu holding it
  const char* name;            // entry name = objectName of its action
  Kind kind;
  Texte texte;                 // the caption's localised text; nullptr for a literal
  const char* literal;         // the caption when it is not localised
  const char* shortcut;        // portable key sequence text; "" for none
  bool autoEnabled;            // enabled by the platform, never by the menu state

  bool isSeparator() const { return kind == Kind::Separator; }
  // An entry whose enabled state the program sets (a command).
  bool isCommand() const { return !autoEnabled; }
  QString caption() const { return texte ? texte(QString()) : QString::fromUtf8(literal); }
};

// The Window menu: its tool windows' entries come with their registration.
inline constexpr const char* MenuFenetre = "Menu_WindowMenu";

const QList<Menu>& menus();     // File, Edit, Window, Help
const QList<Entry>& entries();  // the 42 fixed entries, menu by menu
const Entry* find(const QString& name);

}  // namespace MenuEntries
