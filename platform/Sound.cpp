#include "platform/Sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

#include "platform/RegularFile.h"
#include "platform/Seams.h"
#include "resources/Resources.h"

namespace platform {

namespace {
int& volumeStore() {
  static int volume = 100;
  return volume;
}
const QStringList& knownNames() {
  static const QStringList names{"Bip", "Bop", "Whit", "Zoum"};
  return names;
}

// Milliseconds of PCM data in a RIFF WAVE file: the "data" chunk's size over
// the byte rate of its "fmt " chunk; 0 when the file is not such a file.
int wavDurationMs(const QByteArray& f) {
  if (f.size() < 12 || !f.startsWith("RIFF") || f.mid(8, 4) != "WAVE") return 0;
  quint32 byteRate = 0;
  for (qsizetype at = 12; at + 8 <= f.size();) {
    const QByteArray id = f.mid(at, 4);
    const quint32 size = qFromLittleEndian<quint32>(f.constData() + at + 4);
    if (id == "fmt " && size >= 12 && at + 20 <= f.size())
      byteRate = qFromLittleEndian<quint32>(f.constData() + at + 16);
    if (id == "data") return byteRate ? int(qint64(size) * 1000 / byteRate) : 0;
    at += 8 + qsizetype(size) + (size & 1);
  }
  return 0;
}
}  // namespace

Sound* Sound::named(const QString& name) {
  if (!knownNames().contains(name)) return nullptr;
  // Owned by the application object: they end with it, and with them what
  // waits on them (copies, timers).
  static QHash<QString, QPointer<Sound>> sounds;
  QPointer<Sound>& s = sounds[name];
  if (!s) {
    s = new Sound(name);
    s->setParent(QCoreApplication::instance());
  }
  return s;
}

void Sound::setCommonVolume(int volume) { volumeStore() = qBound(0, volume, 100); }
int Sound::commonVolume() { return volumeStore(); }

QString Sound::filePath(const QString& name) { return Resources::resourcePath(name + ".wav"); }

bool Sound::outputAvailable() {
  if (auto* sink = Seams::soundSink()) return !sink->sansSortie;
  // Asked each time: a device may come or go while the program runs.
  return !QMediaDevices::defaultAudioOutput().isNull();
}

Sound::Sound(const QString& name) : name_(name) {}
Sound::~Sound() = default;

void Sound::load() {
  if (effect_) return;
  effect_ = new QSoundEffect(this);
  connect(effect_, &QSoundEffect::playingChanged, this, &Sound::playingChanged);
  // A sound that fails to load never reports its end by itself.
  connect(effect_, &QSoundEffect::statusChanged, this, [this] {
    if (effect_->status() == QSoundEffect::Error) emit playingChanged();
  });
  const QString file = filePath(name_);
  if (!file.isEmpty()) effect_->setSource(QUrl::fromLocalFile(file));
}

bool Sound::isPlaying() const {
  return effect_ && effect_->isPlaying() && effect_->status() != QSoundEffect::Error;
}

bool Sound::play() {
  // Without an output the effect would report that it plays, and never end.
  if (!outputAvailable()) return false;
  if (auto* sink = Seams::soundSink()) {
    sink->sounds.append(name_);
    sink->volumes.append(commonVolume());
    return true;
  }
  load();
  if (effect_->source().isEmpty() || effect_->status() == QSoundEffect::Error) return false;
  effect_->setVolume(commonVolume() / 100.0);
  effect_->play();
  return true;
}

int Sound::durationMs() const {
  if (durationMs_ < 0) {
    const QString file = filePath(name_);
    const platform::RegularFileRead r = file.isEmpty() ? platform::RegularFileRead{}
                                                       : platform::readRegularFile(file, 16 * 1024 * 1024);
    durationMs_ = r.status == platform::RegularFileRead::Status::Read ? wavDurationMs(r.bytes) : 0;
  }
  return durationMs_;
}

Sound* Sound::clone() {
  auto* copy = new Sound(name_);
  copy->setParent(this);
  return copy;
}

}  // namespace platform
