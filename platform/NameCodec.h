#pragma once
// File names are bytes on Linux. QFile::encodeName/decodeName turn bytes that
// are not valid UTF-8 into U+FFFD, losing the name. These two keep every name:
// an invalid byte b becomes the lone surrogate U+DC00+b and comes back as b.
// Every function of platform/ takes and gives paths in this form.

#include <QByteArray>
#include <QString>

namespace platform {
QString decodeName(const QByteArray& bytes);
QByteArray encodeName(const QString& name);
// True when the name holds bytes that are not UTF-8 (escaped as above): Qt's
// own file dialogs and listings leave such names out.
bool holdsRawBytes(const QString& name);
}  // namespace platform
