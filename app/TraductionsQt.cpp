#include "app/TraductionsQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace TraductionsQt {
bool installer(QCoreApplication& app) {
  auto* traducteur = new QTranslator(&app);
  // "qt" is the catalogue that gathers Qt's modules (qtbase, multimedia...).
  if (!traducteur->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traducteur;
    return false;
  }
  return app.installTranslator(traducteur);
}
}  // namespace TraductionsQt
