#pragma once
// Qt's own texts (file dialogs, standard buttons, edit menus) in French, from
// the translations Qt installs (Debian package qt6-translations-l10n).

class QCoreApplication;

namespace TraductionsQt {
// Loads Qt's French catalogue into the application; false when it is missing
// (Qt's texts then stay in English).
bool installer(QCoreApplication& app);
}  // namespace TraductionsQt
