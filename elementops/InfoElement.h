#pragma once
// The information dialog of one element: what is read of it on disk and the
// lines the dialog shows, as a pure function of that reading.

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace platform {
class PlacedItem;
}

namespace ElementOps {

struct InfoElement {
  bool dossier = false;        // a folder on disk (a link to one is a link)
  bool alias = false;          // the row's alias flag (a symbolic link)
  QString cible;               // an alias's target when it exists (and is not itself), else empty
  bool verrouille = false;
  bool invisible = false;
  QDateTime cree;
  QDateTime modifie;
  bool modifieLu = true;       // false: unreadable, `modifie` is 1970-01-01 00:00:00 UTC (one beep)
  qint64 taille = 0;           // bytes; a folder's size shows 0
};

// The row's element read from disk as its row added it, links not followed;
// `alias` as the row says.
InfoElement lireInfoElement(const platform::PlacedItem& element, bool alias);

// "1 234 567": groups of three digits from the right, one space between.
QString nombreGroupe(qint64 n);

// The size line: kibibytes (rounded to the nearest) and bytes, a folder 0 and 0.
QString ligneTaille(const InfoElement& info);

// The kind line's value: folder, alias with its target, alias without
// target, or file.
QString texteGenre(const InfoElement& info);

// A date as the dialog shows it: the locale's long date and its time with
// seconds, in the current time zone.
QString texteDate(const QDateTime& quand, const QLocale& locale);

// texteDebut (the name line the pass started) followed, one per line, by:
// created, modified, size, kind, type "????", creator "????", locked (the
// lock mark given, after the row's repair) and invisible ("☑" or "☐").
QString texteInformation(const QString& texteDebut, const InfoElement& info, QChar marqueVerrou,
                         const QLocale& locale = QLocale());

}  // namespace ElementOps
