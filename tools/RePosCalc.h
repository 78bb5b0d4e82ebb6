#pragma once
// Placement of the folder-window appearance window against the main window:
// docked beside it, kept at its remembered offset when the main window moves
// or changes size, and pulled back onto the first display. Pure computation.
// Sums are made in 32 bits; every value kept (x, y and the memory) is cut to
// 16 bits as it is stored.

#include <QRect>
#include <QSize>

namespace RePosCalc {

struct Memoire {
  qint16 DecalageL = 0;  // window Left - main Left when last remembered
  qint16 DecalageT = 0;
  qint16 MemWMw = 0;     // main window size then
  qint16 MemWMh = 0;
};

struct Resultat {
  qint16 x = 0;
  qint16 y = 0;
  bool deplacer = false;   // apply x, y to the window
  bool memoriser = false;  // the memory was updated
};

// A stored corner made safe to place: each coordinate brought within the 16
// bits every frame of the program keeps, so that no sum with a size can
// overflow; placer() then pulls the window onto the display.
QPoint origineBornee(qint64 gauche, qint64 haut);

// `principale` and `fenetre` are Left, Top, Width, Height; `ecran` the first display's full size.
Resultat placer(bool suivre, bool ancrer, const QRect& principale, const QRect& fenetre, const QSize& ecran,
                Memoire& memoire);

}  // namespace RePosCalc
