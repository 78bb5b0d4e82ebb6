#pragma once
// The menus and entries of the menu bar, in order: names, kinds, captions
// (localised text name with its French default, or a literal), shortcuts.
#include <QList>
#include <QString>

namespace MenuEntries {

enum class Kind { Command, Separator, AppCommand, PrefsCommand, QuitCommand, EditCommand };

struct Menu {
  const char* name;
  const char* textKey;
  const char* defaultCaption;
};

struct Entry {
  const char* menu;            // name of the menu holding it
  const char* name;            // entry name = objectName of its action
  Kind kind;
  const char* textKey;         // localised text name; nullptr for a literal
  const char* caption;         // French default (with its leading mark) or the literal
  const char* shortcut;        // portable key sequence text; "" for none
  bool autoEnabled;            // enabled by the platform, never by the menu state

  bool isSeparator() const { return kind == Kind::Separator; }
  // An entry whose enabled state the program sets (one of the 29 commands).
  bool isCommand() const { return !autoEnabled; }
};

const QList<Menu>& menus();     // File, Edit, Window, Help
const QList<Entry>& entries();  // the 45 entries, menu by menu
const Entry* find(const QString& name);

}  // namespace MenuEntries
