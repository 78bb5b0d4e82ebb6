// The preferences keys kept in the main window's controls and in the
// folder-window appearance window: gathered before a write, applied after a read.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "widgets/BoutonSegment.h"
#include "widgets/GroupeRadio.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "prefs/PrefsLien.h"
#include "tools/WinIcDoss.h"

PrefsFenetres WinMain::recueillirPrefs() const {
  PrefsFenetres v;
  QRect g = isMinimized() ? normalGeometry() : geometry();
  v.cadreWinMain = {qint16(g.left()), qint16(g.top()), qint16(g.width()), qint16(g.height())};
  v.affWinIcDoss = SegButtWinIcDoss->segmentSelectionne();
  v.affWinClDoss = SegButtWinClDoss->segmentSelectionne();
  v.affWinAlDoss = SegButtWinAlDoss->segmentSelectionne();
  v.affWinBtmod = SegButtWinBtmod->segmentSelectionne();
  v.largeurColListFich = fileList ? fileList->largeursColonnes() : ColumnWidths;
  v.nbColListFich = 10;

  v.aliasOrg = CheckBoxAliasOrg->isChecked();
  v.contDoss = CheckBoxContDoss->isChecked();
  v.nivSsDoss = TextFieldNivSsDoss->text();
  v.listSsDoss = CheckBoxListSsDoss->isChecked();
  v.listInvis = CheckBoxListInvis->isChecked();

  v.remplTxt = CheckBoxRemplTxt->isChecked();
  v.memTextArech = MemTextArech;
  v.memTextArempl = MemTextArempl;
  v.mtPSfix = MtPSfix;
  v.ajPSfix = AjPSfix;
  v.prefixer = CheckBoxPrefix->isChecked();
  v.masquePrefix = crochets.MemPrefix ? crochets.MemPrefix(":a:", -2) : masquePrefix_;
  v.suffixer = CheckBoxSuffix->isChecked();
  v.masqueSuffix = crochets.MemSuffix ? crochets.MemSuffix(":a:", -2) : masqueSuffix_;
  v.epureNom = CheckBoxEpureNom->isChecked();
  v.casseSbl = CheckBoxCasseSbl->isChecked();

  v.casseNom = RadGrpCasseNom->selectedIndex();
  v.casseExt = RadGrpCasseExt->selectedIndex();
  v.masqueExt = RadGrpMasqueExt->selectedIndex();
  v.ajoutExt = RadGrpAjoutExt->selectedIndex();
  v.memTextAjExt = MemTextAjExt;
  v.effTypeCreat = CheckBoxEffTypeCreat->isChecked();
  v.modifDate = RadGrpModifDate->selectedIndex();
  v.ajSec = AjSec;
  v.verrouil = RadGrpVerrouil->selectedIndex();
  v.majIcFinder = CheckBoxMajIcFinder->isChecked();
  v.memButDelList = fileList ? fileList->memButDelList() : MemButDelList;
  v.memButResReg = MemButResReg;

  if (WinIcDoss* ic = WinIcDoss::instance()) {
    const QRect f = ic->geometry();
    v.winIcDossLeft = f.left();
    v.winIcDossTop = f.top();
    v.winIcDossWidth = f.width();
    v.winIcDossHeight = f.height();
    v.barOutilsF = ic->RadGrpBarOutilsF->selectedIndex();
    v.posTxt = ic->RadGrpPosTxt->selectedIndex();
    v.affInfoF = ic->RadGrpAffInfoF->selectedIndex();
    v.apIcon = ic->RadGrpApIcon->selectedIndex();
    v.taillTxt = ic->RadGrpTaillTxt->selectedIndex();
    v.indTaillTxt = ic->PopupTaillTxt->currentIndex();
    v.nbRowsTaillTxt = ic->PopupTaillTxt->count();
    v.rang = ic->RadGrpRang->selectedIndex();
    v.indRang = ic->PopupRang->currentIndex();
    v.nbRowsRang = ic->PopupRang->count();
    v.taillicon = ic->RadGrpTaillicon->selectedIndex();
    v.valTaillicon = ic->SliderTaillicon->value();
    v.minTaillicon = ic->SliderTaillicon->minimum();
    v.maxTaillicon = ic->SliderTaillicon->maximum();
    v.ticIgQDoss = ic->CheckBoxTicIgQDoss->isChecked();
  }
  return v;
}

