#pragma once
// Program-wide flags of the Fncts module. They are assigned their start values
// once, before the application object or any window exists.

#include <QLocale>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <atomic>
#include <optional>

namespace Fncts {

extern bool DrapMenu;                 // the interface is idle (False until start-up shows the window)
extern bool AinitProg;                // start-up complete: option handlers may react
extern bool DrapDiagBox;              // a message or file dialog of Fncts is open
extern std::atomic<bool> ArretUrg;    // stop request, read by workers and time slices
extern bool AffHelpTag;               // help tags shown
extern bool AlertVerAjour;            // the update check reports every outcome (False: only a new release)
extern QString TexteVerMaJ;           // update-check answer or connection error waiting to be read
extern std::optional<QLocale> AlocaleProg;                     // none: compare without a locale
extern std::optional<QStringConverter::Encoding> DefAppEncod;  // encoding of our own text files
extern QString DossierPref;           // the data folder (native path), empty until chosen

extern QStringList TabFontNoms;       // font tables, filled by CreerTabFonts
extern QStringList TabFontTailles;
extern QStringList TabFontHauts;

}  // namespace Fncts
