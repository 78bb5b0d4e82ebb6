#include "widgets/BulleAide.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

#include "platform/KeySymbols.h"

void BulleAide::installer() {
  if (!qApp || qApp->findChild<BulleAide*>(QString(), Qt::FindDirectChildrenOnly)) return;
  qApp->installEventFilter(new BulleAide(qApp));
}

QString BulleAide::texteAffiche(const QString& stocke) {
  const QString texte = platform::keySymbolsShown(stocke);
  // Text Qt already reads as rich text is laid out by Qt as it is.
  if (texte.isEmpty() || Qt::mightBeRichText(texte)) return texte;
  const QFontMetrics fm(QToolTip::font());
  const QStringList lignes = texte.split(QLatin1Char('\n'));
  const auto tropLarge = [&fm](const QString& ligne) { return fm.horizontalAdvance(ligne) > LargeurMax; };
  if (std::none_of(lignes.cbegin(), lignes.cend(), tropLarge)) return texte;
  // A table is the one block whose width Qt's rich text honours; pre-wrap keeps
  // the text's own spaces and line breaks while still wrapping long lines.
  return QStringLiteral("<qt><table width=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                        "<td style=\"white-space:pre-wrap\">%2</td></tr></table></qt>")
      .arg(QString::number(LargeurMax), texte.toHtmlEscaped());
}

void BulleAide::decrireTouches(QWidget* w) {
  // Screen readers read the tag when no description is set: they get the key
  // names too. A description of the program's own is left alone.
  static const char* const kPosee = "bm_descriptionTouches";
  const QString posee = w->property(kPosee).toString();
  if (!w->accessibleDescription().isEmpty() && w->accessibleDescription() != posee) return;
  const QString texte = w->toolTip();
  const QString touches = platform::keySymbolsShown(texte);
  const QString description = touches == texte ? QString() : touches;
  w->setProperty(kPosee, description);
  w->setAccessibleDescription(description);
}

bool BulleAide::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTipChange && watched->isWidgetType()) {
    decrireTouches(static_cast<QWidget*>(watched));
    return false;
  }
  if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  const QString texte = w->toolTip();
  const QString affiche = texteAffiche(texte);
  if (affiche == texte) return false;  // Qt shows it as it would anyway
  // As QWidget does for its own tooltip, with the wrapped text.
  QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), affiche, w, QRect(), w->toolTipDuration());
  return true;
}
