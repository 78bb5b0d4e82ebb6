#pragma once
// A user's own files whose names hold ".bm-prise-<number>-<word>" after text
// of their own, as a user names them ("Photos.bm-prise-2023-ete"): an album
// of 1 MB and a note of 1,900 bytes. The number is a process's that ran and
// ended here. The program makes its claim records under bare names only:
// these are the user's, whatever their size, their bytes or the number.

#include <QByteArray>
#include <QMap>
#include <QRandomGenerator>

#include "tests/support/NomsDuProgramme.h"

// Their names and contents.
inline QMap<QByteArray, QByteArray> fichiersNommesPrise() {
  const QByteArray pid = TestSupport::pidFini();
  QByteArray album(1 << 20, Qt::Uninitialized);
  QRandomGenerator(2023).fillRange(reinterpret_cast<quint32*>(album.data()), album.size() / 4);
  QByteArray note;
  while (note.size() < 1900) note += "Acheter du pain, rappeler Josiane, rendre les cles. ";
  note.truncate(1900);
  return {{"Photos.bm-prise-" + pid + "-ete", album}, {"notes.bm-prise-" + pid + "-juin", note}};
}
