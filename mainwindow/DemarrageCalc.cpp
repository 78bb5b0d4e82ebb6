/*
 * Start-up and update-check helpers that work on plain values, with no widget involved. Days are
 * counted in UTC because toSecsSinceEpoch is UTC.
 */
#include "mainwindow/DemarrageCalc.h"

#include <QRegularExpression>

#include "util/EncodingRepair.h"

namespace DemarrageCalc {

bool ecranTropPetit(const QSize& ecran, int largeurMin, int hauteurMin) {
  return ecran.width() - 60 < largeurMin || ecran.height() - 60 < hauteurMin;
}

qint64 numeroJour(const QDateTime& d) {
  const qint64 s = d.toSecsSinceEpoch();
  // Floor division for times before 1970 too. One second before the epoch, s = -1, gives -((1 +
  // 86399) / 86400) = -1, not 0.
  return s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
}

bool verMaJDue(bool autoCheck, const QDateTime& dateDuJour, const QDateTime& dateDerLaunch) {
  if (!autoCheck || !dateDuJour.isValid() || !dateDerLaunch.isValid()) return false;
  // Compares calendar days, not elapsed time. A launch at 23:59 and another at 00:01 the next day
  // give a difference of 1, so the check is due.
  return numeroJour(dateDuJour) - numeroJour(dateDerLaunch) > 0;
}

QString texteNombreSigne(qint64 n) { return n > 0 ? "+" + QString::number(n) : QString::number(n); }

QString texteReponseVerMaJ(const QString& adresse, const QByteArray& corps) {
  QByteArray tout = adresse.toUtf8() + '\n' + corps;
  if (!Fncts::EncodageValide(tout)) tout = Fncts::NettoiBadEncod(tout);
  return QString::fromUtf8(tout);
}

QString texteErreurVerMaJ(int numero, const QString& message) {
  QString t = QString::number(numero) + " " + message;
  // Both CR and LF are removed, so a multi-line message becomes one line.
  t.remove(QRegularExpression("[\r\n]"));
  return t;
}

}  // namespace DemarrageCalc
