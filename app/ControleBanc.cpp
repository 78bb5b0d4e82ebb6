#include "app/ControleBanc.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/Occupation.h"

namespace ControleBanc {
namespace {

QWidget* fenetrePrincipale() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("WinMain")) return w;
  return nullptr;
}

void ecrire(int fd, const QByteArray& ligne) {
  const QByteArray l = ligne + '\n';
  for (qsizetype fait = 0; fait < l.size();) {
    const ssize_t n = ::write(fd, l.constData() + fait, size_t(l.size() - fait));
    if (n <= 0) return;
    fait += n;
  }
}

}  // namespace

void installer() {
  bool ok = false;
  const int fd = qEnvironmentVariableIntValue("BM_BANC_FD", &ok);
  // Read once, and not handed to the programs this one starts.
  qunsetenv("BM_BANC_FD");
  // Only a socket beyond the standard streams: never a terminal, a pipe or a
  // file some other program could write to.
  struct stat st {};
  if (!ok || fd < 3 || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  auto* lecteur = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
  QObject::connect(lecteur, &QSocketNotifier::activated, lecteur, [fd, lecteur] {
    char tampon[256];
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n <= 0) {
      lecteur->setEnabled(false);
      return;
    }
    if (QByteArray(tampon, int(n)).contains("traiter"))
      if (QWidget* w = fenetrePrincipale())
        if (auto* b = w->findChild<QAbstractButton*>(QStringLiteral("PushButtTraiter"))) b->click();
  });
  const auto signalerRepos = [fd](bool libre) {
    if (!libre || Occupation::instance().unTravail()) return;
    // Once the events already queued (the list's repaint among them) are handled.
    QTimer::singleShot(0, qApp, [fd] {
      QWidget* w = fenetrePrincipale();
      auto* liste = w ? w->findChild<QAbstractItemView*>(QStringLiteral("ListBoxFich")) : nullptr;
      const int rangees = liste && liste->model() ? liste->model()->rowCount() : 0;
      ecrire(fd, "repos " + QByteArray::number(rangees));
    });
  };
  QObject::connect(&Occupation::instance(), &Occupation::etatApplique, qApp, signalerRepos);
  signalerRepos(Occupation::instance().libre());  // the state the start-up left
}

}  // namespace ControleBanc
