#pragma once
// Repair of texts whose bytes are not valid in their encoding.

#include <QByteArray>
#include <QString>
#include <QStringConverter>

namespace Fncts {

// Whether the bytes form valid text in the encoding (UTF-8: well-formed, no
// overlong forms, no surrogates, nothing above U+10FFFF; Latin-1: always).
bool EncodageValide(const QByteArray& bytes,
                    QStringConverter::Encoding encoding = QStringConverter::Utf8);

// The bytes with every byte that is not part of a valid character removed;
// valid characters, multi-byte ones included, come out unchanged and in order.
// Empty gives empty. Should the result still fail the validity test, three
// beeps are given and the result is empty.
QByteArray NettoiBadEncod(const QByteArray& bytes,
                          QStringConverter::Encoding encoding = QStringConverter::Utf8);

// What every reader of our own files and of the update answer does: decode
// as DefAppEncod (UTF-8), repairing the bytes first when they are not valid.
QString DecodeTexteApp(const QByteArray& bytes);

}  // namespace Fncts
