#pragma once
// A user's own items whose names look like the program's, made as a person
// makes them: "bm" initials, a date, a word (a hidden folder of photos
// ".bm-copy-2019-juin", a note ".bm-ecrit-1-a", an empty folder made under a
// umask of 077, an empty file), text of their own before a piece of ours
// ("Photos.bm-prise-<number>-ete", a `cp -p` backup
// "rapport.odt.bm-ancien-2023-v2" with the bytes, mode and times of
// "rapport.odt"), and an earlier version's looser shape. The numbers are a
// process's that ran and ended here. Only the exact shape the program makes
// is its own: these are the user's, whatever their size, bytes or number,
// never removed, never said.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>

#include "tests/support/NomsDuProgramme.h"

namespace SosiesDuProgramme {

// 1 MB of a photo's worth of bytes.
inline QByteArray photo(quint32 graine) {
  QByteArray p(1 << 20, Qt::Uninitialized);
  QRandomGenerator(graine).fillRange(reinterpret_cast<quint32*>(p.data()), p.size() / 4);
  return p;
}

// What the user's folder holds, as TestSupport::treeState reads it (a
// folder: "<dir>"), relative to it.
inline QMap<QByteArray, QByteArray> attendus() {
  static const QMap<QByteArray, QByteArray> m = [] {
    const QByteArray pid = TestSupport::pidFini();
    QByteArray note;
    while (note.size() < 1900) note += "Acheter du pain, rappeler Josiane, rendre les cles. ";
    note.truncate(1900);
    const QByteArray rapport = "PK\x03\x04 le rapport du trimestre " + QByteArray(3000, 'r');
    return QMap<QByteArray, QByteArray>{
        {".bm-copy-2019-juin", "<dir>"},
        {".bm-copy-2019-juin/plage.jpg", photo(2019)},
        {".bm-copy-2019-juin/soiree", "<dir>"},
        {".bm-copy-2019-juin/soiree/feu.jpg", photo(2020)},
        {".bm-copy-1-a", "a"},
        {".bm-ecrit-2019-juin", photo(2021)},
        {".bm-ecrit-1-a", "une ligne"},
        {".bm-essai-2019-juin", "<dir>"},
        {".bm-essai-20240101-backup", ""},
        {".bm-prise-2019-juin", ""},
        {".bm-retrait-" + pid + "-k3", "la seule copie"},
        {"Photos.bm-prise-" + pid + "-ete", photo(2023)},
        {"notes.bm-prise-" + pid + "-juin", note},
        {"rapport.odt", rapport},
        {"rapport.odt.bm-ancien-2023-v2", rapport},
    };
  }();
  return m;
}

// Made in `dossier` (through the mount, where the user works): folders by
// mkdir under a umask of 077, files as an editor writes them, the backup by
// `cp -p`. False when one could not be made.
inline bool creer(const QString& dossier) {
  const QByteArray d = QFile::encodeName(dossier) + '/';
  const mode_t avant = ::umask(077);
  bool ok = true;
  const QMap<QByteArray, QByteArray> m = attendus();
  for (auto it = m.cbegin(); ok && it != m.cend(); ++it) {
    if (it.key() == "rapport.odt.bm-ancien-2023-v2") continue;
    const QByteArray chemin = d + it.key();
    if (it.value() == "<dir>") {
      ok = ::mkdir(chemin.constData(), 0777) == 0;
      continue;
    }
    const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ok = fd >= 0 && ::write(fd, it.value().constData(), size_t(it.value().size())) == it.value().size();
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
  }
  ::umask(avant);
  return ok && QProcess::execute("cp", {"-p", dossier + "/rapport.odt", dossier + "/rapport.odt.bm-ancien-2023-v2"}) == 0;
}

// The items of `etat` (the folder's treeState) that are not as made: empty
// when each is whole.
inline QList<QByteArray> abimes(const QMap<QByteArray, QByteArray>& etat) {
  QList<QByteArray> l;
  const QMap<QByteArray, QByteArray> m = attendus();
  for (auto it = m.cbegin(); it != m.cend(); ++it)
    if (etat.value(it.key(), "<gone>") != it.value()) l << it.key();
  return l;
}

}  // namespace SosiesDuProgramme
