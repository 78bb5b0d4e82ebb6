/*
 * Reads the preferences file of a data folder into PrefsDonnees and writes it back. lire finds the
 * file, reads at most tailleMax bytes of the user's regular file, keeps only complete lines when
 * the read stops early, and cuts the bytes into lines. appliquer then runs the help-tag scan, the
 * defaults, a key loop that hands each line to its PrefsCles table entry or to the tool-window
 * reader, and the post-load fixes. texte walks the same key table to emit one line per key, and
 * ecrire hands that UTF-8 text to the file writer.
 */
#include "prefs/PrefsFichier.h"

#include "platform/OwnFile.h"
#include "prefs/PrefsCles.h"
#include "util/ListFile.h"
#include "util/SafeFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace PrefsFichier {

QStringList lignes(const QByteArray& octets, const std::function<QByteArray(const QByteArray&)>& reparer) {
  return FichierListe::decouper(octets, reparer);
}

void appliquer(const QStringList& lignes, PrefsDonnees& d, const PrefsContexte& ctx, PrefsResultat& res) {
  // Help-tag scan: the first matching line decides.
  d.affHelpTag = true;
  // The help-tag key is matched case-insensitively against the start of each line, and the rest of
  // the line is its value; with no matching line the tag stays on.
  const int longueurHelpTag = int(PrefsCles::CleHelpTag.size());
  for (const QString& ligne : lignes) {
    if (QStringView(ligne).left(longueurHelpTag).compare(PrefsCles::CleHelpTag, Qt::CaseInsensitive) == 0) {
      d.affHelpTag = PrefsFormes::lireBooleen(ligne.mid(longueurHelpTag));
      break;
    }
  }

  PrefsLecture l(d);
  // The defaults are posed before the key loop, so any key the file holds overrides them.
  PrefsCles::poserDefauts(l);

  // Key loop, in file order; a repeated key is handled once per line.
  const auto table = PrefsCles::table();
  for (const QString& ligne : lignes) {
    // The line is cut at the first separator, so a value may itself contain the separator; a line
    // without one is skipped.
    const qsizetype sep = ligne.indexOf(PrefsCles::Separateur);
    if (sep < 0) continue;
    const QString cle = ligne.left(sep);
    const QString valeur = ligne.mid(sep + PrefsCles::Separateur.size());
    // A name outside the key table goes to the tool-window reader.
    const int k = PrefsCles::indexCle(cle);
    if (k >= 0)
      table[k].lire(l, valeur);
    else
      PrefsCles::lireOutil(l, cle, valeur);
  }

  // Post-load steps, in order.
  d.volume = (l.volumeCharge >= 0 && l.volumeCharge <= 100) ? l.volumeCharge : 80;
  // A frame outside the screen or under the minimum size is replaced. On a 1920 x 1080 screen, the
  // frame 1200, 60, 860, 640 ends at 2060 and becomes 20, 60, 860, 640.
  d.fen.cadreWinMain = PrefsFormes::cadreWinMainTeste(l.cadreCharge, ctx.largeurEcran, ctx.hauteurEcran,
                                                      ctx.largeurMinWinMain, ctx.hauteurMinWinMain);
  if (l.taillIconEnAttente != 0) d.fen.taillicon = l.taillIconEnAttente;

  d.carFindWeb = PrefsFormes::decouper(l.findCharge, u':');
  d.carReplWeb = PrefsFormes::decouper(l.replCharge, u':');
  // Lists of unequal length are evened to the search list's length: with 3 search entries and 2
  // replacements, the third replacement is an empty text.
  if (d.carFindWeb.size() != d.carReplWeb.size()) {
    res.bipListesWeb = true;
    d.carReplWeb.resize(d.carFindWeb.size());
  }
  // An empty search entry would insert its replacement between every two
  // characters: such a pair is dropped.
  for (qsizetype i = d.carFindWeb.size() - 1; i >= 0; --i) {
    // The walk runs from the end, so removeAt never shifts an entry not yet visited.
    if (d.carFindWeb[i].isEmpty()) {
      d.carFindWeb.removeAt(i);
      d.carReplWeb.removeAt(i);
    }
  }
}

PrefsResultat lire(const QString& dossier, PrefsDonnees& d, const PrefsContexte& ctx) {
  PrefsResultat res;
  QStringList lus;
  const QString chemin = QDir(dossier).filePath(NomFichier);
  const QFileInfo fi(chemin);
  // A link whose target is gone still counts as present and goes to the read branch.
  if (dossier.isEmpty() || (!fi.exists() && !fi.isSymLink())) {
    res.fichierAbsent = true;
    res.resultat = true;
    // The built-in extension tables are installed only when the caller gives a source for them.
    if (ctx.tabExtDefaut) {
      d.tabExt = ctx.tabExtDefaut(0);
      d.tabType = ctx.tabExtDefaut(1);
      d.tabCreat = ctx.tabExtDefaut(2);
    }
  } else {
    // Only the user's regular file is read, opened without blocking: a
    // folder, a device or a pipe, even one put there after the look, is a
    // failure, never a wait.
    platform::RegularFileRead lu = platform::readOwnFile(chemin, ctx.tailleMax, platform::RegularFileHead::Keep);
    QByteArray octets = std::move(lu.bytes);
    const bool complet = lu.status == platform::RegularFileRead::Status::Read;
    if (!complet) {
      // Keep the complete lines read before the failure.
      if (octets.size() > ctx.tailleMax) octets.truncate(ctx.tailleMax);
      const qsizetype derniere = std::max(octets.lastIndexOf('\n'), octets.lastIndexOf('\r'));
      octets.truncate(derniere < 0 ? 0 : derniere + 1);
      res.erreurLecture = true;
      res.resultat = true;
    }
    lus = lignes(octets, ctx.reparerEncodage);
  }
  res.lignes = int(std::min<qsizetype>(lus.size(), INT_MAX));
  // appliquer also runs when there is no file, so the defaults and the post-load steps apply in
  // every case.
  appliquer(lus, d, ctx, res);
  return res;
}

QByteArray texte(const PrefsDonnees& d) {
  QString t;
  auto ligne = [&t](const QString& cle, const QString& valeur) {
    t += cle;
    t += PrefsCles::Separateur;
    t += PrefsFormes::valeurSurUneLigne(valeur);
    t += u'\n';
  };
  const auto table = PrefsCles::table();
  for (int i = 0; i < int(table.size()); ++i) {
    // Two lines per tool window, its toggle (off when absent from affOutils) and its frame, come
    // just before the table key at PlaceOutils.
    if (i == PrefsCles::PlaceOutils) {
      for (const PrefsOutil& o : d.outils) {
        ligne(PrefsCles::cleAffichee(o.nom), PrefsFormes::texteBooleen(d.fen.affOutils.value(o.nom)));
        ligne(PrefsCles::cleCadre(o.nom), PrefsFormes::texteCadre(o.cadre));
      }
    }
    ligne(table[i].texte, table[i].ecrire(d));
  }
  return t.toUtf8();
}

bool ecrire(const QString& dossier, const PrefsDonnees& d, QString* raison, QStringList* laisseSous) {
  Fncts::ResultatEcriture r;
  // An empty folder reports the ENOENT reason without trying to write.
  if (dossier.isEmpty()) r.erreur = Fncts::RaisonEcriture(ENOENT);
  else r = Fncts::EcrireFichierSur(QDir(dossier).filePath(NomFichier), texte(d));
  if (raison) *raison = r.erreur;
  if (laisseSous) *laisseSous = r.laisseSous;
  return r.ok;
}

}  // namespace PrefsFichier
