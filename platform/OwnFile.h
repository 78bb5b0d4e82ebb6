#pragma once
// Saving one of the program's own files (preferences, font list) only where
// it is, whole or not at all (and reading it from there):
//  - nothing at the name: a new regular file takes it, never in place of an
//    item that appeared meanwhile;
//  - a regular file of the running user: a new file, written whole beside
//    it, takes its place in one step and keeps its mode;
//  - a symbolic link of the running user that leads, through links of the
//    running user only, to a regular file of the running user: that file is
//    replaced so in its own folder, and the links stay (users keep such files
//    in a folder of their own);
//  - anything else (a folder, a pipe, a device, a socket, another user's file
//    or link, a link that leads nowhere or loops): refused, left as it is.
// Each item is held (O_PATH, not followed) in its folder held open, a link's
// target is read from the link held, and the file found is replaced only
// while it is still the one looked at. The folders are entered, never listed,
// so a folder that may be entered and written but not listed serves as well.

#include <QByteArray>
#include <QString>

#include "platform/RegularFile.h"

namespace platform {

// Writes `content` as the whole new file at `path`. The folder must exist.
// 0 when done, else the reason as a system error number: EISDIR a folder,
// EINVAL no regular file, EPERM another user's item, ENOENT a link that leads
// nowhere (or no such folder), ELOOP too many links, ESTALE the file changed
// meanwhile, or the refused step's (ENOSPC, EFBIG, EACCES...). `*left`
// (when given) gets the paths of the items left under names the user did not
// give: by the rewrite (rewriteRegularFileAt), and by killed saves, which
// could not be proven the program's own (Leftovers.h); on success too.
int saveOwnFile(const QString& path, const QByteArray& content, QStringList* left = nullptr);

// Reads the file at `path` as saveOwnFile would find it: the running user's
// regular file, reached through the user's own links only, opened without
// blocking and never through a link, and read only while it is the file
// looked at. ENOENT when nothing is at `path` (or a link leads nowhere), else
// the reasons of saveOwnFile and of readRegularFileAt; ESTALE when another
// file came in its place meanwhile.
RegularFileRead readOwnFile(const QString& path, qint64 maxBytes, RegularFileHead head = RegularFileHead::Drop);

}  // namespace platform
