#include "app/FontTables.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

#include "platform/OwnFile.h"
#include "texts/Localisation.h"
#include "util/DevMessage.h"
#include "util/EncodingRepair.h"
#include "util/FnctsFlags.h"
#include "util/FontList.h"
#include "util/LaisseSous.h"
#include "util/SafeFileWriter.h"
#include "util/SortieProgramme.h"

namespace Fncts {
namespace {

QString& tpListText() {
  static QString text;
  return text;
}

// Beyond this the file is no font list of ours: not read.
constexpr qint64 kTailleMaxCache = 4 * 1024 * 1024;

// The name itself, never what a link there leads to: the writer decides
// whether a link may be written through.
QString cheminCache() {
  if (DossierPref.isEmpty()) return QString();
  return QDir(DossierPref).filePath(QLatin1String(kNomCacheFonts));
}

QFont fontMesure(const QString& name) {
  QFont f = name == QLatin1String("System") ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                            : QFont(name);
  f.setPointSizeF(16);
  return f;
}

}  // namespace

qint16 CreerTabFonts(const QString& name, qint16 mode) {
  switch (mode) {
    case 0: {
      TabFontTailles = TaillesFonts();
      TabFontHauts = HautsFonts();
      QString text;
      bool read = false;
      // Read as it is saved: only a regular file, through a link only to the
      // user's own file; a pipe or a device there never blocks the start-up.
      if (!cheminCache().isEmpty()) {
        const platform::RegularFileRead lu = platform::readOwnFile(cheminCache(), kTailleMaxCache);
        read = lu.status == platform::RegularFileRead::Status::Read;
        if (read) text = DecodeTexteApp(lu.bytes);
      }
      // Kept as read, so that a file not in its canonical form (other line
      // ends, TABs, dropped lines, System entry moved) is rewritten at quit.
      if (read) tpListText() = text;
      TabFontNoms = ListeFontsDepuisTexte(read ? NormaliserTexteCacheFonts(text) : QString());
      return IndexFont(TabFontNoms, name, false);
    }
    case 1: {
      const QString path = cheminCache();
      const QString text = TexteCacheFonts(TabFontNoms);
      if (path.isEmpty() || text == tpListText()) return 0;
      // The quit goes on all the same: only its line says so.
      const ResultatEcriture ecrit = EcrireFichierSur(path, text.toUtf8());
      if (!ecrit.ok) SortieProgramme::direNonEnregistre(SortieProgramme::FichierPropre::Polices, path, ecrit.erreur);
      // Said where its failure is: an old list the save could not take away.
      LaisseSous::dire(ecrit.laisseSous);
      return 0;
    }
    case 2: {
      QImage surface(600, 60, QImage::Format_ARGB32);
      TabFontNoms = ConstruireListeFonts(QFontDatabase::families(), [&](const QString& font) {
        const QFontMetricsF fm(fontMesure(font), &surface);
        return ClasserFont([&](const QString& t) { return fm.horizontalAdvance(t); });
      });
      return IndexFont(TabFontNoms, name, true);
    }
    default:
      MsgBoxDev(QStringLiteral("Error ! Please contact the authors, Fncts - CreerTabFonts. CetInd = ") +
                QString::number(mode));
      return 0;
  }
}

}  // namespace Fncts
