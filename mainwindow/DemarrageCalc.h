#pragma once
// The computations of the main window's start-up and update check, apart
// from any widget.

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>

namespace DemarrageCalc {

// The first display cannot hold the window with 60 points to spare each way.
bool ecranTropPetit(const QSize& ecran, int largeurMin, int hauteurMin);

// Whole days since 1970 (seconds since 1970 / 86400, rounded down).
qint64 numeroJour(const QDateTime& d);

// The daily update check is due: allowed, and a later day than the last launch.
bool verMaJDue(bool autoCheck, const QDateTime& dateDuJour, const QDateTime& dateDerLaunch);

// A whole number as the option fields show it: "+5", "-3", "0".
QString texteNombreSigne(qint64 n);

// The hand-off texts of the update check: the answer form (address, line end,
// body repaired when it is not valid UTF-8) and the error form (number, space,
// message, no line end at all).
QString texteReponseVerMaJ(const QString& adresse, const QByteArray& corps);
QString texteErreurVerMaJ(int numero, const QString& message);

}  // namespace DemarrageCalc
