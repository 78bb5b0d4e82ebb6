/*
 * Finds the captions in a window whose text a user could not read, by measuring them in place. For
 * each visible control, legendes asks the control's style for the rectangle its text gets and
 * measures that text's advance and ink, giving one Legende in window coordinates; cellules does
 * the same for table cells. coupees reports captions that do not fit their room. couvertes reports
 * ink that lies under another widget. illisibles grabs the window and checks the ink's contrast
 * against the most common background colour. couleursFixes reports widgets whose palette strays
 * from the application's.
 */
#include "tests/support/MesureFormes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "widgets/BesoinLegende.h"

namespace MesureFormes {
namespace {

QString sansMnemonique(const QString& t) { return BesoinLegende::texteAffiche(t); }

QString nom(const QWidget* w) {
  // A list's cells are drawn in its viewport: name the list.
  if (w->objectName() == QLatin1String("qt_scrollarea_viewport") && w->parentWidget()) w = w->parentWidget();
  // An unnamed widget is named by its class, so each report line still points at something.
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The part of the control its ancestors let it draw in, in its own coordinates.
QRect partVisible(const QWidget* w) {
  // Walks up to the window, adding each widget's position to decalage and clipping by each
  // parent's rect mapped into w's coordinates. Example: w at (10,5) in a parent 50 wide, itself 60
  // wide, keeps only x 0..39, width 40.
  QRect r = w->rect();
  QPoint decalage;
  for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
    decalage += p->pos();
    r &= p->parentWidget()->rect().translated(-decalage);
  }
  return r;
}

void ajouter(QList<Legende>& out, QWidget* fenetre, QWidget* c, const QString& texte, const QRect& place,
             Qt::Alignment align, const QFont& police, bool largeurCompte = true, bool encre = true) {
  // A blank caption gives no Legende at all.
  if (texte.trimmed().isEmpty()) return;
  const QFontMetrics fm(police, c);
  const QStringList lignes = texte.split(u'\n');
  int large = 0;
  QRect encreTexte;
  // The width is the widest line's advance; the ink is the union of each line's tight box, placed
  // at the ascent plus i line spacings down.
  for (int i = 0; i < lignes.size(); ++i) {
    large = std::max(large, fm.horizontalAdvance(lignes[i]));
    encreTexte |= fm.tightBoundingRect(lignes[i]).translated(0, fm.ascent() + i * fm.lineSpacing());
  }
  // One full line height plus one line spacing for each further line: for 3 lines of height 15 and
  // spacing 17, that is 15 + 34 = 49.
  const int haut = fm.height() + int(lignes.size() - 1) * fm.lineSpacing();
  // The text's box, aligned in its room as the style does it (centred when
  // the room is smaller), and its ink inside.
  const QRect texteAligne = QStyle::alignedRect(Qt::LeftToRight, align, QSize(large, haut), place);
  // The room the text really gets is its style rectangle less whatever the ancestors clip away.
  const QRect visible = place & partVisible(c);
  const QRect encreEntiere = encreTexte.translated(texteAligne.topLeft());
  const QPoint origine = c->mapTo(fenetre, QPoint(0, 0));
  Legende l;
  l.controle = c;
  l.texte = texte;
  l.place = visible.translated(origine);
  // Across, the text's advance; down, its ink: the line's leading may be cut
  // where no ink lies.
  l.besoin = QSize(largeurCompte ? large : 0, encreEntiere.height());
  // Only the vertical extent is tested: a one-pixel column spanning the ink's height, which fails
  // when the ink reaches above or below the visible room.
  l.encreCoupee = !visible.contains(QRect(visible.left(), encreEntiere.top(), 1, encreEntiere.height()));
  // Left empty when encre is false, which makes couvertes and illisibles skip this caption.
  if (encre) l.encre = (encreEntiere & visible).translated(origine);
  out.append(l);
}

void bouton(QList<Legende>& out, QWidget* fen, QAbstractButton* b) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  QStyle::SubElement contenu = QStyle::SE_PushButtonContents;
  Qt::Alignment align = Qt::AlignCenter;
  // Check boxes and radio buttons put their text left of their own content rect; other buttons
  // centre it.
  if (qobject_cast<QCheckBox*>(b)) {
    contenu = QStyle::SE_CheckBoxContents;
    align = Qt::AlignLeft | Qt::AlignVCenter;
  } else if (qobject_cast<QRadioButton*>(b)) {
    contenu = QStyle::SE_RadioButtonContents;
    align = Qt::AlignLeft | Qt::AlignVCenter;
  } else if (auto* p = qobject_cast<QPushButton*>(b)) {
    // Flat and default buttons change the content rectangle some styles give, so the option
    // carries them.
    if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
    if (p->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
  }
  const QRect place = b->style()->subElementRect(contenu, &opt, b);
  ajouter(out, fen, b, sansMnemonique(b->text()), place, align, b->font());
}

void outil(QList<Legende>& out, QWidget* fen, QToolButton* b) {
  QStyleOptionToolButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.toolButtonStyle = b->toolButtonStyle();
  opt.subControls = QStyle::SC_ToolButton;
  const QRect bouton = b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, b);
  const int cadre = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
  // The room is the tool-button sub-control less the style's default frame width on every side.
  ajouter(out, fen, b, sansMnemonique(b->text()), bouton.adjusted(cadre, cadre, -cadre, -cadre), Qt::AlignCenter,
          b->font());
}

void etiquette(QList<Legende>& out, QWidget* fen, QLabel* l) {
  // Rich text shows differently from its source, so such labels are not measured.
  if (l->text().isEmpty() || l->textFormat() == Qt::RichText ||
      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
    return;
  const int m = l->margin();
  QRect place = l->contentsRect().adjusted(m, m, -m, -m);
  // A word-wrapping label reflows its text, so only its height is held against the room.
  ajouter(out, fen, l, l->text(), place, l->alignment(), l->font(), !l->wordWrap());
}

void groupe(QList<Legende>& out, QWidget* fen, QGroupBox* g) {
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = g->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
  const QRect titre = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  const int avant = out.size();
  // The room: the title's rectangle, as far as the box itself reaches.
  ajouter(out, fen, g, sansMnemonique(g->title()), titre, Qt::AlignLeft | Qt::AlignVCenter, g->font());
  // The caption is replaced only when ajouter added one (a non-blank title): its room is the title
  // rectangle clipped to the box, and porteur lets couvertes check the box's own children against
  // the title.
  if (out.size() > avant) {
    Legende& l = out.last();
    l.place = (titre & g->rect()).translated(g->mapTo(fen, QPoint(0, 0)));
    l.porteur = true;
  }
}

void popup(QList<Legende>& out, QWidget* fen, QComboBox* c, bool donnees) {
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.frame = c->hasFrame();
  opt.currentText = c->currentText();
  opt.subControls = QStyle::SC_All;
  const QRect champ =
      c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).adjusted(1, 0, -1, 0);
  // Each item may come to show: the widest one counts.
  QString plusLarge = c->currentText();
  const QFontMetrics fm(c->font(), c);
  for (int i = 0; i < c->count(); ++i)
    if (fm.horizontalAdvance(c->itemText(i)) > fm.horizontalAdvance(plusLarge)) plusLarge = c->itemText(i);
  // Combo boxes named in donnees show data: they are measured by their current text, with width
  // not counted.
  ajouter(out, fen, c, donnees ? c->currentText() : plusLarge, champ, Qt::AlignLeft | Qt::AlignVCenter, c->font(),
          !donnees);
}

void champ(QList<Legende>& out, QWidget* fen, QLineEdit* e) {
  QStyleOptionFrame opt;
  opt.initFrom(e);
  opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  opt.midLineWidth = 0;
  opt.features = QStyleOptionFrame::None;
  QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
  // Two pixels are removed on each side of the style's contents rect.
  r.adjust(2, 0, -2, 0);  // the field's own margin on each side of its text
  // A field the user types in may scroll its text; one the program writes shows whole.
  const QString t = e->text().isEmpty() ? QStringLiteral("Xg") : e->text();
  ajouter(out, fen, e, t, r, (e->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, e->font(),
          e->isReadOnly() && !e->text().isEmpty(), !e->text().isEmpty());
}

void entetes(QList<Legende>& out, QWidget* fen, QHeaderView* h) {
  // Only horizontal headers with a model are measured; vertical headers give nothing.
  if (h->orientation() != Qt::Horizontal || !h->model()) return;
  for (int i = 0; i < h->count(); ++i) {
    if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.state |= QStyle::State_Horizontal;
    opt.orientation = Qt::Horizontal;
    opt.section = i;
    // The section's rectangle in viewport coordinates, as the header paints it.
    opt.rect = QRect(h->sectionViewportPosition(i), 0, h->sectionSize(i), h->height());
    opt.text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    opt.textAlignment = h->defaultAlignment();
    const QVariant a = h->model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole);
    if (a.isValid()) opt.textAlignment = Qt::Alignment(a.toInt());
    // The sort arrow takes room from the label, so the option carries it for the shown sort
    // section.
    if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
      opt.sortIndicator = h->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                         : QStyleOptionHeader::SortUp;
    const QRect place = h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h);
    // The caption belongs to the header's viewport, where the sections are painted.
    ajouter(out, fen, h->viewport(), opt.text, place, opt.textAlignment, h->font());
  }
}

