/*
 * Makes hidden, centred labels coloured through their palette, and pairs a first label with a
 * hidden copy. PreparerLabBlockUI adds the copy to the list, then CmLabBlockUI kind 0 names the
 * copy after the first with "1", gives it the first's geometry and sets both texts to a space.
 * Kinds 1 and 2 do nothing, other kinds are reported through MsgBoxDev, and every path returns
 * true.
 */
#include "widgets/BlockLabel.h"

#include <QLabel>

#include "util/DevMessage.h"

namespace Fncts {

bool CmLabBlockUI(qint16 kind, QWidget* window, QLabel* first, QLabel* created) {
  switch (kind) {
    case 0: {
      // With a null label nothing is changed, and the result is still true.
      if (!first || !created) return true;
      // A first label in another window is reported, but the copy is still set up.
      if (first->window() != window)
        MsgBoxDev(QStringLiteral("Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(0).Parent is not Nil"));
      created->setObjectName(first->objectName() + QLatin1Char('1'));
      created->setText(QStringLiteral(" "));
      created->setGeometry(first->geometry());
      first->setText(QStringLiteral(" "));
      return true;
    }
    case 1:
    case 2:
      return true;
    default:
      MsgBoxDev(QStringLiteral("Error !\nPlease contact the authors.\nCmLabBlockUI, Which case ? TampNbre = ") +
                QString::number(kind));
      return true;
  }
}

QLabel* CreerLabBlockUI(QWidget* parent) {
  QLabel* lab = NouveauLabBlock(parent, QStringLiteral("LabBlockUI"), QStringLiteral("UI"), QColor(0xFF, 0, 0));
  // The label is placed at the parent's top-left corner, 16 × 16 pixels.
  lab->setGeometry(0, 0, 16, 16);
  return lab;
}

void PreparerLabBlockUI(QWidget* window, QList<QLabel*>& set) {
  // An empty list or a null first label leaves everything unchanged.
  if (set.isEmpty() || !set.first()) return;
  if (set.size() > 2) {
    MsgBoxDev(QStringLiteral("Error !\nPlease contact the authors.\n") + set.first()->objectName() +
              QStringLiteral(", ") + set.first()->objectName() + QStringLiteral("(2) is not Nil"));
    return;
  }
  // A list already holding two labels is left as it is, so a second call adds no further copy.
  if (set.size() == 2) return;
  QLabel* first = set.first();
  // The copy shares the first label's parent, alignment and palette, and starts hidden.
  auto* created = new QLabel(first->parentWidget());
  created->setVisible(false);
  created->setAlignment(first->alignment());
  created->setPalette(first->palette());
  set.append(created);
  CmLabBlockUI(0, window, first, created);
}

QLabel* NouveauLabBlock(QWidget* parent, const QString& name, const QString& text, const QColor& colour) {
  auto* lab = new QLabel(text, parent);
  lab->setObjectName(name);
  lab->setAlignment(Qt::AlignCenter);
  QPalette p = lab->palette();
  p.setColor(QPalette::WindowText, colour);
  lab->setPalette(p);
  lab->setVisible(false);
  return lab;
}

}  // namespace Fncts
