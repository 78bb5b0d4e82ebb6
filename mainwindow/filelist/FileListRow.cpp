/*
 * Turns a row's stored fields into the text of each column and back; the marks of columns 2 and 4
 * are built from the lock, hidden and kind values, and parsing the lock cell recovers them.
 */
#include "mainwindow/filelist/FileListRow.h"

#include "engine/Apercu.h"

QString FormatNoLigne(qint64 n) { return QString::number(n); }

// Skips leading spaces, takes one optional sign, then reads digits up to the first non-digit.
// Example: " -12ab" gives -12; text with no digits gives 0.
qint64 ValNombreTexte(const QString& t) {
  int i = 0;
  const int n = t.size();
  while (i < n && t.at(i).isSpace()) ++i;
  bool neg = false;
  if (i < n && (t.at(i) == u'-' || t.at(i) == u'+')) {
    neg = t.at(i) == u'-';
    ++i;
  }
  qint64 v = 0;
  while (i < n && t.at(i) >= u'0' && t.at(i) <= u'9') {
    v = v * 10 + (t.at(i).unicode() - u'0');
    ++i;
  }
  return neg ? -v : v;
}

QString FileListRow::verr() const {
  QString t;
  switch (verrou) {
    case Verrou::Aucun: break;
    case Verrou::Ouvert: t = MarqueOuvert; break;
    case Verrou::Ferme: t = MarqueVerrou; break;
    case Verrou::Inconnu: t = QStringLiteral("?"); break;
  }
  // The hidden mark follows the lock mark. Example: Ferme and invisible give MarqueVerrou then
  // MarqueInvisible.
  return invisible ? t + MarqueInvisible : t;
}

QString FileListRow::ext() const {
  switch (genre) {
    case Genre::Fichier: return extension;
    case Genre::Dossier: return MarqueDossier;
    case Genre::Alias: return MarqueAlias;
    case Genre::AliasPerdu: return MarqueAliasPerdu;
  }
  return extension;
}

QString FileListRow::text(int col) const {
  switch (col) {
    case ColNo: return FormatNoLigne(no);
    case ColChemin: return chemin;
    case ColVerr: return verr();
    case ColNom: return nom;
    case ColExt: return ext();
    case ColDate: return date;
    case ColStatut: return statut;
    case ColNomComplet: return nomComplet;
    case ColDateSec: return FormatNoLigne(dateSec);
    default: return {};
  }
}

void FileListRow::setText(int col, const QString& t) {
  switch (col) {
    case ColNo: no = quint32(ValNombreTexte(t)); break;
    case ColChemin: chemin = t; break;
    case ColVerr: {
      // A cell written as text (the element commands' column 2).
      invisible = t.endsWith(MarqueInvisible);
      const QStringView marque = QStringView(t).left(t.size() - (invisible ? MarqueInvisible.size() : 0));
      verrou = marque.isEmpty()               ? Verrou::Aucun
               : marque == MarqueVerrou       ? Verrou::Ferme
               : marque == u"?"               ? Verrou::Inconnu
                                              : Verrou::Ouvert;
      break;
    }
    case ColNom: nom = t; break;
    case ColExt:
      // Shown as given; the row's kind is set by what reads the element.
      genre = Genre::Fichier;
      extension = t;
      break;
    case ColDate: date = t; break;
    case ColStatut: statut = t; break;
    case ColNomComplet: nomComplet = t; break;
    case ColDateSec: dateSec = ValNombreTexte(t); break;
    default: break;
  }
}
