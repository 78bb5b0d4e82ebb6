// The program's own sounds, pictures and desktop entry.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QtEndian>
#include <QtTest>

#include "resources/Resources.h"

namespace {

// What lireWav reads from a WAV file: the fields of its "fmt " chunk and the size of its "data"
// chunk; valide is set only when both were found and the data fits in the bytes read.
struct FormatWav {
  bool valide = false;
  quint16 format = 0, canaux = 0, bits = 0;
  quint32 frequence = 0, octetsDonnees = 0;
};

FormatWav lireWav(const QByteArray& b) {
  FormatWav w;
  // 44 bytes is the smallest file holding the 12-byte RIFF header, a "fmt " chunk (8 + 16) and a
  // data chunk header (8).
  if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return w;
  // Chunks start after the RIFF header; each has a 4-byte id, then a 4-byte little-endian size,
  // then its body.
  qsizetype pos = 12;
  bool fmt = false;
  while (pos + 8 <= b.size()) {
    const QByteArray id = b.mid(pos, 4);
    const quint32 taille = qFromLittleEndian<quint32>(b.constData() + pos + 4);
    const char* d = b.constData() + pos + 8;
    // Within the fmt body: format at offset 0, channels at 2, sample rate at 4, bits per sample at
    // 14.
    if (id == "fmt " && taille >= 16) {
      w.format = qFromLittleEndian<quint16>(d);
      w.canaux = qFromLittleEndian<quint16>(d + 2);
      w.frequence = qFromLittleEndian<quint32>(d + 4);
      w.bits = qFromLittleEndian<quint16>(d + 14);
      fmt = true;
    } else if (id == "data") {
      w.octetsDonnees = taille;
      // The fmt chunk must come before the data chunk, and the declared data size must fit in the
      // file.
      w.valide = fmt && pos + 8 + qsizetype(taille) <= b.size();
      // Stops at the first data chunk; nothing after it is read.
      return w;
    }
    // Skips the body plus one pad byte when its size is odd. A file with no data chunk ends the
    // loop with valide still false.
    pos += 8 + taille + (taille & 1);
  }
  return w;
}

}  // namespace

class TstResources : public QObject {
  Q_OBJECT
 private slots:
  void sons_data() {
    QTest::addColumn<QString>("nom");
    for (const char* n : {"Bip.wav", "Bop.wav", "Whit.wav", "Zoum.wav"}) QTest::newRow(n) << QString(n);
  }
  void sons() {
    QFETCH(QString, nom);
    const QString chemin = Resources::resourcePath(nom);
    QVERIFY2(!chemin.isEmpty(), qPrintable(nom));
    QVERIFY(QFileInfo(chemin).isAbsolute());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const FormatWav w = lireWav(f.readAll());
    QVERIFY(w.valide);
    QCOMPARE(w.format, quint16(1));  // plain PCM, which every audio back end plays
    QCOMPARE(w.canaux, quint16(1));
    QCOMPARE(w.bits, quint16(16));
    QCOMPARE(w.frequence, quint32(44100));
    // Mono 16-bit means 2 bytes per sample: 44100 data bytes at 44100 Hz give 0.5 s.
    const double secondes = w.octetsDonnees / 2.0 / w.frequence;
    QVERIFY2(secondes > 0.03 && secondes < 1.0, qPrintable(QString::number(secondes)));
  }

  void sonsDistincts() {
    QSet<QByteArray> contenus;
    for (const char* n : {"Bip.wav", "Bop.wav", "Whit.wav", "Zoum.wav"}) {
      QFile f(Resources::resourcePath(n));
      QVERIFY(f.open(QIODevice::ReadOnly));
      contenus.insert(f.readAll());
    }
    // Four different contents: no two sound names lead to the same data.
    QCOMPARE(contenus.size(), 4);
  }

