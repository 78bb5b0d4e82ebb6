#include "widgets/Dialogs.h"

#include <QApplication>
#include <QThread>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "platform/Beep.h"
#include "platform/Seams.h"
#include "platform/KeySymbols.h"
#include "platform/SpecialFolders.h"
#include "platform/TemoinTest.h"
#include "util/DevMessage.h"
#include "util/DialogFlags.h"
#include "util/SortieProgramme.h"
#include "util/Sounds.h"
#include "util/TexteBoite.h"
#include "widgets/WindowHelpers.h"

namespace Fncts {
namespace {

// A message box that answers a person's Escape with its cancel button (or
// with no button), and a person's close in the title bar with no button,
// whatever its buttons: either is remembered as a person's dismissal. Any
// other close (the program's quit closing it, its loop left) is nobody's
// answer: no button, not dismissed. The quit key, typed in it or in any
// window it blocks, asks the quit, which the protocol refuses while a box
// waits: one beep.
class BoiteMessage : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  QAbstractButton* cancel = nullptr;
  bool dismissed = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (ToucheQuitter().contains(QKeySequence(e->keyCombination()))) {
      DemanderQuitter();
      return;
    }
    if (e->key() == Qt::Key_Escape) {
      dismissed = true;
      if (cancel) cancel->click();
      else done(-1);
      return;
    }
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (!clickedButton() && !dismissed) {
      // Only the window system's close is a person's; a close the program
      // asks, or one asked under the application's quit, answers for nobody.
      // QMessageBox would report its escape button pressed (a lone Ok too).
      dismissed = e->spontaneous() && !SortieProgramme::enCours() && !SortieProgramme::sansTemoin();
      done(-1);
      e->ignore();
      return;
    }
    QMessageBox::closeEvent(e);
  }
};

void showParent(QWidget* parent) {
  if (!parent) return;
  parent->show();
  parent->raise();
  parent->activateWindow();
}

[[noreturn]] void noScriptedAnswer(const QString& what) {
  qFatal("A dialog opened in a test without a scripted answer: %s", qPrintable(what));
}

// The box's text cut to what fits on the screen, the whole in its details.
void poserTexte(QMessageBox& box, const TexteBoite& texte) {
  box.setText(platform::keySymbolsShown(texte.montre));
  if (!texte.details.isEmpty()) box.setDetailedText(platform::keySymbolsShown(texte.details));
}

void plainBox(const QString& text) {
  if (SortieProgramme::sansTemoin()) return;  // nobody would read it
  QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
  poserTexte(box, CouperTexteBoite(text));
  box.setWindowModality(Qt::ApplicationModal);
  GarderToucheQuitter(&box);
  platform::TemoinTest::dire("attente");
  box.exec();
}

const bool gInstalled = (InstallGuiHooks(), true);

QString documentsFolder() {
  const QString d = platform::documentsFolder();
  return (!d.isEmpty() && QDir(d).exists()) ? d : QString();
}

QString gDossierDernierSelecteur;

QString fileDialog(const QString& kind, const QString& startItem, const QString& title,
                   const QString& filter, const QString& suggested, QWidget* parent) {
  if (SortieProgramme::sansTemoin()) return QString();  // cancelled: nobody would answer
  DialogGuard guard;
  showParent(parent);
  const DepartDialogue start = DossierDepartDialogue(startItem, suggested, kind == "save",
                                                     documentsFolder(), RetDossCetApp());
  // A name typed or kept without an extension gets the filter's, inside the
  // dialog, so that its question before replacing a file is about that name.
  const QString suffixe = kind == "save" ? SuffixeParDefaut(filter) : QString();
  if (Seams::hasFileAnswer() || InTestSandbox()) {
    Seams::shownFileDialogs().append({kind, title, start.folder, start.suggestedName});
    gDossierDernierSelecteur = start.folder;
    notifyDialogObserver();
    if (!Seams::hasFileAnswer()) noScriptedAnswer(kind + QLatin1Char(' ') + title);
    return AvecSuffixeParDefaut(Seams::takeFileAnswer().value_or(QString()), suffixe);
  }
  QFileDialog dlg(parent, title, start.folder);
  dlg.setWindowModality(Qt::ApplicationModal);
  GarderToucheQuitter(&dlg);
  dlg.setLabelText(QFileDialog::LookIn, QString());
  // The item picked is the one acted on: a link is never swapped for its target.
  dlg.setOption(QFileDialog::DontResolveSymlinks, true);
  if (kind == "open") {
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
  } else if (kind == "save") {
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    dlg.setDefaultSuffix(suffixe);
    if (!start.suggestedName.isEmpty()) dlg.selectFile(start.suggestedName);
  } else {
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
  }
  if (kind != "folder" && !filter.isEmpty()) dlg.setNameFilter(filter);
  // The filter only sorts what is shown: a file it leaves out is shown greyed,
  // and its path typed whole is accepted (hidden, it could not be chosen).
  auto* modele = kind == "open" ? dlg.findChild<QFileSystemModel*>() : nullptr;
  if (modele) modele->setNameFilterDisables(true);
  platform::TemoinTest::dire("attente");
  const bool accepted = dlg.exec() == QDialog::Accepted;
  gDossierDernierSelecteur = dlg.directory().absolutePath();
  if (!accepted) return QString();
  const QStringList chosen = dlg.selectedFiles();
  return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen.first());
}

}  // namespace

