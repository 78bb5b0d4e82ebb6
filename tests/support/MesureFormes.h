#pragma once
// What a shown window makes of its captions, measured as the style draws
// them: each caption whole in the room its control gives it, no control
// stacked over its ink, its ink readable on what lies behind it, and the
// colours of texts and fields taken from the palette. For the form tests at
// the desktop's font sizes and in dark palettes.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

namespace MesureFormes {

// One caption of a control: its text, the room the style gives it and where
// its ink lies, in the window's coordinates.
struct Legende {
  QWidget* controle = nullptr;
  QString texte;
  QRect place;        // the room the text is drawn in (clipped by the control's ancestors)
  QSize besoin;       // the text's advance and ink height (width 0: data that may scroll)
  QRect encre;        // its ink, inside the room (none for an empty field)
  bool encreCoupee = false;  // the room cuts the ink above or below
  bool porteur = false;  // a group box's title: its own children may not cover it
};

// Every caption of the visible controls of `fenetre` (shown). The pop-ups
// named in `donnees` hold data rather than captions (font names, accounts):
// only their line height counts.
QList<Legende> legendes(QWidget* fenetre, const QSet<QString>& donnees = {});

// The texts of the rows shown in the columns `colonnes` of a list, each in
// the room its cell gives it (the columns sized to show their values whole).
QList<Legende> cellules(QWidget* fenetre, QTableView* vue, const QList<int>& colonnes);

// One line per caption cut: "<control> «text»: needs WxH, has wxh".
QStringList coupees(const QList<Legende>& l);
// One line per caption under another control: "<control> «text» under <other>".
QStringList couvertes(QWidget* fenetre, const QList<Legende>& l);
// Captions of enabled controls whose ink, as grabbed, stands out from the
// background behind it by less than `contraste` (the WCAG ratio).
QStringList illisibles(QWidget* fenetre, const QList<Legende>& l, double contraste);
// Controls whose palette holds, for a text, window, field or button role,
// another colour than the application's palette (links may take its Link
// colour), and fields whose text does not stand out from their base.
QStringList couleursFixes(QWidget* fenetre);

// The WCAG contrast ratio of two colours (1 to 21).
double rapportContraste(const QColor& a, const QColor& b);

// A complete dark palette, as a dark desktop theme gives one.
QPalette paletteSombre();

}  // namespace MesureFormes
