/*
 * Builds the replace question and its Yes/No captions from Qt's own translation contexts, then
 * asks it as a warning through MyDialogBox.
 */
#include "widgets/DialogueRemplacer.h"

#include <QCoreApplication>

#include "platform/PathText.h"
#include "widgets/Dialogs.h"

namespace DialogueRemplacer {

Fncts::Reponse demander(const QString& chemin) {
  const QString question = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                               .arg(platform::itemName(chemin));
  // The ampersand that marks each mnemonic is dropped from the captions.
  const QString oui = QCoreApplication::translate("QPlatformTheme", "&Yes").remove(u'&');
  const QString non = QCoreApplication::translate("QPlatformTheme", "&No").remove(u'&');
  return Fncts::MyDialogBox(question, QString(), oui, non, QString(), Fncts::DlgWarning, nullptr, true);
}

}  // namespace DialogueRemplacer
