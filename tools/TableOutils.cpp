/*
 * Holds the fixed table of the three tool windows and finds a row by its name.
 */
#include "tools/TableOutils.h"

#include "texts/Localisation.h"
#include "tools/WinAlDoss.h"
#include "tools/WinBtmod.h"
#include "tools/WinClDoss.h"

const QList<OutilFenetre>& TableOutils::lignes() {
  using O = Occupation;
  // Built once on first call and kept for the whole run, so the row pointers parNom returns stay
  // valid.
  static const QList<OutilFenetre> t = {
      {O::travailOutil<WinClDoss>(), "WinClDoss", &Localisation::Btn_WinCl, "WinClDossMenu", "SegButtWinClDoss",
       {20, 529, 134, 24}, 27, true, [](bool c) -> QWidget* { return WinClDoss::instance(c); }},
      {O::travailOutil<WinAlDoss>(), "WinAlDoss", &Localisation::Btn_WinAl, "WinAlDossMenu", "SegButtWinAlDoss",
       {172, 529, 134, 24}, 28, true, [](bool c) -> QWidget* { return WinAlDoss::instance(c); }},
      {O::travailOutil<WinBtmod>(), "WinBtmod", &Localisation::Btn_WinBm, "WinBtmodMenu", "SegButtWinBtmod",
       {324, 529, 134, 24}, 36, false, [](bool c) -> QWidget* { return WinBtmod::instance(c); }},
  };
  return t;
}

const OutilFenetre* TableOutils::parNom(const QString& nom) {
  // Linear search over the rows by exact name; an unknown name gives null.
  for (const OutilFenetre& o : lignes())
    if (nom == QLatin1String(o.nom)) return &o;
  return nullptr;
}