// One cell's text, in the room the style draws it in: the cell less the
// item's text margin on each side.
void cellule(QList<Legende>& out, QWidget* fen, QAbstractItemView* vue, const QModelIndex& i, Qt::Alignment defaut) {
  // The horizontal text margin is the style's focus-frame margin plus one pixel.
  const int marge = vue->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) + 1;
  QFont f = vue->font();
  const QVariant fi = i.data(Qt::FontRole);
  if (fi.isValid()) f = fi.value<QFont>();
  const QVariant a = i.data(Qt::TextAlignmentRole);
  const Qt::Alignment align = a.isValid() ? Qt::Alignment(a.toInt()) : defaut;
  const QRect place = vue->visualRect(i).adjusted(marge, 0, -marge, 0);
  ajouter(out, fen, vue->viewport(), i.data(Qt::DisplayRole).toString(), place, align, f);
}

// The day names at the top of a calendar, in their cells.
void jours(QList<Legende>& out, QWidget* fen, QCalendarWidget* cal) {
  // The first QTableView inside the calendar; its row 0 holds the day names.
  auto* vue = cal->findChild<QTableView*>();
  if (!vue || !vue->model()) return;
  for (int c = 0; c < vue->model()->columnCount(); ++c) cellule(out, fen, vue, vue->model()->index(0, c), Qt::AlignCenter);
}

