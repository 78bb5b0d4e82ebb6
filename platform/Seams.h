#pragma once
// Test seams. Each one is absent in normal runs; a test installs it to script
// an answer or to observe what would have happened. The consumers (dialogs,
// key state, clock, sounds, URL opener, shell runner) ask here first.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <Qt>
#include <functional>
#include <optional>

namespace Seams {

// --- Message dialog -------------------------------------------------------
// The next answer is the caption of the button to press, exactly as shown;
// an empty caption stands for a person's Escape (the cancel button where the
// box has one); pushMessageTitleBarClose() for a person's close in the title
// bar (no button, whatever the box's buttons); pushMessageUnanswered() for a
// box the program's quit closed, nobody answering.
struct ShownMessage {
  QString message;
  QString explanation;
  QStringList buttons;
  int icon = 0;
  // The whole text, where the box shows only its first lines
  // (util/TexteBoite.h); empty when it shows all.
  QString details;
};
struct ScriptedMessageAnswer {
  enum class How { Button, Escape, TitleBar, Nobody };
  How how = How::Nobody;
  QString caption;  // the button's, for How::Button
};
void pushMessageAnswer(const QString& buttonCaption);
void pushMessageTitleBarClose();
void pushMessageUnanswered();
bool hasMessageAnswer();
ScriptedMessageAnswer takeMessageAnswer();
QList<ShownMessage>& shownMessages();

// --- File and folder dialogs ----------------------------------------------
// The next answer is a native path, or nullopt for a cancelled dialog.
struct ShownFileDialog {
  QString kind;  // "open", "save", "folder"
  QString title;
  QString startFolder;
  QString suggestedName;
};
void pushFileAnswer(const std::optional<QString>& path);
bool hasFileAnswer();
std::optional<QString> takeFileAnswer();
QList<ShownFileDialog>& shownFileDialogs();

// --- Key state (Alt, Control, Shift) ---------------------------------------
void setKeyState(std::optional<Qt::KeyboardModifiers> keys);
std::optional<Qt::KeyboardModifiers> keyState();

// --- Tick clock (1/60 s) ---------------------------------------------------
void setTickSource(std::function<qint64()> source);
const std::function<qint64()>& tickSource();

// --- Beep and sound sink ----------------------------------------------------
// When installed, nothing sounds: beeps and sounds are counted here instead.
struct SoundSink {
  int beeps = 0;
  QStringList sounds;  // names played ("Bip", "Bop", "Whit", "Zoum")
  QList<int> volumes;  // volume of each sound played
  // No audio output, as on a machine without a sound device: sounds cannot
  // start (nothing is recorded), beeps are still counted.
  bool sansSortie = false;
};
void installSoundSink();
void removeSoundSink();
SoundSink* soundSink();

// --- URL opener --------------------------------------------------------------
// When installed, URLs are recorded here instead of being opened.
void installUrlRecorder();
void removeUrlRecorder();
QList<QUrl>* openedUrls();

// --- Shell runner ------------------------------------------------------------
struct ShellResult {
  int exitCode = 0;
  QString output;
};
using ShellRunner = std::function<ShellResult(const QString& program, const QStringList& args)>;
void setShellRunner(ShellRunner runner);
const ShellRunner& shellRunner();

// --- Account databases -------------------------------------------------------
// The users (name and uid) and groups (name and gid) of the system, and the
// uid range of regular login accounts. Names are in the form of NameCodec (a
// name that is not UTF-8 keeps its bytes). When a source is installed, it is
// asked instead.
struct SystemAccounts {
  struct User {
    QString name;
    qint64 uid = 0;
  };
  struct Group {
    QString name;
    qint64 gid = 0;
  };
  QList<User> users;
  QList<Group> groups;
  qint64 uidMin = 1000;
  qint64 uidMax = 60000;
};
using AccountSource = std::function<SystemAccounts()>;
void setAccountSource(AccountSource source);
const AccountSource& accountSource();

// --- File reads and rewrites --------------------------------------------------
// Called on the reading thread after each chunk of a checksum read, with the
// bytes read so far: a test changes the file there.
using ReadHook = std::function<void(qint64 bytesRead)>;
void setChecksumReadHook(ReadHook hook);
const ReadHook& checksumReadHook();
// Called just before a change takes effect on an item that was looked at
// first (a rewritten file taking the old one's place, a lock bit changed, a
// date set, a row of the list renamed), with the item's name or path: a test
// swaps the item there.
using FinalStepHook = std::function<void(const QByteArray& item)>;
void setFinalStepHook(FinalStepHook hook);
const FinalStepHook& finalStepHook();

// Removes every seam (tests call it in cleanup()).
void resetAll();

}  // namespace Seams
