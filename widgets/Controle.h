#pragma once
// The one factory of a form's controls: made in its container, named after
// the window's member that holds it (tests and the busy rules find a control
// by that name), and placed at its frame.
//
//  - creer<W>(parent, nom, cadre, origine): a form of fixed size. `cadre` is
//    given in the coordinates whose origin is `origine` (a group box's
//    controls are laid out in window coordinates: pass the box's position).
//  - creer<W>(ancrage, parent, nom, cadreFenetre, ancres): a form that
//    grows. `cadreFenetre` is in the form's design coordinates; the control
//    keeps it through the anchors `ancres` (AncrageForm::ancrerEnForme).

#include <QAnyStringView>
#include <QPoint>
#include <QRect>

#include "widgets/AncrageForm.h"

template <class W>
W* creer(QWidget* parent, QAnyStringView nom, const QRect& cadre, const QPoint& origine = {}) {
  auto* w = new W(parent);
  w->setObjectName(nom.toString());
  w->setGeometry(cadre.translated(-origine));
  return w;
}

template <class W>
W* creer(AncrageForm& ancrage, QWidget* parent, QAnyStringView nom, const QRect& cadreFenetre, Qt::Edges ancres) {
  auto* w = new W(parent);
  w->setObjectName(nom.toString());
  ancrage.ancrerEnForme(w, cadreFenetre, ancres);
  return w;
}
