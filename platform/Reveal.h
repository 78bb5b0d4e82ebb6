#pragma once
// Shows an item, selected, in the file manager: D-Bus
// org.freedesktop.FileManager1.ShowItems; when no file manager answers, the
// item's parent folder is opened with the desktop's default handler (a folder
// without a parent, the root, is opened itself). No shell.

#include <QString>

namespace platform {
// True when a file manager took the request or the folder was handed to the
// default handler.
bool revealInFileManager(const QString& path);
}
