#pragma once
// The new-name computation: the new base name and extension of one item from
// the renaming options, the numbering masks and the tables. Pure: no disk, no
// widgets; the window gathers the option values into OptionsNom.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "engine/MasqueNumero.h"
#include "util/TextHelpers.h"

// The marker written for a vanished item, and returned as the extension when
// the automatic extension choice finds no table row.
inline const QString MarqueManquant = QStringLiteral("##########");

// Case choices of RadGrpCasseNom / RadGrpCasseExt.
enum CasseChoix { CasseLaisser = 0, CasseMinuscule = 1, CasseMajuscule = 2, CasseCapitale = 3 };
// Choices of RadGrpAjoutExt.
enum AjoutExtChoix { ExtLaisser = 0, ExtAjouter = 1, ExtAjoutAuto = 2, ExtSupprimer = 3 };

// The set of characters allowed in a web-purged name, compared ignoring case.
class CarAutorises {
 public:
  CarAutorises() = default;
  explicit CarAutorises(const QString& allowed);
  bool Contient(char32_t c) const;
  const QString& Texte() const { return texte_; }

 private:
  QString texte_;
  std::array<quint64, 2> ascii_{};   // folded ASCII code points
  std::vector<char32_t> autres_;     // folded others, sorted
};

struct TableExt {
  QStringList ext;    // App.TabExt
  QStringList type;   // App.TabType
  QStringList creat;  // App.TabCreat
};

struct OptionsNom {
  int ajoutExt = ExtLaisser;
  QString memTextAjExt;
  bool remplTxt = false;
  QString rechTxt;
  QString remplTxtPar;
  bool casseSbl = true;
  bool prefix = false;
  bool suffix = false;
  bool epureNom = false;
  int casseNom = CasseLaisser;
  int casseExt = CasseLaisser;
  const MasqueNumero* masquePrefix = nullptr;
  const MasqueNumero* masqueSuffix = nullptr;
  qint64 mtPSfix = 1;
  qint64 ajPSfix = 0;
  const TableExt* tableExt = nullptr;
  QStringList carFindWeb;
  QStringList carReplWeb;
  CarAutorises carAutorisesWeb;
};

struct NomCalcule {
  QString nom;
  QString ext;
};

// Computes (name, extension) for an item. itemNumber is the row number of the
// row (column 0). An empty search text leaves the name unchanged.
NomCalcule TraiterNom(const QString& base, const QString& ext, bool keepExt,
                      const QString& typeCode, const QString& creatorCode, qint64 itemNumber,
                      const OptionsNom& o);

// Index of the extension row that fits the codes, or -1.
int CherchExt(const TableExt& t, const QString& typeCode, const QString& creatorCode);
// Applies the web purge table, entry after entry.
QString EpurCherchRempl(const QString& name, const QStringList& find, const QStringList& repl);
// Spaces become "_", then every character not in `allowed` (ignoring case) is removed.
QString EpureNom(const QString& name, const QString& allowed);
QString EpureNom(const QString& name, const CarAutorises& allowed);
// Title case without a locale, with the character after each "(" upper-cased.
QString TitrCase(const QString& text);

// The leading numeric value of a text (util/TextHelpers.h).
using Fncts::ValeurEntiere;
