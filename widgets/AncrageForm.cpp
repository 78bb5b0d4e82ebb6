/*
 * Keeps one Entree per registered widget and watches each widget's parent for Resize, placing the
 * parent's children again each time. Placing grows the design frame by kx_ and ky_, then anchors
 * it with Ancrage::cadre against the container's current size. A widget whose parent is itself
 * registered is grown from that parent's design frame in window coordinates.
 */
#include "widgets/AncrageForm.h"

#include <QEvent>

#include "widgets/Ancrage.h"

AncrageForm::AncrageForm(QObject* parent) : QObject(parent) {}

void AncrageForm::ancrer(QWidget* w, const QRect& frame, Qt::Edges locks, const QSize& containerDesign) {
  // Registering a widget again replaces its entry.
  entrees_.insert(w, Entree{w, frame, locks, containerDesign});
  if (QWidget* p = w->parentWidget()) p->installEventFilter(this);
  placer(entrees_.value(w));
}

void AncrageForm::setForme(QWidget* contenu, const QSize& design) {
  contenu_ = contenu;
  design_ = design;
}

void AncrageForm::ancrerEnForme(QWidget* w, const QRect& frame, Qt::Edges locks) {
  QWidget* conteneur = w->parentWidget();
  if (conteneur == contenu_.data()) {
    ancrer(w, frame, locks, design_);
    return;
  }
  // When the container is not registered, its design frame is an empty QRect. The frame then stays
  // as given and the container's design size is empty.
  const QRect g = cadreDesign(conteneur);
  ancrer(w, frame.translated(-g.topLeft()), locks, g.size());
}

void AncrageForm::deplacerDesign(QWidget* w, const QRect& frame) {
  auto it = entrees_.find(w);
  // Unregistered widgets are ignored.
  if (it == entrees_.end()) return;
  it->frame = frame;
  placer(*it);
}

// An unregistered widget gives an empty frame and no anchors.
QRect AncrageForm::cadreDesign(QWidget* w) const { return entrees_.value(w).frame; }
Qt::Edges AncrageForm::ancres(QWidget* w) const { return entrees_.value(w).locks; }

void AncrageForm::resynchroniser() {
  for (Entree& e : entrees_) {
    if (!e.w) continue;
    QWidget* p = e.w->parentWidget();
    QRect cadre;
    QSize design;
    grandi(e, cadre, design);
    const QSize now = (p && p->testAttribute(Qt::WA_Resized)) ? p->size() : design;
    const QRect attendu = Ancrage::cadre(cadre, design, now, e.locks);
    const QPoint ecart = e.w->geometry().topLeft() - attendu.topLeft();
    // The gap between where the widget is and where its anchors would put it is turned back into
    // design units and kept. For example, 15 pixels right with kx 1.5 moves the design frame 10
    // units.
    if (!ecart.isNull()) e.frame.translate(qRound(ecart.x() / kx_), qRound(ecart.y() / ky_));
  }
}

// The factors stay for every later placement, resizes included.
void AncrageForm::mettreAEchelle(double kx, double ky) {
  kx_ = kx;
  ky_ = ky;
  // Containers first: a group box's controls follow its new size.
  for (const Entree& e : std::as_const(entrees_))
    if (e.w && !entrees_.contains(e.w->parentWidget())) placer(e);
  for (const Entree& e : std::as_const(entrees_))
    if (e.w && entrees_.contains(e.w->parentWidget())) placer(e);
}

// Entries whose widget has been destroyed are skipped.
void AncrageForm::placer(const Entree& e) {
  if (!e.w) return;
  QWidget* p = e.w->parentWidget();
  QRect cadre;
  QSize design;
  grandi(e, cadre, design);
  // A container not laid out yet still has its design size.
  const QSize now = (p && p->testAttribute(Qt::WA_Resized)) ? p->size() : design;
  e.w->setGeometry(Ancrage::cadre(cadre, design, now, e.locks));
}

void AncrageForm::grandi(const Entree& e, QRect& cadre, QSize& conteneur) const {
  // Inside an anchored container, grown in the window's coordinates.
  const auto c = entrees_.constFind(e.w->parentWidget());
  // A top-level entry uses its own containerDesign. A nested one uses the container entry's frame
  // size instead.
  if (c == entrees_.cend()) {
    cadre = Ancrage::echelle(e.frame, kx_, ky_);
    conteneur = Ancrage::echelle(e.containerDesign, kx_, ky_);
  } else {
    cadre = Ancrage::echelleDans(e.frame, c->frame.topLeft(), kx_, ky_);
    conteneur = Ancrage::echelle(c->frame, kx_, ky_).size();
  }
}

bool AncrageForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    for (const Entree& e : std::as_const(entrees_))
      if (e.w && e.w->parentWidget() == watched) placer(e);
  }
  // The event is always passed on; none is consumed here.
  return QObject::eventFilter(watched, event);
}
