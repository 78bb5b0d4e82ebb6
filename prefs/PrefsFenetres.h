#pragma once
// The settings that the preferences file keeps in the main window's controls
// and in the folder-window appearance window WinIcDoss. The main window fills
// this from its controls before a write and applies it after a read. Member
// initialisers are the controls' built values.

#include <QHash>
#include <QString>
#include <array>

struct PrefsFenetres {
  // --- Main window frame and side-window toggles ---------------------------
  // Before a write: WinMain's frame (restored first when it reports 0 x 0).
  // After a read: the tested frame, to be applied (Left, Top, Width, Height).
  std::array<qint16, 4> cadreWinMain{20, 60, 860, 640};
  bool affWinIcDoss = false;  // segment 0 of SegButtWinIcDoss
  // The tool windows' toggles, by window name (absent: off); written from
  // the windows open at the quit.
  QHash<QString, bool> affOutils;

  // WinIcDoss frame. Before a write: its Left, Top, Width, Height. After a
  // read: when cadreWinIcDossLu, set Left/Top from these, then in every case
  // call WinIcDoss.RePosFenetr(false, !cadreWinIcDossLu).
  int winIcDossLeft = 0;
  int winIcDossTop = 0;
  int winIcDossWidth = 488;
  int winIcDossHeight = 404;
  bool cadreWinIcDossLu = false;

  // Column widths of ListBoxFich, as the list gives them back.
  QString largeurColListFich = QStringLiteral("40,*,40,25%,60,140,20,0,0,0");
  int nbColListFich = 10;

  // --- List-building options -----------------------------------------------
  bool aliasOrg = true;      // CheckBoxAliasOrg
  bool contDoss = false;     // CheckBoxContDoss
  QString nivSsDoss = QStringLiteral("10");  // text of TextFieldNivSsDoss
  bool listSsDoss = false;   // CheckBoxListSsDoss
  bool listInvis = false;    // CheckBoxListInvis

  // --- Name options ----------------------------------------------------------
  bool remplTxt = false;     // CheckBoxRemplTxt
  QString memTextArech;      // WinMain.MemTextArech (last valid search text)
  QString memTextArempl;     // WinMain.MemTextArempl
  int mtPSfix = 1;           // WinMain.MtPSfix
  qint32 ajPSfix = 0;        // WinMain.AjPSfix
  bool prefixer = false;     // CheckBoxPrefix
  QString masquePrefix = QStringLiteral("::-");  // memorised prefix mask (MemPrefix)
  bool suffixer = false;     // CheckBoxSuffix
  QString masqueSuffix = QStringLiteral("-::");  // memorised suffix mask (MemSuffix)
  bool epureNom = false;     // CheckBoxEpureNom
  bool casseSbl = true;      // CheckBoxCasseSbl

  // --- Extension, date and lock options ----------------------------------------
  int casseNom = 0;          // RadGrpCasseNom (0..3)
  int casseExt = 0;          // RadGrpCasseExt (0..3)
  int masqueExt = 0;         // RadGrpMasqueExt (0..2)
  int ajoutExt = 0;          // RadGrpAjoutExt (0..3)
  QString memTextAjExt;      // WinMain.MemTextAjExt
  bool effTypeCreat = false; // CheckBoxEffTypeCreat
  int modifDate = 0;         // RadGrpModifDate (0..2)
  qint32 ajSec = 0;          // WinMain.AjSec
  int verrouil = 0;          // RadGrpVerrouil (0..2)
  bool majIcFinder = false;  // CheckBoxMajIcFinder
  int memButDelList = 1;     // WinMain.MemButDelList (0..1)
  int memButResReg = 2;      // WinMain.MemButResReg (0..2)

  // --- WinIcDoss controls --------------------------------------------------------
  int barOutilsF = 0;        // RadGrpBarOutilsF (0..2)
  int posTxt = 0;            // RadGrpPosTxt (0..2)
  int affInfoF = 0;          // RadGrpAffInfoF (0..2)
  int apIcon = 0;            // RadGrpApIcon (0..2)
  int taillTxt = 0;          // RadGrpTaillTxt (0..1)
  int indTaillTxt = 2;       // PopupTaillTxt.SelectedRowIndex (-1: none)
  int nbRowsTaillTxt = 7;    // PopupTaillTxt.RowCount
  int rang = 0;              // RadGrpRang (0..1)
  int indRang = 0;           // PopupRang.SelectedRowIndex (-1: none)
  int nbRowsRang = 8;        // PopupRang.RowCount
  int taillicon = 0;         // RadGrpTaillicon (0..1)
  int valTaillicon = 16;     // SliderTaillicon.Value
  int minTaillicon = 16;     // SliderTaillicon.MinimumValue
  int maxTaillicon = 512;    // SliderTaillicon.MaximumValue
  bool ticIgQDoss = false;   // CheckBoxTicIgQDoss
};
