/*
 * Keeps every test seam in one State, built on first use. Each setter writes to it and each getter
 * reads from it. Message and file answers are first-in, first-out queues that tests fill and
 * consumers drain. The shown lists collect what was displayed. An empty optional or an empty
 * function means the seam is absent. resetAll puts a fresh State in place of the old one.
 */
#include "platform/Seams.h"

#include <QQueue>

namespace Seams {
namespace {
struct State {
  QQueue<ScriptedMessageAnswer> messageAnswers;
  QList<ShownMessage> messages;
  QQueue<std::optional<QString>> fileAnswers;
  QList<ShownFileDialog> fileDialogs;
  std::optional<Qt::KeyboardModifiers> keys;
  std::function<qint64()> ticks;
  std::optional<SoundSink> sink;
  std::optional<QList<QUrl>> urls;
  ShellRunner shell;
  AccountSource accounts;
  ReadHook checksumRead;
  FinalStepHook finalStep;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void pushMessageAnswer(const QString& buttonCaption) {
  using How = ScriptedMessageAnswer::How;
  // An empty caption becomes Escape with no caption; pushMessageAnswer("OK") enqueues {Button,
  // "OK"}.
  state().messageAnswers.enqueue({buttonCaption.isEmpty() ? How::Escape : How::Button, buttonCaption});
}
void pushMessageTitleBarClose() { state().messageAnswers.enqueue({ScriptedMessageAnswer::How::TitleBar, {}}); }
void pushMessageUnanswered() { state().messageAnswers.enqueue({ScriptedMessageAnswer::How::Nobody, {}}); }
bool hasMessageAnswer() { return !state().messageAnswers.isEmpty(); }
// Callers check hasMessageAnswer first, since a QQueue must not be dequeued when it is empty.
ScriptedMessageAnswer takeMessageAnswer() { return state().messageAnswers.dequeue(); }
QList<ShownMessage>& shownMessages() { return state().messages; }

void pushFileAnswer(const std::optional<QString>& path) { state().fileAnswers.enqueue(path); }
bool hasFileAnswer() { return !state().fileAnswers.isEmpty(); }
std::optional<QString> takeFileAnswer() { return state().fileAnswers.dequeue(); }
QList<ShownFileDialog>& shownFileDialogs() { return state().fileDialogs; }

void setKeyState(std::optional<Qt::KeyboardModifiers> keys) { state().keys = keys; }
std::optional<Qt::KeyboardModifiers> keyState() { return state().keys; }

void setTickSource(std::function<qint64()> source) { state().ticks = std::move(source); }
const std::function<qint64()>& tickSource() { return state().ticks; }

void installSoundSink() { state().sink.emplace(); }
void removeSoundSink() { state().sink.reset(); }
// Points into the State while a sink is installed; removeSoundSink or resetAll ends that pointer's
// use.
SoundSink* soundSink() { return state().sink ? &*state().sink : nullptr; }

void installUrlRecorder() { state().urls.emplace(); }
void removeUrlRecorder() { state().urls.reset(); }
QList<QUrl>* openedUrls() { return state().urls ? &*state().urls : nullptr; }

void setShellRunner(ShellRunner runner) { state().shell = std::move(runner); }
const ShellRunner& shellRunner() { return state().shell; }

void setAccountSource(AccountSource source) { state().accounts = std::move(source); }
const AccountSource& accountSource() { return state().accounts; }

void setChecksumReadHook(ReadHook hook) { state().checksumRead = std::move(hook); }
const ReadHook& checksumReadHook() { return state().checksumRead; }

void setFinalStepHook(FinalStepHook hook) { state().finalStep = std::move(hook); }
const FinalStepHook& finalStepHook() { return state().finalStep; }

// Empties the queues and lists, clears the optionals, and leaves every hook and source an empty
// function.
void resetAll() { state() = State{}; }

}  // namespace Seams
