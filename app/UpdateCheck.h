#pragma once
// The update check: the request for the version file and the reader that
// tells the user whether a newer release exists.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace Fncts {

// "https://" + the build's update host (BM_UPDATE_HOST), or what a test set.
QString BaseVerMaJ();
void setBaseVerMaJ(const QString& base);  // tests: "https://127.0.0.1:<port>"
// Tests only: certificates trusted in addition to the system's.
void setCertificatsTestVerMaJ(const QList<QSslCertificate>& certificates);
// Tests only: the limit on the whole request, in ms (10 s otherwise).
void setDelaiVerMaJ(int ms);
// The largest version file taken (bytes).
constexpr qint64 TailleMaxVerMaJ = 64 * 1024;
// The version file's address.
QUrl AdresseFichierVersion();
// The FAQ and donation pages on the same server.
QUrl AdressePageFAQ();
QUrl AdressePageDon();

// Sends the GET through nam: certificate validation on, 10 s for the whole
// request, a body of at most TailleMaxVerMaJ bytes, redirects followed only
// to the same server over https. When it ends, TexteVerMaJ holds the address,
// "\n" and the body (repaired when not valid UTF-8), or, for a failure, one of
// those limits or an HTTP status outside 2xx, the error number, a blank and
// the message; then `received` runs (the main window starts its timer there).
QNetworkReply* EnvoyerVerMaJ(QNetworkAccessManager* nam, std::function<void()> received);

// Reads TexteVerMaJ and reports (arguments: own version, up-to-date text,
// new-release text, failure text, Ok, history, web-site and close captions).
// True: the interface is busy (DrapMenu False), nothing was done, call again
// later. False: the text was consumed (TexteVerMaJ emptied, DrapMenu True,
// AlertVerAjour True).
bool VrfVerMaJ(const QString& version, const QString& txtAJour, const QString& txtNouv,
               const QString& txtImpossible, const QString& btnOk, const QString& btnHistorique,
               const QString& btnSiteWeb, const QString& btnFermer);

}  // namespace Fncts
