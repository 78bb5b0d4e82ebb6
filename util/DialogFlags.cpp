#include "util/DialogFlags.h"

#include "util/FnctsFlags.h"
#include "util/ItemPaths.h"

namespace Fncts {
namespace {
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
  if (!startItem.isEmpty() && DossPasPack_f(startItem)) {
    d.folder = startItem;
    return d;
  }
  const QString parent = startItem.isEmpty() ? QString() : ParentPath(startItem);
  if (!parent.isEmpty()) {
    d.folder = parent;
    if (saveDialog && d.suggestedName.isEmpty()) {
      const QString name = NrmStgEnc(NomItem(startItem), quint32(-128));
      d.suggestedName = name.left(name.size() - Extension_f(startItem).size());
    }
    return d;
  }
  d.folder = documents.isEmpty() ? appFolder : documents;
  return d;
}

void setDialogObserver(std::function<void()> o) { observer() = std::move(o); }
void notifyDialogObserver() {
  if (observer()) observer()();
}

}  // namespace Fncts
