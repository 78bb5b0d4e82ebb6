#pragma once
// One row of the extension table as the editor's list shows it: extension
// with its leading ".", type code, creator code. Cells hold whatever the user
// typed; nothing here checks them.

#include <QString>

struct LigneExt {
  QString ext;
  QString type;
  QString creat;

  friend bool operator==(const LigneExt&, const LigneExt&) = default;
};
