#pragma once
// The number and date options: the signed number text of the multiplier,
// offset and seconds fields, their clamps and arrows, the date offset text,
// the sub-folder level check and the extension table check. Pure functions.

#include <QString>
#include <QtGlobal>

#include "engine/NouveauNom.h"

enum class ChampNombre { Multiplicateur, Decalage, Secondes };

// The text form of a number field: "0", "+12", "-5".
QString TexteNombreSigne(qint64 v);

struct ValidationNombre {
  bool accepte = false;  // false: the text was refused, the value stays
  int bips = 0;          // beeps to give (refusal or clamp)
  qint64 valeur = 0;     // the value to store (the old one when refused)
  // The text the field must show afterwards, or a null QString when the field
  // keeps what the user typed.
  QString texteChamp;
};

// Validates what the user typed in a number field whose current value is `courant`.
ValidationNombre ValiderChampNombre(ChampNombre champ, const QString& texte, qint64 courant);

// The text an arrow writes into the offset or seconds field (no "+" sign).
QString FlecheDecalage(const QString& texteChamp, bool haut, bool alt);
// The text an arrow writes into the multiplier field; a step landing on 0 jumps over it.
QString FlecheMultiplicateur(const QString& texteChamp, bool haut, bool alt);

// The date offset text of a shift in seconds, e.g. "+1 days 1:01:01" with
// joursTexte " days ".
QString TexteDecalageDate(qint64 secondes, const QString& joursTexte);

// Whether a sub-folder level text is acceptable (0 to 9999, spaces ignored).
bool VerifNivSsDoss(const QString& texte);

// The text rules of the option fields ("RechTxt", "RemplTxt", "Ext",
// "PreSuffix", "TypeCreat"): at most 50 characters after the set-aside
// leading character, never "\\", TAB, CR, LF, NUL or "/". An unknown kind
// sets *inconnu and answers false.
bool VerifTexteOption(const QString& texte, const QString& kind, bool* inconnu = nullptr);

// The extension and code rules of the extension table.
bool VerifTexteExt(const QString& ext);
bool VerifTexteTypeCreat(const QString& code);
// Lower-cases every extension up to the first bad row and answers whether the
// table is usable; arrays of different lengths are refused before any change.
bool VerifListeExt(TableExt& table);
