#include "app/ControleBanc.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <unistd.h>

#include "app/MenuBar1.h"
#include "platform/TemoinTest.h"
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

// The longest wait between two turns of a 20 ms timer: what a window
// manager's ping would see of the interface thread.
class Sonde : public QObject {
 public:
  explicit Sonde(QObject* parent) : QObject(parent) {
    horloge_.start();
    minuterie_.setTimerType(Qt::PreciseTimer);
    minuterie_.setInterval(20);
    QObject::connect(&minuterie_, &QTimer::timeout, this, [this] {
      const qint64 t = horloge_.elapsed();
      if (t - dernier_ > pire_) {
        pire_ = t - dernier_;
        pireA_ = t - depart_;
      }
      dernier_ = t;
    });
    minuterie_.start();
  }
  // The longest wait since the last call, when it ended; starts over.
  QByteArray releve() {
    const qint64 t = horloge_.elapsed();
    const QByteArray r = QByteArray::number(std::max(pire_, t - dernier_)) + ' ' + QByteArray::number(pireA_);
    repartir();
    return r;
  }
  void repartir() {
    pire_ = 0;
    pireA_ = 0;
    depart_ = dernier_ = horloge_.elapsed();
  }

 private:
  QTimer minuterie_;
  QElapsedTimer horloge_;
  qint64 dernier_ = 0, depart_ = 0, pire_ = 0, pireA_ = 0;
};

// A key typed as a user would, into the field that has the focus.
void taper(QLineEdit* champ, Qt::Key touche, const QString& texte) {
  QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
  QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, texte);
  QApplication::sendEvent(champ, &appui);
  QApplication::sendEvent(champ, &relache);
}

void commande(const QByteArray& ligne) {
  if (ligne.startsWith("bouton ")) {
    QWidget* boite = QApplication::activeModalWidget();
    const QString texte = QString::fromUtf8(ligne.mid(7));
    for (QAbstractButton* b : boite ? boite->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
      if (b->text() == texte) {
        b->click();
        break;
      }
    return;
  }
  if (ligne.startsWith("menu ")) {
    if (QAction* a = MenuBar1::instance()->action(QString::fromUtf8(ligne.mid(5)))) a->trigger();
    return;
  }
  QWidget* w = fenetrePrincipale();
  if (!w) return;
  if (ligne == "traiter") {
    if (auto* b = w->findChild<QAbstractButton*>(QStringLiteral("PushButtTraiter"))) b->click();
  } else if (ligne.startsWith("cliquer ")) {
    // From the event loop: what it opens may wait in a loop of its own, which
    // must not run inside this reading of the socket.
    if (auto* b = w->findChild<QAbstractButton*>(QString::fromUtf8(ligne.mid(8))))
      QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
  } else if (ligne.startsWith("taper ")) {
    auto* champ = w->findChild<QLineEdit*>(QStringLiteral("TextFieldPrefix"));
    const QString texte = QString::fromUtf8(ligne.mid(6));
    if (!champ || texte.isEmpty()) return;
    champ->setFocus();
    taper(champ, Qt::Key_End, QString());
    const QChar c = texte.at(0);
    taper(champ, c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown, texte.left(1));
  }
}

}  // namespace

void installer() {
  const int fd = platform::TemoinTest::socketHerite("BM_BANC_FD");
  if (fd < 0) return;
  auto* sonde = new Sonde(qApp);
  auto* lecteur = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
  auto recu = std::make_shared<QByteArray>();  // a command may come in pieces
  QObject::connect(lecteur, &QSocketNotifier::activated, lecteur, [fd, lecteur, recu, sonde] {
    char tampon[256];
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n <= 0) {
      lecteur->setEnabled(false);
      return;
    }
    recu->append(tampon, int(n));
    for (qsizetype fin; (fin = recu->indexOf('\n')) >= 0;) {
      const QByteArray ligne = recu->left(fin);
      recu->remove(0, fin + 1);
      sonde->repartir();
      commande(ligne);
    }
  });
  const auto signalerRepos = [fd, sonde](bool libre) {
    if (!libre || Occupation::instance().unTravail()) return;
    // Once the events already queued (the list's repaint among them) are handled.
    QTimer::singleShot(0, qApp, [fd, sonde] {
      QWidget* w = fenetrePrincipale();
      auto* liste = w ? w->findChild<QAbstractItemView*>(QStringLiteral("ListBoxFich")) : nullptr;
      const int rangees = liste && liste->model() ? liste->model()->rowCount() : 0;
      ecrire(fd, "repos " + QByteArray::number(rangees) + ' ' + sonde->releve());
    });
  };
  QObject::connect(&Occupation::instance(), &Occupation::etatApplique, qApp, signalerRepos);
  signalerRepos(Occupation::instance().libre());  // the state the start-up left
}

}  // namespace ControleBanc
