#include "mainwindow/filelist/FileListRow.h"

QString FormatNoLigne(qint64 n) { return QString::number(n); }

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

QString FileListRow::text(int col) const {
  switch (col) {
    case ColNo: return FormatNoLigne(no);
    case ColChemin: return chemin;
    case ColVerr: return verr;
    case ColNom: return nom;
    case ColExt: return ext;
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
    case ColVerr: verr = t; break;
    case ColNom: nom = t; break;
    case ColExt: ext = t; break;
    case ColDate: date = t; break;
    case ColStatut: statut = t; break;
    case ColNomComplet: nomComplet = t; break;
    case ColDateSec: dateSec = ValNombreTexte(t); break;
    default: break;
  }
}
