#pragma once
// Reading the update-check answer: the requested address and the version
// file's body, or a connection error.

#include <QString>

namespace Fncts {

enum class IssueVerMaJ { ErreurServeur, Illisible, AJour, Nouvelle };

struct AnalyseVerMaJ {
  IssueVerMaJ issue = IssueVerMaJ::ErreurServeur;
  QString texteRecu;       // the stored text (for the server-error message)
  QString adresse;         // the requested address
  QString pageWeb;         // line 2: the current release's web page
  QString entreeVersion;   // "v." and the version
  QString notes;           // prepared release notes
  QString pageHistorique;  // the release history page
};

// texteVerMaJ: the address, a line end and the body, or an error text without
// line end. version: the program's short version ("1.8.0").
// Readable: line 1 begins "Release Notes", line 2 is an "https://" address,
// the version entry (line 3, or line 5 after a "NextVers:" block) begins
// "v."; everything from "Older versions" on is ignored. Up to date when the
// entry is exactly "v." + version.
AnalyseVerMaJ AnalyserVerMaJ(const QString& texteVerMaJ, const QString& version);

// Trailing LFs removed, " -- " made a new line beginning "• ", then the
// first remaining "-- " made "• ".
QString PreparerNotesVerMaJ(const QString& notes);

}  // namespace Fncts
