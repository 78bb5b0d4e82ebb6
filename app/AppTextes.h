#pragma once
// Captions and messages used by the application shell, fetched anew at each use.
#include <QString>

namespace AppTextes {
// The localised text of that name (without its leading mark), or `fallback`
// with its mark removed when the name is unknown.
QString texte(const char* name, const char* fallback);
}  // namespace AppTextes
