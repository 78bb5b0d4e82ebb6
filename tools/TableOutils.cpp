#include "tools/TableOutils.h"

#include "texts/Localisation.h"
#include "tools/WinAlDoss.h"
#include "tools/WinBtmod.h"
#include "tools/WinClDoss.h"

const QList<OutilFenetre>& TableOutils::lignes() {
  using T = Occupation::Travail;
  static const QList<OutilFenetre> t = {
      {T::Nettoyage, "WinClDoss", &Localisation::Btn_WinCl, "WinClDossMenu", "SegButtWinClDoss",
       {20, 529, 134, 24}, 27, true, [](bool c) -> QWidget* { return WinClDoss::instance(c); }},
      {T::Alias, "WinAlDoss", &Localisation::Btn_WinAl, "WinAlDossMenu", "SegButtWinAlDoss",
       {172, 529, 134, 24}, 28, true, [](bool c) -> QWidget* { return WinAlDoss::instance(c); }},
      {T::Permissions, "WinBtmod", &Localisation::Btn_WinBm, "WinBtmodMenu", "SegButtWinBtmod",
       {324, 529, 134, 24}, 36, false, [](bool c) -> QWidget* { return WinBtmod::instance(c); }},
  };
  return t;
}

const OutilFenetre* TableOutils::parNom(const QString& nom) {
  for (const OutilFenetre& o : lignes())
    if (nom == QLatin1String(o.nom)) return &o;
  return nullptr;
}
