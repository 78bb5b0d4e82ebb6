#pragma once
// Naming, finding and testing file-system items. An item is its native
// absolute path ("/"-separated); an empty text stands for nothing.
// The display path is the native path itself, a folder's ending with "/" when
// asked; the root "/" is the only volume. Links are taken without being
// followed (lstat semantics) unless a routine says it resolves them.

#include <QString>

namespace Fncts {

// Item -> display path. A folder (a real directory, not a link to one) gets a
// trailing "/" when slashIfFolder is True. Nothing gives an empty text.
QString AbsPath_f(const QString& item, bool slashIfFolder);

// Display path -> item, the inverse of AbsPath_f: one trailing "/" is dropped;
// every folder on the way must exist; the last name need not (the result is
// then an item that does not exist). followAlias resolves a link at the last
// name. Nothing for an empty or relative text, an empty, "." or ".." name, or
// a missing folder on the way.
QString GetFitemAbsPath(const QString& displayPath, bool followAlias);

// A fresh item for the same name; with resolve True a link gives its target,
// and nothing when the target is missing or loops.
QString GetItemMoT_f(const QString& item, bool resolve);

// Set and existing (a broken link exists); with checkAlias True a link must
// also lead to an existing item.
bool PasNil_Existe_Alias(const QString& item, bool checkAlias);

// Extension of an item's name: "." and the last "."-separated field; empty
// without a dot or for a name such as ".profile". "name." gives ".".
QString Extension_f(const QString& item);
QString ExtensionNom(const QString& name);

// A folder whose contents may be listed (links to folders included).
bool DossPasPack_f(const QString& item);
bool IsPackage_f(const QString& item);  // always False here

// Hooks for other name forms: they return their text unchanged.
QString Naff(const QString& name, bool a, bool b);
QString NrmStgEnc(const QString& text, quint32 form);

// Small helpers on native paths.
QString NomItem(const QString& item);     // last name ("" for "/")
QString ParentPath(const QString& item);  // parent folder, empty for "/" or nothing
bool ExisteLstat(const QString& item);    // exists, links not followed
bool EstLien(const QString& item);        // a symbolic link (broken or not)
bool EstDossierReel(const QString& item); // a directory, not a link to one

}  // namespace Fncts
