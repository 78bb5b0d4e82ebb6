#pragma once
// The four sounds of the program ("Bip", "Bop", "Whit", "Zoum"), the WAV files
// of the resources folder, each loaded on its first use. Without an audio
// device, or without its file, a sound is silence, never an error: it does not
// start, so nothing waits for its end. The sound sink seam, when installed,
// records what would sound instead.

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

  // Whether a sound can be heard at all: an audio output device exists (the
  // sink seam's answer when it is installed).
  static bool outputAvailable();

  QString name() const { return name_; }
  bool isPlaying() const;
  // Starts the sound; false when it cannot start (no audio output, no file, a
  // file that does not load): nothing is reported.
  bool play();
  // Length of the sound in milliseconds, from its file (0 when unknown).
  int durationMs() const;
  // A copy that can sound over this one while it plays (a child of this one).
  Sound* clone();

  ~Sound() override;

 signals:
  // Started or ended; also when the sound fails while it plays (then it no
  // longer counts as playing).
  void playingChanged();

 private:
  explicit Sound(const QString& name);
  void load();
  QString name_;
  QSoundEffect* effect_ = nullptr;
  mutable int durationMs_ = -1;
};

}  // namespace platform
