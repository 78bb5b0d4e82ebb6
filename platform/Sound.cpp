#include "platform/Sound.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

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

Sound::Sound(const QString& name) : name_(name) {}
Sound::~Sound() = default;

void Sound::load() {
  if (effect_) return;
  effect_ = new QSoundEffect(this);
  connect(effect_, &QSoundEffect::playingChanged, this, &Sound::playingChanged);
  const QString file = filePath(name_);
  if (!file.isEmpty()) effect_->setSource(QUrl::fromLocalFile(file));
}

bool Sound::isPlaying() const { return effect_ && effect_->isPlaying(); }

bool Sound::play() {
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

Sound* Sound::clone() {
  auto* copy = new Sound(name_);
  copy->setParent(this);
  return copy;
}

}  // namespace platform
