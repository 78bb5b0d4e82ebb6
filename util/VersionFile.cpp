/*
 * Turns the update server's answer into an AnalyseVerMaJ. Line ends are normalised, the address is
 * split off, and the body's first lines are checked for a header, a page address and a version
 * entry. The notes after them are made into bullets. The issue stays ErreurServeur only when the
 * text has no line end.
 */
#include "util/VersionFile.h"

#include <QStringList>
#include <QUrl>

namespace Fncts {

QString PreparerNotesVerMaJ(const QString& notes) {
  QString n = notes;
  while (n.endsWith(QLatin1Char('\n'))) n.chop(1);
  // For example, "-- a -- b" becomes "-- a\n• b" here, and then the first "-- " turns it into "•
  // a\n• b".
  n.replace(QLatin1String(" -- "), QStringLiteral("\n\u2022 "));
  const qsizetype first = n.indexOf(QLatin1String("-- "));
  if (first >= 0) n.replace(first, 3, QStringLiteral("\u2022 "));
  return n;
}

namespace {
bool adresseHttps(const QString& line) {
  if (!line.startsWith(QLatin1String("https://"))) return false;
  const QUrl url(line, QUrl::StrictMode);
  return url.isValid() && !url.host().isEmpty();
}
}  // namespace

AnalyseVerMaJ AnalyserVerMaJ(const QString& texteVerMaJ, const QString& version) {
  AnalyseVerMaJ a;
  QString text = texteVerMaJ;
  // CR LF is replaced before a lone CR, so each CR LF gives one LF and not two.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  a.texteRecu = text;
  const qsizetype lf = text.indexOf(QLatin1Char('\n'));
  if (lf < 0) return a;  // a connection error
  a.adresse = text.left(lf);
  // The last six characters of the address, or all of them when it is shorter, give way to
  // "_AffV.html". For example, "abcdefgh" becomes "ab_AffV.html".
  a.pageHistorique = a.adresse.chopped(std::min<qsizetype>(6, a.adresse.size())) +
                     QStringLiteral("_AffV.html");
  QString body = text.mid(lf + 1);
  const qsizetype older = body.indexOf(QLatin1String("Older versions"));
  if (older >= 0) body.truncate(older);
  const QStringList lines = body.split(QLatin1Char('\n'));
  // Lines are numbered from 1. A number past the last line gives an empty text.
  const auto line = [&](int n) { return n <= lines.size() ? lines[n - 1] : QString(); };
  // start is where the notes begin in body: each line before them is counted with its LF. If body
  // is shorter than that, mid gives empty notes.
  qsizetype start = line(1).size() + 1 + line(2).size() + 1;
  if (line(3).startsWith(QLatin1String("NextVers:"))) {
    start += line(3).size() + 1 + line(4).size() + 1;
    a.entreeVersion = line(5);
  } else {
    a.entreeVersion = line(3);
  }
  start += a.entreeVersion.size() + 1;
  a.notes = PreparerNotesVerMaJ(body.mid(start));
  a.pageWeb = line(2);
  const bool lisible = line(1).startsWith(QLatin1String("Release Notes")) && adresseHttps(line(2)) &&
                       a.entreeVersion.startsWith(QLatin1String("v."));
  if (!lisible) {
    a.issue = IssueVerMaJ::Illisible;
    return a;
  }
  // The comparison is exact. For version "1.8.0", "v.1.8.0" is up to date, while "v.1.8.1" or
  // "v.1.7.9" both count as Nouvelle.
  a.issue = a.entreeVersion == QStringLiteral("v.") + version ? IssueVerMaJ::AJour
                                                                : IssueVerMaJ::Nouvelle;
  return a;
}

}  // namespace Fncts
