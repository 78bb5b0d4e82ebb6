#include "widgets/AncrageForm.h"

#include <QEvent>

#include "widgets/Ancrage.h"

AncrageForm::AncrageForm(QObject* parent) : QObject(parent) {}

void AncrageForm::ancrer(QWidget* w, const QRect& frame, Qt::Edges locks, const QSize& containerDesign) {
  entrees_.insert(w, Entree{w, frame, locks, containerDesign});
  if (QWidget* p = w->parentWidget()) p->installEventFilter(this);
  placer(entrees_.value(w));
}

void AncrageForm::deplacerDesign(QWidget* w, const QRect& frame) {
  auto it = entrees_.find(w);
  if (it == entrees_.end()) return;
  it->frame = frame;
  placer(*it);
}

QRect AncrageForm::cadreDesign(QWidget* w) const { return entrees_.value(w).frame; }
Qt::Edges AncrageForm::ancres(QWidget* w) const { return entrees_.value(w).locks; }

void AncrageForm::resynchroniser() {
  for (Entree& e : entrees_) {
    if (!e.w) continue;
    QWidget* p = e.w->parentWidget();
    const QSize now = (p && p->testAttribute(Qt::WA_Resized)) ? p->size() : e.containerDesign;
    const QRect attendu = Ancrage::cadre(e.frame, e.containerDesign, now, e.locks);
    const QRect reel = e.w->geometry();
    if (reel.topLeft() != attendu.topLeft()) e.frame.translate(reel.topLeft() - attendu.topLeft());
  }
}

void AncrageForm::placer(const Entree& e) {
  if (!e.w) return;
  QWidget* p = e.w->parentWidget();
  // A container not laid out yet still has its design size.
  const QSize now = (p && p->testAttribute(Qt::WA_Resized)) ? p->size() : e.containerDesign;
  e.w->setGeometry(Ancrage::cadre(e.frame, e.containerDesign, now, e.locks));
}

bool AncrageForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    for (const Entree& e : std::as_const(entrees_))
      if (e.w && e.w->parentWidget() == watched) placer(e);
  }
  return QObject::eventFilter(watched, event);
}
