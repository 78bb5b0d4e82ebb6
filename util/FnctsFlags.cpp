/*
 * Defines the Fncts globals and their start values: every flag false, the strings and lists empty,
 * and both optionals empty. ArretUrg alone is atomic, so that workers can read it.
 */
#include "util/FnctsFlags.h"

namespace Fncts {
bool DrapMenu = false;
bool AinitProg = false;
bool DrapDiagBox = false;
std::atomic<bool> ArretUrg{false};
bool AffHelpTag = false;
bool AlertVerAjour = false;
QString TexteVerMaJ;
std::optional<QLocale> AlocaleProg;
std::optional<QStringConverter::Encoding> DefAppEncod;
QString DossierPref;
QStringList TabFontNoms;
QStringList TabFontTailles;
QStringList TabFontHauts;
}  // namespace Fncts