void barre(QList<Legende>& out, QWidget* fen, QMenuBar* m) {
  // A menu that no longer fits goes behind the bar's extension button: it is
  // shown nowhere on the bar.
  for (QAction* a : m->actions()) {
    if (!a->isVisible() || a->isSeparator()) continue;
    const QRect g = m->actionGeometry(a);
    // A menu counts as hidden when its geometry is empty or not wholly inside the bar.
    const bool cache = g.isEmpty() || !m->rect().contains(g);
    Legende l;
    l.controle = m;
    l.texte = sansMnemonique(a->text());
    // A 1x1 need means that a hidden menu, whose empty place is 0 wide, shows in coupees while a
    // shown one passes; with no ink it is never checked for cover or contrast.
    l.besoin = QSize(1, 1);
    l.place = cache ? QRect() : g.translated(m->mapTo(fen, QPoint(0, 0)));
    out.append(l);
  }
}

bool visibleDans(const QWidget* w, const QWidget* fenetre) {
  // Top-level children such as dialogs and pop-ups are left out.
  return !w->isWindow() && w->isVisibleTo(fenetre) && w->window() == fenetre;
}

// True when `haut` is painted after `bas` (it lies over it where they meet).
bool audessus(const QWidget* haut, const QWidget* bas) {
  QList<const QWidget*> cheminBas;
  for (const QWidget* p = bas; p; p = p->parentWidget()) cheminBas.prepend(p);
  QList<const QWidget*> cheminHaut;
  for (const QWidget* p = haut; p; p = p->parentWidget()) cheminHaut.prepend(p);
  int i = 0;
  while (i < cheminBas.size() && i < cheminHaut.size() && cheminBas[i] == cheminHaut[i]) ++i;
  // When one widget is an ancestor of the other, or they share no root, neither counts as above.
  if (i == 0 || i >= cheminBas.size() || i >= cheminHaut.size()) return false;
  const QObjectList& freres = cheminBas[i - 1]->children();
  // Siblings paint in the order of their parent's children list, so the later one lies over the
  // earlier one.
  return freres.indexOf(const_cast<QWidget*>(cheminHaut[i])) > freres.indexOf(const_cast<QWidget*>(cheminBas[i]));
}

bool ancetre(const QWidget* a, const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (p == a) return true;
  return false;
}

// A bare container draws nothing of its own.
bool transparent(const QWidget* w) {
  // Group boxes are also treated as transparent: their frame and title do not hide what sits in
  // them.
  return (w->metaObject() == &QWidget::staticMetaObject && !w->autoFillBackground()) ||
         w->testAttribute(Qt::WA_TransparentForMouseEvents) || qobject_cast<const QGroupBox*>(w);
}

double luminance(const QColor& c) {
  // Linearises each sRGB channel (0..1) and weights them as luminance; white gives 1, black 0.
  auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

}  // namespace

