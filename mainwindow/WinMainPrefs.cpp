// The preferences keys kept in the main window's controls and in the
// folder-window appearance window: gathered before a write, applied after a read.
#include <QCheckBox>
#include <QLineEdit>

#include "app/OutilFenetre.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "prefs/PrefsLien.h"
#include "tools/RePosCalc.h"
#include "tools/WinIcDoss.h"
#include "widgets/BoutonSegment.h"
#include "widgets/GroupeRadio.h"

// Turns the window's current state into a PrefsFenetres value (recueillirPrefs) and pushes such a
// value back into the window (appliquerPrefs). The two methods mirror each other key by key. Most
// keys come from the window's check boxes, radio groups and text fields, some from the memoires_
// store, and the column widths and delete-button memory from the file list. Both methods hand the
// same value to the folder-window appearance window last, when that window exists, so that window
// gathers or applies its own keys.
PrefsFenetres WinMain::recueillirPrefs() const {
  PrefsFenetres v;
  // A minimised window's geometry is its iconified frame, so the normal geometry is saved to
  // reopen at the restored size.
  QRect g = isMinimized() ? normalGeometry() : geometry();
  // Each coordinate is narrowed to 16 bits to fit the stored frame.
  v.cadreWinMain = {qint16(g.left()), qint16(g.top()), qint16(g.width()), qint16(g.height())};
  v.affWinIcDoss = SegButtWinIcDoss->segmentSelectionne();
  // One entry per toggle, keyed by the tool's name, holding whether its window is shown.
  for (const Bascule& b : bascules_) v.affOutils[QLatin1String(b.outil->nom)] = b.bouton->segmentSelectionne();
  v.largeurColListFich = fileList_->largeursColonnes();
  // Always written as 10, whatever the list actually holds.
  v.nbColListFich = 10;

  v.aliasOrg = CheckBoxAliasOrg->isChecked();
  v.contDoss = CheckBoxContDoss->isChecked();
  v.nivSsDoss = TextFieldNivSsDoss->text();
  v.listSsDoss = CheckBoxListSsDoss->isChecked();
  v.listInvis = CheckBoxListInvis->isChecked();

  v.remplTxt = CheckBoxRemplTxt->isChecked();
  v.memTextArech = memoires_.MemTextArech;
  v.memTextArempl = memoires_.MemTextArempl;
  v.mtPSfix = memoires_.MtPSfix;
  v.ajPSfix = memoires_.AjPSfix;
  v.prefixer = CheckBoxPrefix->isChecked();
  // Read with mode -2 here, while appliquerPrefs stores it back with mode -1.
  v.masquePrefix = MemPrefix(":a:", -2);
  v.suffixer = CheckBoxSuffix->isChecked();
  v.masqueSuffix = MemSuffix(":a:", -2);
  v.epureNom = CheckBoxEpureNom->isChecked();
  v.casseSbl = CheckBoxCasseSbl->isChecked();

  v.casseNom = RadGrpCasseNom->selectedIndex();
  v.casseExt = RadGrpCasseExt->selectedIndex();
  v.masqueExt = RadGrpMasqueExt->selectedIndex();
  v.ajoutExt = RadGrpAjoutExt->selectedIndex();
  v.memTextAjExt = memoires_.MemTextAjExt;
  v.effTypeCreat = CheckBoxEffTypeCreat->isChecked();
  v.modifDate = RadGrpModifDate->selectedIndex();
  v.ajSec = memoires_.AjSec;
  v.verrouil = RadGrpVerrouil->selectedIndex();
  v.majIcFinder = CheckBoxMajIcFinder->isChecked();
  v.memButDelList = fileList_->memButDelList();
  v.memButResReg = memoires_.MemButResReg;

  // Without an instance, the appearance window's keys keep whatever value v already holds.
  if (WinIcDoss* ic = WinIcDoss::instance()) ic->recueillirPrefs(v);
  return v;
}

void WinMain::appliquerPrefs(const PrefsFenetres& v) {
  setGeometry(QRect(v.cadreWinMain[0], v.cadreWinMain[1], v.cadreWinMain[2], v.cadreWinMain[3]));
  SegButtWinIcDoss->setSegmentSelectionne(v.affWinIcDoss);
  // A tool name missing from the map gets the map's default value.
  for (const Bascule& b : bascules_) b.bouton->setSegmentSelectionne(v.affOutils.value(QLatin1String(b.outil->nom)));
  // The widths are kept on the window as well as handed to the list.
  ColumnWidths = v.largeurColListFich;
  fileList_->appliquerLargeurs(v.largeurColListFich);

  CheckBoxAliasOrg->setChecked(v.aliasOrg);
  CheckBoxContDoss->setChecked(v.contDoss);
  TextFieldNivSsDoss->setText(v.nivSsDoss);
  CheckBoxListSsDoss->setChecked(v.listSsDoss);
  CheckBoxListInvis->setChecked(v.listInvis);

  CheckBoxRemplTxt->setChecked(v.remplTxt);
  memoires_.MemTextArech = v.memTextArech;
  memoires_.MemTextArempl = v.memTextArempl;
  // Narrowed back to the 8-bit field of memoires_.
  memoires_.MtPSfix = qint8(v.mtPSfix);
  memoires_.AjPSfix = v.ajPSfix;
  CheckBoxPrefix->setChecked(v.prefixer);
  MemPrefix(v.masquePrefix, -1);
  CheckBoxSuffix->setChecked(v.suffixer);
  MemSuffix(v.masqueSuffix, -1);
  CheckBoxEpureNom->setChecked(v.epureNom);
  CheckBoxCasseSbl->setChecked(v.casseSbl);

  RadGrpCasseNom->setSelectedIndex(v.casseNom);
  RadGrpCasseExt->setSelectedIndex(v.casseExt);
  RadGrpMasqueExt->setSelectedIndex(v.masqueExt);
  RadGrpAjoutExt->setSelectedIndex(v.ajoutExt);
  memoires_.MemTextAjExt = v.memTextAjExt;
  CheckBoxEffTypeCreat->setChecked(v.effTypeCreat);
  RadGrpModifDate->setSelectedIndex(v.modifDate);
  memoires_.AjSec = v.ajSec;
  RadGrpVerrouil->setSelectedIndex(v.verrouil);
  CheckBoxMajIcFinder->setChecked(v.majIcFinder);
  // Both memories are stored wider in the preferences and narrowed to 16 bits here.
  fileList_->setMemButDelList(qint16(v.memButDelList));
  memoires_.MemButResReg = qint16(v.memButResReg);

  if (WinIcDoss* ic = WinIcDoss::instance()) ic->appliquerPrefs(v);
}
