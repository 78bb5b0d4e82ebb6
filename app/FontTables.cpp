#include "app/FontTables.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

#include "util/DevMessage.h"
#include "util/EncodingRepair.h"
#include "util/FnctsFlags.h"
#include "util/FontList.h"
#include "util/ItemPaths.h"
#include "util/SafeFileWriter.h"

namespace Fncts {
namespace {

QString& tpListText() {
  static QString text;
  return text;
}

QString cheminCache() {
  if (DossierPref.isEmpty()) return QString();
  const QString child = QDir(DossierPref).filePath(QLatin1String(kNomCacheFonts));
  const QString resolved = GetItemMoT_f(child, true);
  return resolved.isEmpty() ? child : resolved;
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
      QFile f(cheminCache());
      if (!cheminCache().isEmpty() && f.exists() && f.open(QIODevice::ReadOnly)) {
        text = DecodeTexteApp(f.readAll());
        read = f.error() == QFileDevice::NoError;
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
      const ResultatEcriture ecrit = EcrireFichierSur(path, text.toUtf8());
      if (!ecrit.ok) qWarning("Font list not saved: %s", qPrintable(ecrit.erreur));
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