void InstallGuiHooks() {
  setDevMessageShower(&plainBox);
  setBeeper(&platform::beep);
  SuivreActivations();
}

DialogAnswer MyDialogBoxEx(const QString& message, const QString& explanation,
                           const QString& actionCaption, const QString& cancelCaption,
                           const QString& alternateCaption, qint16 kind, QWidget* parent,
                           bool /*block*/) {
  (void)gInstalled;
  DialogAnswer answer;
  const Reponse escape = cancelCaption.isEmpty() ? Reponse::Aucune : Reponse::Annuler;
  // The quit was asked by a signal or the session's end: nobody would answer.
  if (SortieProgramme::sansTemoin()) {
    answer.reponse = Reponse::Personne;
    return answer;
  }
  DialogGuard guard;
  showParent(parent);
  QString action = actionCaption;
  if (action.isEmpty()) {
    MsgBoxDev(QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    action = QStringLiteral("OK");
  }
  const QString text = TexteDialogue(message, explanation);
  const TexteBoite texte = CouperTexteBoite(text);

  if (Seams::hasMessageAnswer() || InTestSandbox()) {
    QStringList buttons{action};
    if (!cancelCaption.isEmpty()) buttons << cancelCaption;
    if (!alternateCaption.isEmpty()) buttons << alternateCaption;
    Seams::shownMessages().append({message, explanation, buttons, kind, texte.details});
    notifyDialogObserver();
    if (!Seams::hasMessageAnswer()) noScriptedAnswer(text);
    const Seams::ScriptedMessageAnswer scripted = Seams::takeMessageAnswer();
    using How = Seams::ScriptedMessageAnswer::How;
    const QString& pressed = scripted.caption;
    switch (scripted.how) {
      case How::Nobody:
        answer.reponse = Reponse::Personne;
        break;
      case How::Escape:
        answer.dismissed = true;
        answer.reponse = escape;
        break;
      case How::TitleBar:
        answer.dismissed = true;
        answer.reponse = Reponse::Aucune;
        break;
      case How::Button:
        if (pressed == action) answer.reponse = Reponse::Action;
        else if (!cancelCaption.isEmpty() && pressed == cancelCaption) answer.reponse = Reponse::Annuler;
        else if (!alternateCaption.isEmpty() && pressed == alternateCaption) answer.reponse = Reponse::Alterne;
        else qWarning("Scripted answer '%s' matches no button", qPrintable(pressed));
        break;
    }
    return answer;
  }

  BoiteMessage box;
  switch (kind) {
    case DlgInfo: box.setIcon(QMessageBox::Information); break;
    case DlgWarning: box.setIcon(QMessageBox::Warning); break;
    case DlgQuestion: box.setIcon(QMessageBox::Question); break;
    case DlgFatal: box.setIcon(QMessageBox::Critical); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  box.setWindowTitle(QString());
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  poserTexte(box, texte);
  QPushButton* act = box.addButton(action, QMessageBox::AcceptRole);
  QPushButton* can = cancelCaption.isEmpty()
                         ? nullptr
                         : box.addButton(cancelCaption, QMessageBox::RejectRole);
  QPushButton* alt = alternateCaption.isEmpty()
                         ? nullptr
                         : box.addButton(alternateCaption, QMessageBox::DestructiveRole);
  box.setDefaultButton(act);
  box.cancel = can;
  box.setEscapeButton(can);
  GarderToucheQuitter(&box);
  platform::TemoinTest::dire("attente");
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  answer.dismissed = box.dismissed;
  // No button and no person's dismissal: closed for the user, nobody answered.
  // A person's without a button: the title bar, or Escape with no cancel button.
  answer.reponse = box.dismissed ? Reponse::Aucune : Reponse::Personne;
  if (clicked && clicked == act) answer.reponse = Reponse::Action;
  else if (clicked && clicked == can) answer.reponse = Reponse::Annuler;
  else if (clicked && clicked == alt) answer.reponse = Reponse::Alterne;
  return answer;
}

Reponse MyDialogBox(const QString& message, const QString& explanation, const QString& actionCaption,
                    const QString& cancelCaption, const QString& alternateCaption, qint16 kind,
                    QWidget* parent, bool block) {
  return MyDialogBoxEx(message, explanation, actionCaption, cancelCaption, alternateCaption,
                       kind, parent, block)
      .reponse;
}

QString MyDialogLoad(const QString& startItem, const QString& title, const QString& filter,
                     QWidget* parent, bool) {
  return fileDialog(QStringLiteral("open"), startItem, title, filter, QString(), parent);
}

QString MyDialogSave(const QString& startItem, const QString& title, const QString& filter,
                     const QString& suggestedName, QWidget* parent, bool) {
  return fileDialog(QStringLiteral("save"), startItem, title, filter, suggestedName, parent);
}

QString MyDialogFolder(const QString& startItem, const QString& title, QWidget* parent, bool) {
  return fileDialog(QStringLiteral("folder"), startItem, title, QString(), QString(), parent);
}

QString DossierDernierSelecteur() { return gDossierDernierSelecteur; }

QString RetDossCetApp() { return platform::executableFolder(); }

}  // namespace Fncts