  void images_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("hauteur");
    QTest::newRow("icon") << "IconApp_128.png" << 128 << 128;
    QTest::newRow("icon @2x") << "IconApp_128@2x.png" << 256 << 256;
    QTest::newRow("icon @3x") << "IconApp_128@3x.png" << 384 << 384;
    // A width of -1 skips the width check; only the logo height is fixed.
    QTest::newRow("logo light") << "Logo_Light.png" << -1 << 144;
    QTest::newRow("logo dark") << "Logo_Dark.png" << -1 << 144;
  }
  void images() {
    QFETCH(QString, nom);
    QFETCH(int, largeur);
    QFETCH(int, hauteur);
    const QImage img(Resources::resourcePath(nom));
    QVERIFY2(!img.isNull(), qPrintable(nom));
    QVERIFY(img.hasAlphaChannel());
    if (largeur > 0) QCOMPARE(img.width(), largeur);
    QCOMPARE(img.height(), hauteur);
    // Transparent corners, drawn content in the middle.
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    // The point at half the height on both axes is the middle of a square of side equal to the
    // height at the left edge; for the square icons that is the centre of the image.
    QCOMPARE(qAlpha(img.pixel(img.height() / 2, img.height() / 2)), 255);
  }

  void logosClairEtSombre() {
    const QImage clair = Resources::logo(false).toImage();
    const QImage sombre = Resources::logo(true).toImage();
    QVERIFY(!clair.isNull() && !sombre.isNull());
    QCOMPARE(clair.size(), sombre.size());
    QVERIFY(clair != sombre);
    // The lettering is dark on the light variant and light on the dark one.
    auto clarteMoyenneTexte = [](const QImage& img) {
      double somme = 0;
      int n = 0;
      // Columns start at the height, skipping that left square, so only the part to its right is
      // measured; only fully opaque pixels count, and -1 comes back when there are none.
      for (int y = 0; y < img.height(); ++y)
        for (int x = img.height(); x < img.width(); ++x)
          if (qAlpha(img.pixel(x, y)) == 255) somme += qGray(img.pixel(x, y)), ++n;
      return n ? somme / n : -1.0;
    };
    QVERIFY(clarteMoyenneTexte(clair) < 100);
    QVERIFY(clarteMoyenneTexte(sombre) > 150);
  }

  void chargementUniqueEtEchecs() {
    const QPixmap& a = Resources::picture("IconApp_128.png");
    const QPixmap& b = Resources::picture("IconApp_128.png");
    QVERIFY(!a.isNull());
    // The second call hands back the same stored pixmap, not a new load.
    QCOMPARE(&a, &b);
    QCOMPARE(a.cacheKey(), b.cacheKey());
    // An unknown name gives a null pixmap and an empty path, with no failure.
    QVERIFY(Resources::picture("Absent.png").isNull());
    QVERIFY(Resources::resourcePath("Absent.wav").isEmpty());
    // Only plain names: no way out of the resources folder.
    for (const char* n : {"", ".", "..", "../CMakeLists.txt", "/etc/passwd", "sub/Bip.wav", "..\\Bip.wav"})
      QVERIFY2(Resources::resourcePath(n).isEmpty(), n);
    const QIcon& icone = Resources::iconApp();
    QVERIFY(!icone.isNull());
    const QList<QSize> tailles = icone.availableSizes();
    // The application icon carries the three sizes of the IconApp_128 files.
    QVERIFY(tailles.contains(QSize(128, 128)) && tailles.contains(QSize(256, 256)) && tailles.contains(QSize(384, 384)));
  }

  void entreeDeBureau() {
    QFile f(QStringLiteral(BM_RESOURCES_DIR "/brindlemorrow.desktop"));
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> cles;
    const QStringList lignes = QString::fromUtf8(f.readAll()).split('\n');
    QCOMPARE(lignes.value(0), QString("[Desktop Entry]"));
    for (const QString& l : lignes) {
      const qsizetype egal = l.indexOf('=');
      // Keeps key=value lines; comments, lines without '=' and lines starting with '=' are
      // skipped, and a key repeated later replaces the earlier value.
      if (egal > 0 && !l.startsWith('#')) cles.insert(l.left(egal), l.mid(egal + 1));
    }
    QCOMPARE(cles.value("Type"), QString("Application"));
    QCOMPARE(cles.value("Name"), QString("Brindlemorrow"));
    QCOMPARE(cles.value("Icon"), QString("brindlemorrow"));
    // Several files and folders at once, as local paths.
    QCOMPARE(cles.value("Exec"), QString("brindlemorrow %F"));
    // No type listed: a listed type makes it that type's default opener
    // wherever nothing else is named (the installation check asks gio).
    QVERIFY(!cles.contains("MimeType"));
    QVERIFY(cles.value("NoDisplay") != "true");
    // The categories list is closed by a semicolon.
    QVERIFY(cles.value("Categories").endsWith(';'));
  }
};

QTEST_MAIN(TstResources)
#include "tst_resources.moc"