void WinMain::appliquerPrefs(const PrefsFenetres& v) {
  setGeometry(QRect(v.cadreWinMain[0], v.cadreWinMain[1], v.cadreWinMain[2], v.cadreWinMain[3]));
  SegButtWinIcDoss->setSegmentSelectionne(v.affWinIcDoss);
  SegButtWinClDoss->setSegmentSelectionne(v.affWinClDoss);
  SegButtWinAlDoss->setSegmentSelectionne(v.affWinAlDoss);
  SegButtWinBtmod->setSegmentSelectionne(v.affWinBtmod);
  ColumnWidths = v.largeurColListFich;
  if (fileList) fileList->appliquerLargeurs(v.largeurColListFich);

  CheckBoxAliasOrg->setChecked(v.aliasOrg);
  CheckBoxContDoss->setChecked(v.contDoss);
  TextFieldNivSsDoss->setText(v.nivSsDoss);
  CheckBoxListSsDoss->setChecked(v.listSsDoss);
  CheckBoxListInvis->setChecked(v.listInvis);

  CheckBoxRemplTxt->setChecked(v.remplTxt);
  MemTextArech = v.memTextArech;
  MemTextArempl = v.memTextArempl;
  MtPSfix = qint8(v.mtPSfix);
  AjPSfix = v.ajPSfix;
  CheckBoxPrefix->setChecked(v.prefixer);
  masquePrefix_ = v.masquePrefix;
  if (crochets.MemPrefix) crochets.MemPrefix(v.masquePrefix, -1);
  CheckBoxSuffix->setChecked(v.suffixer);
  masqueSuffix_ = v.masqueSuffix;
  if (crochets.MemSuffix) crochets.MemSuffix(v.masqueSuffix, -1);
  CheckBoxEpureNom->setChecked(v.epureNom);
  CheckBoxCasseSbl->setChecked(v.casseSbl);

  RadGrpCasseNom->setSelectedIndex(v.casseNom);
  RadGrpCasseExt->setSelectedIndex(v.casseExt);
  RadGrpMasqueExt->setSelectedIndex(v.masqueExt);
  RadGrpAjoutExt->setSelectedIndex(v.ajoutExt);
  MemTextAjExt = v.memTextAjExt;
  CheckBoxEffTypeCreat->setChecked(v.effTypeCreat);
  RadGrpModifDate->setSelectedIndex(v.modifDate);
  AjSec = v.ajSec;
  RadGrpVerrouil->setSelectedIndex(v.verrouil);
  CheckBoxMajIcFinder->setChecked(v.majIcFinder);
  MemButDelList = qint16(v.memButDelList);
  if (fileList) fileList->setMemButDelList(qint16(v.memButDelList));
  MemButResReg = qint16(v.memButResReg);

  if (WinIcDoss* ic = WinIcDoss::instance()) {
    ic->RadGrpBarOutilsF->setSelectedIndex(v.barOutilsF);
    ic->RadGrpPosTxt->setSelectedIndex(v.posTxt);
    ic->RadGrpAffInfoF->setSelectedIndex(v.affInfoF);
    ic->RadGrpApIcon->setSelectedIndex(v.apIcon);
    ic->RadGrpTaillTxt->setSelectedIndex(v.taillTxt);
    if (v.indTaillTxt >= 0 && v.indTaillTxt < ic->PopupTaillTxt->count())
      ic->PopupTaillTxt->setCurrentIndex(v.indTaillTxt);
    ic->RadGrpRang->setSelectedIndex(v.rang);
    if (v.indRang >= 0 && v.indRang < ic->PopupRang->count()) ic->PopupRang->setCurrentIndex(v.indRang);
    ic->SliderTaillicon->setValue(v.valTaillicon);
    ic->RadGrpTaillicon->setSelectedIndex(v.taillicon);
    ic->CheckBoxTicIgQDoss->setChecked(v.ticIgQDoss);
    // Placed once the main window's own frame is in force.
    if (v.cadreWinIcDossLu) ic->setGeometry(QRect(QPoint(v.winIcDossLeft, v.winIcDossTop), ic->size()));
    ic->RePosFenetr(false, !v.cadreWinIcDossLu);
  }
}
