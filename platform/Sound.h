#pragma once
// The four sounds of the program ("Bip", "Bop", "Whit", "Zoum"), the WAV files
// of the resources folder, each loaded on its first use. Without an audio
// device, or without its file, a sound is silence, never an error. The sound
// sink seam, when installed, records what would sound instead.

#include <QObject>
#include <QString>

class QSoundEffect;

namespace platform {

// Interface thread only.
class Sound : public QObject {
  Q_OBJECT
 public:
  // The shared sound of that name (nullptr for an unknown name), a child of
  // the application object.
  static Sound* named(const QString& name);
  // Common volume, 0 to 100, of every sound, the copies included.
  static void setCommonVolume(int volume);
  static int commonVolume();
  // The file a sound is loaded from ("" when it is missing: silence).
  static QString filePath(const QString& name);

  QString name() const { return name_; }
  bool isPlaying() const;
  // Starts the sound; false when it cannot start (nothing is reported).
  bool play();
  // A copy that can sound over this one while it plays (a child of this one).
  Sound* clone();

  ~Sound() override;

 signals:
  void playingChanged();

 private:
  explicit Sound(const QString& name);
  void load();
  QString name_;
  QSoundEffect* effect_ = nullptr;
};

}  // namespace platform
