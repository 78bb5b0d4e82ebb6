#pragma once
// Localised texts of the main window's forms, fetched by name. The default is
// the French text without its leading mark.

#include <QString>

namespace TexteLoc {
QString txt(const char* nom, const QString& defaut);
}
