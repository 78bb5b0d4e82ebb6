#include "widgets/EchelleForme.h"

#include <QEvent>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <functional>

#include "widgets/Ancrage.h"
#include "widgets/AncrageForm.h"
#include "widgets/BesoinLegende.h"
#include "widgets/GroupeRadio.h"

namespace {
const char* const kEchelle = "bmEchelleForme";
const char* const kSansMesure = "bmSansMesure";
constexpr int kTailleMax = 16000;  // a maximum size above this means none

double arrondi(double k) { return std::ceil(k * 100 - 1e-6) / 100; }
}  // namespace

EchelleForme* EchelleForme::installer(QWidget* forme, AncrageForm* ancrage) {
  if (EchelleForme* e = de(forme)) {
    e->adapter();
    return e;
  }
  auto* e = new EchelleForme(forme, ancrage);
  forme->setProperty(kEchelle, QVariant::fromValue(static_cast<QObject*>(e)));
  e->adapter();
  return e;
}

EchelleForme* EchelleForme::de(const QWidget* forme) {
  return forme ? qobject_cast<EchelleForme*>(forme->property(kEchelle).value<QObject*>()) : nullptr;
}

void EchelleForme::sansMesure(QWidget* controle) { controle->setProperty(kSansMesure, true); }

EchelleForme::EchelleForme(QWidget* forme, AncrageForm* ancrage) : QObject(forme), forme_(forme), ancrage_(ancrage) {
  tailleDessin_ = forme->size();
  minDessin_ = forme->minimumSize();
  maxDessin_ = forme->maximumSize();
  fixe_ = minDessin_ == maxDessin_;
  forme->installEventFilter(this);
}

QList<QWidget*> EchelleForme::controles() const {
  QList<QWidget*> out;
  std::function<void(QWidget*)> parcourir = [&](QWidget* conteneur) {
    for (QObject* o : conteneur->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
      out.append(w);
      if (qobject_cast<QGroupBox*>(w)) parcourir(w);
    }
  };
  parcourir(forme_);
  return out;
}

void EchelleForme::noterDessins() {
  const QList<QWidget*> tous = controles();
  // Controls gone from the form are forgotten.
  for (auto it = dessins_.begin(); it != dessins_.end();)
    it = tous.contains(it.key()) ? std::next(it) : dessins_.erase(it);
  for (QWidget* w : tous) {
    if (ancrage_ && ancrage_->contient(w)) continue;
    auto it = dessins_.find(w);
    // A control new to the form, or moved by code since it was placed, keeps
    // where it stands now as its design frame.
    if (it == dessins_.end()) dessins_.insert(w, Ancrage::echelleInverse(w->geometry(), kx_, ky_));
    else if (w->geometry() != grandi(w, *it, kx_, ky_)) *it = Ancrage::echelleInverse(w->geometry(), kx_, ky_);
  }
}

QRect EchelleForme::grandi(QWidget* w, const QRect& dessin, double kx, double ky) const {
  // Inside a group box, grown in the window's coordinates.
  const auto boite = dessins_.constFind(w->parentWidget());
  return boite == dessins_.cend() ? Ancrage::echelle(dessin, kx, ky)
                                  : Ancrage::echelleDans(dessin, boite->topLeft(), kx, ky);
}

void EchelleForme::adapter() {
  if (!forme_ || enCours_) return;
  enCours_ = true;
  noterDessins();
  double kx = 1, ky = 1;
  for (QWidget* w : controles()) {
    if (w->isHidden() || w->property(kSansMesure).toBool()) continue;
    const QRect dessin = ancrage_ && ancrage_->contient(w) ? ancrage_->cadreDesign(w) : dessins_.value(w);
    const QSizeF k = BesoinLegende::croissance(w, dessin.size());
    kx = std::max(kx, k.width());
    ky = std::max(ky, k.height());
  }
  // A main window's menu bar shows every menu across the form.
  if (auto* mw = qobject_cast<QMainWindow*>(forme_->window()); mw && mw->centralWidget() == forme_)
    if (QMenuBar* m = mw->menuBar(); m && !m->isHidden() && tailleDessin_.width() > 0)
      kx = std::max(kx, double(m->sizeHint().width()) / tailleDessin_.width());
  appliquer(arrondi(kx), arrondi(ky));
  enCours_ = false;
  emit adaptee();
}

void EchelleForme::appliquer(double kx, double ky) {
  QWidget* f = forme_;
  const QSize avant = f->size();
  kx_ = kx;
  ky_ = ky;
  if (fixe_) {
    f->setFixedSize(Ancrage::echelle(tailleDessin_, kx, ky));
  } else {
    f->setMaximumSize(maxDessin_.width() >= kTailleMax ? maxDessin_.width() : qRound(maxDessin_.width() * kx),
                      maxDessin_.height() >= kTailleMax ? maxDessin_.height() : qRound(maxDessin_.height() * ky));
    // A larger minimum enlarges the form where needed; a size the user gave
    // it otherwise stays. Before it first shows, it takes its design size.
    f->setMinimumSize(Ancrage::echelle(minDessin_, kx, ky));
    if (premiere_) f->resize(Ancrage::echelle(tailleDessin_, kx, ky));
  }
  // The window around the form grows by as much as the form.
  if (QWidget* fen = f->window(); fen != f && f->size() != avant) fen->resize(fen->size() + (f->size() - avant));
  premiere_ = false;
  const QList<QWidget*> tous = controles();
  for (QWidget* w : tous) {
    const auto it = dessins_.constFind(w);
    if (it != dessins_.cend()) w->setGeometry(grandi(w, *it, kx, ky));
  }
  if (ancrage_) ancrage_->mettreAEchelle(kx, ky);
  for (QWidget* w : tous)
    if (auto* g = qobject_cast<GroupeRadio*>(w)) g->setEchelle(ky);
}

bool EchelleForme::eventFilter(QObject* watched, QEvent* event) {
  // The desktop's font or style changed: once every control has taken it.
  if (watched == forme_ && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) &&
      !differe_) {
    differe_ = true;
    QTimer::singleShot(0, this, [this] {
      differe_ = false;
      adapter();
    });
  }
  return QObject::eventFilter(watched, event);
}
