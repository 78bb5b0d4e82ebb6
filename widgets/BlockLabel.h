#pragma once
// The hidden label set "LabBlockUI" that every window carries. Its second
// member would cover a window while a dialog hung on another one; every
// dialog is application-modal here, so the cover is never raised.

#include <QColor>
#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace Fncts {

// kind 0: prepares `created` as the second member of the set of `first`
// (name + "1", first's frame, both texts " "); kind 1: nothing; kind 2: a
// window's activation asks whether a dialog holds the interface: never here.
// Other kinds: developer message. Always answers True.
bool CmLabBlockUI(qint16 kind, QWidget* window, QLabel* first, QLabel* created);

// Member 0 of a window's set, as every form has it: "LabBlockUI", a hidden
// red "UI" at the top left of `parent`.
QLabel* CreerLabBlockUI(QWidget* parent);

// What each window does as its set opens: when the set holds only member 0,
// creates member 1 (hidden, beside member 0) and prepares it with kind 0.
void PreparerLabBlockUI(QWidget* window, QList<QLabel*>& set);

// Member 0 of a set: a hidden label named `name` showing `text` centred in
// `colour`; the caller places it.
QLabel* NouveauLabBlock(QWidget* parent, const QString& name, const QString& text, const QColor& colour);

}  // namespace Fncts
