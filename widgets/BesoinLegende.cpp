/*
 * Measures the room each kind of control needs for its caption, in its own font and style, and
 * divides that by the design size to give growth factors. croissance chooses a measurer by the
 * control's class. Most measurers take the text's advance or ink height and add whatever the style
 * leaves around its content rect at the control's current size. A measurer that returns a default
 * QSize (−1 by −1) gives factors below zero, under any need.
 */
#include "widgets/BesoinLegende.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>

#include "widgets/GroupeRadio.h"

namespace BesoinLegende {

QString texteAffiche(const QString& t) {
  QString s;
  s.reserve(t.size());
  for (qsizetype i = 0; i < t.size(); ++i) {
    // An "&" drops itself and keeps the next character, so "&&" gives "&". A lone "&" at the end
    // is kept.
    if (t[i] == u'&' && i + 1 < t.size()) ++i;
    s += t[i];
  }
  return s;
}

namespace {

// The least height of a room that shows the ink of `texte` whole, its line
// centred in the room (the way the styles place a caption) or at its top.
int hauteurEncre(const QFontMetrics& fm, const QString& texte, bool centre = true) {
  // An empty text is measured as "X".
  const QRect encre = fm.tightBoundingRect(texte.isEmpty() ? QStringLiteral("X") : texte);
  const int a = fm.ascent(), h = fm.height();
  // Ink starting at the room's top needs ascent plus the ink's bottom plus one.
  if (!centre) return a + encre.bottom() + 1;
  // Ink from (H - h) / 2 + a + top to (H - h) / 2 + a + bottom, inside 0..H-1.
  return std::max(h - 2 * (a + encre.top()), 2 * (a + encre.bottom() + 1) - h);
}

int largeurTexte(const QFontMetrics& fm, const QString& texte) {
  int large = 0;
  for (const QString& ligne : texte.split(u'\n')) large = std::max(large, fm.horizontalAdvance(ligne));
  return large;
}

// A zero design size gives factor 1, so that direction never asks to grow.
QSizeF rapport(const QSize& besoin, const QSize& dessin) {
  return QSizeF(dessin.width() > 0 ? double(besoin.width()) / dessin.width() : 1,
                dessin.height() > 0 ? double(besoin.height()) / dessin.height() : 1);
}

// A check box or a radio button: its indicator, then its caption.
QSize caseACocher(const QAbstractButton* b) {
  // The box is checked for a radio button so the right style elements and indicator metrics are
  // used.
  const bool radio = qobject_cast<const QRadioButton*>(b);
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  const QRect contenu =
      b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
  const int indicateur =
      b->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &opt, b);
  const QString t = texteAffiche(b->text());
  const QFontMetrics fm = b->fontMetrics();
  // The width is the caption plus everything left of the content rect. The height is the larger of
  // the indicator and the ink plus the button's height outside the content rect. An empty caption
  // needs no width.
  return QSize(t.isEmpty() ? 0 : fm.horizontalAdvance(t) + contenu.left() + 1,
               std::max(indicateur, t.isEmpty() ? 0 : hauteurEncre(fm, t) + b->height() - contenu.height()));
}

QSize bouton(const QPushButton* b) {
  const QString t = texteAffiche(b->text());
  if (t.isEmpty()) return {};
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
  const QRect contenu = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
  const QFontMetrics fm = b->fontMetrics();
  // Both directions add the part of the button outside its content rect, which the style reports
  // for its current size.
  return QSize(fm.horizontalAdvance(t) + b->width() - contenu.width() + 2,
               hauteurEncre(fm, t) + b->height() - contenu.height());
}

QSize outil(const QToolButton* b) {
  const QString t = texteAffiche(b->text());
  if (t.isEmpty()) return {};
  QStyleOptionToolButton opt;
  opt.initFrom(b);
  const int cadre = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
  const QFontMetrics fm = b->fontMetrics();
  // The style's frame width is added on each side, across and down.
  return QSize(fm.horizontalAdvance(t) + 2 * cadre + 2, hauteurEncre(fm, t) + 2 * cadre);
}

QSize etiquette(const QLabel* l) {
  // Word-wrapped and rich-text labels return a default QSize.
  if (l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
    return {};
  const QRect contenu = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  const QFontMetrics fm = l->fontMetrics();
  const int lignes = int(l->text().count(u'\n'));
  const bool centre = (l->alignment() & Qt::AlignVertical_Mask) == Qt::AlignVCenter;
  // The earlier lines count one line spacing each, and the last line counts by its ink. A single
  // line is measured centred whatever its alignment. Several lines are measured centred only when
  // the label is AlignVCenter, otherwise from the top.
  return QSize(largeurTexte(fm, l->text()) + l->width() - contenu.width(),
               hauteurEncre(fm, l->text().section(u'\n', -1), centre || lignes == 0) + lignes * fm.lineSpacing() +
                   l->height() - contenu.height());
}

QSize groupe(const QGroupBox* g) {
  if (g->title().trimmed().isEmpty()) return {};
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.lineWidth = 1;
  opt.textAlignment = g->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect titre = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  // The title keeps the same margin on its right as on its left.
  return QSize(2 * titre.left() + titre.width(), 0);
}

QSize popup(const QComboBox* c) {
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.frame = c->hasFrame();
  opt.subControls = QStyle::SC_All;
  const QRect champ = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  const QFontMetrics fm = c->fontMetrics();
  // The width comes from the widest item only. The height comes from the tallest ink among the
  // current text and the items.
  int large = 0, haut = hauteurEncre(fm, c->currentText());
  for (int i = 0; i < c->count(); ++i) {
    large = std::max(large, fm.horizontalAdvance(c->itemText(i)));
    haut = std::max(haut, hauteurEncre(fm, c->itemText(i)));
  }
  return QSize(large + c->width() - champ.width() + 2, haut + c->height() - champ.height());
}

QSize champ(const QLineEdit* e) {
  QStyleOptionFrame opt;
  opt.initFrom(e);
  opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  const QRect contenu =
      e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
  const QFontMetrics fm = e->fontMetrics();
  // Any character may be typed: the whole line's height. A field the program
  // writes shows its text whole; one the user types in may scroll.
  const int large = e->isReadOnly() && !e->text().isEmpty()
                        ? fm.horizontalAdvance(e->text()) + e->width() - contenu.width() + 4
                        : 0;
  // The height is the font's full line height, not the ink, because any character can appear.
  return QSize(large, fm.height() + e->height() - contenu.height());
}

}  // namespace

QSizeF croissance(const QWidget* c, const QSize& dessin) {
  if (auto* g = qobject_cast<const GroupeRadio*>(c)) {
    int large = 0, haut = 0;
    for (int i = 0; i < g->count(); ++i) {
      const QSize s = caseACocher(g->bouton(i));
      large = std::max(large, s.width());
      haut = std::max(haut, s.height());
    }
    // Each button is measured alone, and the widest and the tallest are kept. The height factor is
    // taken against GroupeRadio::HauteurItem, not against dessin's height.
    return QSizeF(dessin.width() > 0 ? double(large) / dessin.width() : 1, double(haut) / GroupeRadio::HauteurItem);
  }
  QSize besoin;
  // Check boxes and radio buttons share one measurer. Their test comes before the other button
  // classes.
  if (auto* b = qobject_cast<const QAbstractButton*>(c); b && (qobject_cast<const QCheckBox*>(c) ||
                                                               qobject_cast<const QRadioButton*>(c)))
    besoin = caseACocher(b);
  else if (auto* b = qobject_cast<const QPushButton*>(c)) besoin = bouton(b);
  else if (auto* b = qobject_cast<const QToolButton*>(c)) besoin = outil(b);
  else if (auto* l = qobject_cast<const QLabel*>(c)) besoin = etiquette(l);
  else if (auto* g = qobject_cast<const QGroupBox*>(c)) besoin = groupe(g);
  else if (auto* p = qobject_cast<const QComboBox*>(c)) besoin = popup(p);
  else if (auto* e = qobject_cast<const QLineEdit*>(c)) besoin = champ(e);
  else if (c->layout()) besoin = c->minimumSizeHint();
  // A widget with a layout needs its minimum size hint. Any other unmatched widget leaves besoin
  // as a default QSize.
  return rapport(besoin, dessin);
}

}  // namespace BesoinLegende
