#pragma once
// The row preview: what a processing pass would do to one row's element,
// as the texts of columns 2 to 8 and the status mark. Reads nothing itself:
// the caller hands in the element's state and a probe for the collision test.

#include <QString>
#include <functional>
#include <optional>

#include "engine/NouveauNom.h"

inline const QString StatutProbleme = QStringLiteral("\u2206");     // ∆
inline const QString StatutChange = QStringLiteral("\u2022");       // •
inline const QString StatutSansExt = QStringLiteral("\u25C6");      // ◆
inline const QString StatutMemeSansExt = QStringLiteral("\u25CA");  // ◊
inline const QString StatutInchange = QStringLiteral(" ");
inline const QString MarqueVerrou = QStringLiteral("\u2611");       // ☑
inline const QString MarqueOuvert = QStringLiteral("\u2610");       // ☐
inline const QString MarqueInvisible = QStringLiteral("\u2337");    // ⌷
inline const QString MarqueDossier = QStringLiteral("\u0192");      // ƒ
inline const QString MarqueAlias = QStringLiteral("\u00BB");        // »
inline const QString MarqueAliasPerdu = QStringLiteral("\u00BB!");

enum ModeDate { DateLaisser = 0, DateFixe = 1, DateDecaler = 2 };
enum ModeVerrou { VerrouLaisser = 0, VerrouOuvrir = 1, VerrouFermer = 2 };
enum ModeMasque { MasqueLaisser = 0, MasqueCacher = 1, MasqueMontrer = 2 };

// Extensions are always shown on this platform and hiding one is refused: a
// file's or a link's row asked to hide its extension can only fail, and the
// preview says so before the pass tries.
inline bool MasquageRefuse(bool dossier, int masqueExt) { return !dossier && masqueExt == MasqueCacher; }

struct ReglagesApercu {
  int modifDate = DateLaisser;
  int verrouil = VerrouLaisser;
  int masqueExt = MasqueLaisser;
  qint64 dateModifSec = 0;  // WinMain.DateModifFich, whole seconds
  qint64 ajSec = 0;
};

struct EntreeLigne {
  QString nom;
  bool dossier = false;
  bool alias = false;
  bool verrouille = false;
  bool invisible = false;
  bool cibleAliasTrouvee = true;    // read only for an alias
  bool extVisible = true;           // extensions are always shown on this platform
  std::optional<qint64> mtime;      // none: the date cannot be read
  qint64 numero = 0;                // the row number (column 0)
  QString statutActuel;             // column 6 as it stands
};

struct ColonnesLigne {
  QString c2, c3, c4, c5, c6, c7;
  qint64 dateSec = 0;  // column 8, kept as a number (the row shows it as text)
  bool probleme = false;
};

// Splits a file name into base and extension: the last "."-field with its dot;
// no extension when the only dot is the first character.
QString ExtensionDe(const QString& nom);

// autreNomme(F, casseSeule): whether the element's folder holds an item named
// exactly F that is not the element itself (casseSeule: F differs from the
// current name by letter case only, so the item found may be the element on a
// disk that folds case).
using SondeCollision = std::function<bool(const QString& F, bool casseSeule)>;
ColonnesLigne ApercuLigne(const EntreeLigne& e, const OptionsNom& o, const ReglagesApercu& r,
                          const SondeCollision& autreNomme);