double rapportContraste(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  // The ratio runs from 1 (equal colours) to 21: white against black gives (1 + 0.05) / (0 + 0.05)
  // = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QList<Legende> legendes(QWidget* fenetre, const QSet<QString>& donnees) {
  QList<Legende> out;
  for (QWidget* w : fenetre->findChildren<QWidget*>()) {
    if (!visibleDans(w, fenetre)) continue;
    // QToolButton is tested before QAbstractButton, which it derives from; tool buttons named
    // "qt_…" are skipped.
    if (auto* b = qobject_cast<QToolButton*>(w)) {
      if (!b->objectName().startsWith(QLatin1String("qt_"))) outil(out, fenetre, b);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      bouton(out, fenetre, b);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      etiquette(out, fenetre, l);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      groupe(out, fenetre, g);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      popup(out, fenetre, c, donnees.contains(c->objectName()));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // The fields inside a pop-up or a spin box belong to it.
      if (!qobject_cast<QComboBox*>(e->parentWidget())) champ(out, fenetre, e);
    } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
      entetes(out, fenetre, h);
    } else if (auto* cal = qobject_cast<QCalendarWidget*>(w)) {
      jours(out, fenetre, cal);
    } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
      barre(out, fenetre, m);
    }
  }
  return out;
}

QList<Legende> cellules(QWidget* fenetre, QTableView* vue, const QList<int>& colonnes) {
  QList<Legende> out;
  const QRect vu = vue->viewport()->rect();
  // The view must have a model; only cells whose rectangle meets the viewport are measured.
  for (int r = 0; r < vue->model()->rowCount(); ++r)
    for (int c : colonnes) {
      const QModelIndex i = vue->model()->index(r, c);
      if (vu.intersects(vue->visualRect(i))) cellule(out, fenetre, vue, i, Qt::AlignLeft | Qt::AlignVCenter);
    }
  return out;
}

QStringList coupees(const QList<Legende>& l) {
  QStringList out;
  for (const Legende& g : l) {
    // Reported when the needed width exceeds the room or the ink is cut above or below.
    if (g.besoin.width() <= g.place.width() && !g.encreCoupee) continue;
    out << QStringLiteral("%1 «%2»: needs %3x%4, has %5x%6")
               .arg(nom(g.controle), g.texte)
               .arg(g.besoin.width())
               .arg(g.besoin.height())
               .arg(g.place.width())
               .arg(g.place.height());
  }
  return out;
}

QStringList couvertes(QWidget* fenetre, const QList<Legende>& l) {
  QStringList out;
  const QList<QWidget*> tous = fenetre->findChildren<QWidget*>();
  for (const Legende& g : l) {
    if (g.encre.isEmpty()) continue;
    for (QWidget* w : tous) {
      // Every visible, non-transparent widget that is neither the caption's control nor one of its
      // ancestors is checked against the ink.
      if (w == g.controle || !visibleDans(w, fenetre) || transparent(w) || ancetre(w, g.controle)) continue;
      const bool enfant = ancetre(g.controle, w);
      // A descendant of the control counts only when the control is a group box and the widget is
      // its direct child.
      if (enfant && !(g.porteur && w->parentWidget() == g.controle)) continue;
      // A widget outside the control's branch counts only when it is painted after it.
      if (!enfant && !audessus(w, g.controle)) continue;
      const QRect r(w->mapTo(fenetre, QPoint(0, 0)), w->size());
      if (r.intersects(g.encre)) out << QStringLiteral("%1 «%2» under %3").arg(nom(g.controle), g.texte, nom(w));
    }
  }
  return out;
}

