#pragma once
// The room a control's caption needs, in the control's own font and style:
// how much its design frame must grow across and down to show the caption
// whole. A control without a caption (a list, a slider, a field the user types
// in) needs nothing across.

#include <QSize>
#include <QSizeF>

class QWidget;

class QString;

namespace BesoinLegende {

// A button's caption as it shows: "&x" shows "x", "&&" shows "&".
QString texteAffiche(const QString& legende);

// The growth factors (1: the design frame is enough) `controle` needs at the
// design size `dessin`. Measured at the control's current size: the style's
// margins around a caption do not depend on it.
QSizeF croissance(const QWidget* controle, const QSize& dessin);

}  // namespace BesoinLegende
