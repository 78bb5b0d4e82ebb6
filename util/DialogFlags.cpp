/*
 * Keeps a depth count of nested dialogs at file level, so that DrapDiagBox stays set until the
 * outermost DialogGuard is destroyed. It also provides pure helpers for the dialog text, the start
 * folder and the default suffix. The test observer is a static std::function, empty until
 * setDialogObserver installs one.
 */
#include "util/DialogFlags.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "util/FnctsFlags.h"
#include "util/ItemPaths.h"

namespace Fncts {
namespace {
// Shared by all guards. With an outer guard and then an inner one the count is 2; destroying the
// inner one leaves 1, so DrapDiagBox stays true.
int gDepth = 0;
std::function<void()>& observer() {
  static std::function<void()> o;
  return o;
}
}  // namespace

DialogGuard::DialogGuard() {
  ++gDepth;
  DrapDiagBox = true;
}

DialogGuard::~DialogGuard() {
  occupation_.rendre();
  --gDepth;
  DrapDiagBox = gDepth > 0;
}

int DialogGuard::depth() { return gDepth; }

QString TexteDialogue(const QString& message, const QString& explanation) {
  if (!message.isEmpty() && !explanation.isEmpty())
    return message + QStringLiteral("\n \n") + explanation;
  if (!explanation.isEmpty()) return explanation;
  if (!message.isEmpty()) return message;
  return QStringLiteral(" ");
}

DepartDialogue DossierDepartDialogue(const QString& startItem, const QString& suggestedName,
                                     bool saveDialog, const QString& documents,
                                     const QString& appFolder) {
  DepartDialogue d{QString(), suggestedName};
  // A start item that passes DossPasPack_f is itself the start folder, and the suggested name is
  // kept unchanged.
  if (!startItem.isEmpty() && DossPasPack_f(startItem)) {
    d.folder = startItem;
    return d;
  }
  // Otherwise its parent is used: "/home/u/notes.txt" opens in "/home/u".
  const QString parent = startItem.isEmpty() ? QString() : ParentPath(startItem);
  if (!parent.isEmpty()) {
    d.folder = parent;
    if (saveDialog && d.suggestedName.isEmpty()) {
      const QString name = NrmStgEnc(NomItem(startItem), quint32(-128));
      // The suggested name is the normalised item name with as many trailing units removed as
      // Extension_f returns for the item. This applies only to a save dialog with no name given.
      d.suggestedName = name.left(name.size() - Extension_f(startItem).size());
    }
    return d;
  }
  // With no start item and no parent, the Documents folder is used, or the program's folder when
  // Documents is empty.
  d.folder = documents.isEmpty() ? appFolder : documents;
  return d;
}

QString SuffixeParDefaut(const QString& filter) {
  // Captures the characters after "*." up to a blank, a wildcard, ';', a parenthesis or a bracket.
  static const QRegularExpression motif(QStringLiteral("\\*\\.([^\\s*?;()\\[\\]]+)"));
  const QString premier = filter.section(QStringLiteral(";;"), 0, 0);
  // Matching starts at the last "(" so that a "*.x" in the label before it is skipped. "Texte
  // (*.txt *.md)" gives "txt".
  const qsizetype ouvrante = premier.lastIndexOf(u'(');
  const QRegularExpressionMatch m = motif.match(premier, ouvrante < 0 ? 0 : ouvrante);
  return m.hasMatch() ? m.captured(1) : QString();
}

QString AvecSuffixeParDefaut(const QString& path, const QString& suffix) {
  const QFileInfo info(path);
  // isDir looks at the disk. Any dot in the file name keeps the path unchanged, a leading one
  // included.
  if (suffix.isEmpty() || path.isEmpty() || info.isDir() || info.fileName().contains(u'.')) return path;
  return path + u'.' + suffix;
}

void setDialogObserver(std::function<void()> o) { observer() = std::move(o); }
void notifyDialogObserver() {
  if (observer()) observer()();
}

}  // namespace Fncts