QStringList illisibles(QWidget* fenetre, const QList<Legende>& l, double contraste) {
  QStringList out;
  const QImage image = fenetre->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The grab may have more pixels than logical units; the rectangles are scaled corner by corner
  // below.
  const qreal dpr = image.devicePixelRatio();
  for (const Legende& g : l) {
    // Disabled controls are not checked for contrast, nor are captions without ink.
    if (g.encre.isEmpty() || !g.controle->isEnabled()) continue;
    const QRect encre(QPoint(int(g.encre.left() * dpr), int(g.encre.top() * dpr)),
                      QPoint(int(g.encre.right() * dpr), int(g.encre.bottom() * dpr)));
    const QRect place(QPoint(int(g.place.left() * dpr), int(g.place.top() * dpr)),
                      QPoint(int(g.place.right() * dpr), int(g.place.bottom() * dpr)));
    // The background: the colour found most often around the ink, in the
    // text's room (or just outside it, when the ink fills it).
    QHash<QRgb, int> comptes;
    const QRect p = place & image.rect();
    // Counts the colours of the room's pixels that are not in the ink box.
    for (int y = p.top(); y <= p.bottom(); ++y)
      for (int x = p.left(); x <= p.right(); ++x)
        if (!encre.contains(x, y)) ++comptes[image.pixel(x, y)];
    const QRect autour = place.adjusted(-2, -2, 2, 2) & image.rect();
    // When the ink fills the whole room, a two-pixel ring just outside it is counted instead.
    if (comptes.isEmpty())
      for (int y = autour.top(); y <= autour.bottom(); ++y)
        for (int x = autour.left(); x <= autour.right(); ++x)
          if (!place.contains(x, y)) ++comptes[image.pixel(x, y)];
    if (comptes.isEmpty()) continue;
    // The most frequent colour is taken as the background; on a tie, any of the tied colours may
    // win.
    const QRgb fond = std::max_element(comptes.begin(), comptes.end(), [](int a, int b) { return a < b; }).key();
    // Only the best-contrasting ink pixel counts; starting at 1 means ink in the background colour
    // gives 1.
    double meilleur = 1;
    const QRect e = encre & image.rect();
    for (int y = e.top(); y <= e.bottom(); ++y)
      for (int x = e.left(); x <= e.right(); ++x)
        meilleur = std::max(meilleur, rapportContraste(QColor(image.pixel(x, y)), QColor(fond)));
    if (meilleur < contraste)
      out << QStringLiteral("%1 «%2»: ink against %3 at %4:1")
                 .arg(nom(g.controle), g.texte, QColor(fond).name())
                 .arg(meilleur, 0, 'f', 2);
  }
  return out;
}

QStringList couleursFixes(QWidget* fenetre) {
  QStringList out;
  const QPalette::ColorRole roles[] = {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                       QPalette::Text,   QPalette::Button,     QPalette::ButtonText};
  QList<QWidget*> tous = fenetre->findChildren<QWidget*>();
  tous.prepend(fenetre);
  for (QWidget* w : tous) {
    if (w != fenetre && !visibleDans(w, fenetre)) continue;
    // The palette the application gives this widget's class is the reference.
    const QPalette app = QApplication::palette(w);
    for (QPalette::ColorGroup groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      for (QPalette::ColorRole role : roles) {
        const QColor c = w->palette().color(groupe, role);
        // A colour equal to the application's, or to its link colour for that group, passes.
        if (c == app.color(groupe, role) || c == app.color(groupe, QPalette::Link)) continue;
        out << QStringLiteral("%1: %2 of group %3 is %4, the palette's %5")
                   .arg(nom(w))
                   .arg(int(role))
                   .arg(int(groupe))
                   .arg(c.name(), app.color(groupe, role).name());
      }
    // Input widgets must also keep their own text against their base at a ratio of at least 4.5.
    const bool champSaisie = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                             qobject_cast<QComboBox*>(w);
    const QPalette& p = w->palette();
    if (champSaisie &&
        rapportContraste(p.color(QPalette::Active, QPalette::Base), p.color(QPalette::Active, QPalette::Text)) < 4.5)
      out << QStringLiteral("%1: text %2 on base %3")
                 .arg(nom(w), p.color(QPalette::Active, QPalette::Text).name(),
                      p.color(QPalette::Active, QPalette::Base).name());
  }
  return out;
}

// A dark palette for the checks: grey text when disabled, and a disabled base equal to the window
// colour.
QPalette paletteSombre() {
  QPalette p;
  const QColor fenetre(0x35, 0x35, 0x35), base(0x2A, 0x2A, 0x2A), texte(0xEE, 0xEE, 0xEE), eteint(0x80, 0x80, 0x80);
  p.setColor(QPalette::Window, fenetre);
  p.setColor(QPalette::WindowText, texte);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, fenetre);
  p.setColor(QPalette::ToolTipBase, QColor(0x20, 0x20, 0x20));
  p.setColor(QPalette::ToolTipText, texte);
  p.setColor(QPalette::PlaceholderText, eteint);
  p.setColor(QPalette::Text, texte);
  p.setColor(QPalette::Button, fenetre);
  p.setColor(QPalette::ButtonText, texte);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Link, QColor(0x6C, 0xB4, 0xFF));
  p.setColor(QPalette::LinkVisited, QColor(0xB0, 0x8C, 0xFF));
  p.setColor(QPalette::Highlight, QColor(0x2F, 0x6E, 0xBA));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
  p.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
  p.setColor(QPalette::Dark, QColor(0x1E, 0x1E, 0x1E));
  p.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
  for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, r, eteint);
  p.setColor(QPalette::Disabled, QPalette::Base, fenetre);
  return p;
}

}  // namespace MesureFormes
