#pragma once
// Every setting that the preferences file carries, as plain values: the
// application object's share and the windows' share (PrefsFenetres). The
// reader starts from the live values (a key without a default leaves its
// target as it was) and the writer writes them.

#include "prefs/PrefsFenetres.h"
#include "prefs/PrefsFormes.h"
#include "prefs/PrefsOutil.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct PrefsDonnees {
  QDateTime dateDuJour;      // start of this run (written as "Date Launch")
  QDateTime dateDerLaunch;   // start of the previous run (read)
  bool dejaDonne = false;
  bool autoCheckUpdt = false;
  int volume = 0;            // written: the current volume; after a read: 0..100
  bool appNapHighCpu = false;
  bool affHelpTag = true;    // read only, never written

  PrefsFormes::Cadre wExtPos{0, 0, 0, 0};
  // The tool windows in written order, with their frames; their shown-at-quit
  // flags are the main window's (fen.affOutils). A tool missing here has no
  // keys written or read.
  QList<PrefsOutil> outils;
  QString largeColListTabExt;
  qint16 colTriListTabExt = 0;
  bool sortTriListTabExt = true;

  bool fermCalClic = false;
  // Font choice of the list controls as a TAB list: plain font name, size
  // text, row-height increment text. Written: composed from the font tables;
  // after a read: the loaded text, turned into indexes by the font step.
  QString policeTexte;
  QString derEltSelect;      // native path, "" for none
  QString dossHashPath;
  QString carAutorisesWeb;
  QStringList carFindWeb;
  QStringList carReplWeb;
  QString tnrmCryptHash;
  QString tspcCryptHash;

  QStringList tabExt;
  QStringList tabType;
  QStringList tabCreat;
  QString dossAnett;         // native path, "" for none
  QList<bool> nomsAnettDrp;
  QStringList nomsAnettTxt;
  bool winClConfSupp = false;
  QString dossTalias;
  QString fichTalias;
  bool winAlVrifExtLnk = false;
  bool winAlConfAlias = false;

  PrefsFenetres fen;
};
