#pragma once
// The program-wide settings of the application object, as one value: restored
// from and saved to the preferences file, read and changed by the windows.
// Fields in their declared order, with their values at creation.
//
// Conventions of the fields:
//  - a "file-system item or none" is a QString holding the native absolute
//    path; the empty string is none;
//  - a "date-time or none" is a QDateTime; an invalid (null) QDateTime is none;
//  - window frames are {left, top, width, height}.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <map>

#include "platform/ItemIdentity.h"

struct AppReglages {
  std::array<qint16, 4> WExtPos{0, 0, 0, 0};      // frame of WinExt
  QStringList TabExt;                             // extension table: extensions (".txt")
  QStringList TabCreat;                           //   creator codes
  QStringList TabType;                            //   type codes
  bool SortTriListTabExt = false;                 // WinExt list sort direction (true = ascending)
  qint16 ColTriListTabExt = 0;                    // WinExt list sort column
  QString LargeColListTabExt;                     // WinExt list column widths
  QString DerEltSelect;                           // element last chosen or handled (item or none)
  QString CarAutorisesWeb;                        // characters the web purge keeps
  bool AutoCheckUpdt = false;                     // daily automatic update check
  QDateTime DateDuJour;                           // this launch (none at creation)
  QDateTime DateDerLaunch;                        // previous launch (none at creation)
  bool DejaDonne = false;                         // the user said he has donated
  bool FermCalClic = false;                       // date chooser closes on a day click
  QStringList CarFindWeb;                         // web purge: texts replaced...
  QStringList CarReplWeb;                         // ...by these (same count)
  QString DossHashPath;                           // folder last chosen for checksum files
  QList<bool> NomsAnettDrp;                       // cleaning list: ticked flags...
  QStringList NomsAnettTxt;                       // ...and names
  bool WinClConfSupp = false;                     // cleaner asks before each deletion
  QString DossAnett;                              // folder to clean (item or none)
  QString DossTalias;                             // alias keeper folder (item or none)
  QString FichTalias;                             // alias list file (item or none)
  // A tool's folder as it was picked: its path then and the folder it led
  // to. Kept for this session only (the preferences file keeps the path
  // alone); a path it was not taken for has none yet. Nothing more is kept
  // of it where names own their numbers (platform/ItemLook.h): a folder is
  // seen by its kind, which its hold checks; its size and times follow its
  // contents. A folder replaced by another on such a server goes unseen.
  struct DossierChoisi {
    QString chemin;
    platform::ItemIdentity identite;
  };
  DossierChoisi DossAnettChoisi;                  // the folder of DossAnett
  DossierChoisi DossTaliasChoisi;                 // the folder of DossTalias
  bool WinAlConfAlias = false;                    // alias keeper asks before each re-creation
  bool WinAlVrifExtLnk = false;                   // alias keeper checks the ".lnk" extension
  QString TnrmCryptHash;                          // algorithm of the checksum button
  QString TspcCryptHash;                          // algorithm of the checksum text files
  std::array<qint16, 3> IndLstBxFont{0, 0, 0};    // font name/size/height indexes of the lists
  bool AppNapHighCpu = false;                     // keep full speed during long runs
  // Frames of the tool windows by window name; a std::map so that a window
  // may hold its entry by reference while others are added.
  std::map<QString, std::array<qint16, 4>> CadresOutils;

  // Where a file or folder dialog opens for `item` (none: the element last
  // chosen): a folder on itself, anything else on its parent; none when
  // neither is known.
  QString dossierDepart(const QString& item) const;
};
