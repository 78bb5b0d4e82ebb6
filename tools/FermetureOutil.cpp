/*
 * Holds the close decision and frame rules every tool window shares. decider maps a close request
 * to one of three outcomes from App's quit flags and the busy state. cadreOuverture checks a
 * stored frame against the first screen, while cadreFenetre and placer read and set the geometry.
 * toucheEchap turns Escape into a stop request.
 */
#include "tools/FermetureOutil.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include "app/App.h"
#include "app/PlaySound.h"
#include "util/Occupation.h"
#include "util/Sounds.h"

namespace FermetureOutil {

Issue decider(bool appQuitting) {
  App* app = App::instance();
  if (appQuitting) {
    if (app->DrapOkQuit) return Issue::FermeeSansCadre;
    // The main window's quit protocol starts when one is set; this window stays open meanwhile.
    if (app->DemandeQuitter) app->DemandeQuitter();
    return Issue::Refusee;
  }
  if (!Occupation::instance().libre()) {
    Fncts::BeepNbT(1);
    return Issue::Refusee;
  }
  return Issue::Fermee;
}

CadreFenetre::Cadre cadreOuverture(const CadreFenetre::Cadre& stocke, const QSize& minimum,
                                   const CadreFenetre::Cadre& repli) {
  const QList<QScreen*> ecrans = QGuiApplication::screens();
  const QRect ecran = ecrans.isEmpty() ? QRect(0, 0, 1920, 1080) : ecrans.first()->geometry();
  return CadreFenetre::verifier(stocke, minimum, ecran, repli);
}

CadreFenetre::Cadre cadreFenetre(const QWidget& fenetre) {
  // A minimised window reports its normal geometry, so the frame kept is the unminimised one.
  const QRect g = fenetre.isMinimized() ? fenetre.normalGeometry() : fenetre.geometry();
  // Each value is clamped to the 16-bit range, e.g. a width of 40000 becomes 32767.
  auto seize = [](int v) { return qint16(qBound<int>(INT16_MIN, v, INT16_MAX)); };
  return {seize(g.left()), seize(g.top()), seize(g.width()), seize(g.height())};
}

void placer(QWidget& fenetre, const CadreFenetre::Cadre& cadre, bool taille) {
  // Activating the layout first means fenetre.size() below already holds the form's size.
  if (QLayout* l = fenetre.layout()) l->activate();  // a fixed form has its size before it shows
  const QSize s = taille ? QSize(cadre[2], cadre[3]) : fenetre.size();
  fenetre.setGeometry(QRect(QPoint(cadre[0], cadre[1]), s));
}

bool toucheEchap(int touche) {
  if (touche == Qt::Key_Escape && Occupation::instance().demanderArret()) Fncts::PlayT(QStringLiteral("Zoum"), true);
  return touche != Qt::Key_Tab;
}

}  // namespace FermetureOutil
