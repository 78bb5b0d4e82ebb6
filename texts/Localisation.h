#pragma once
// The user-interface wording of the program: 237 named texts, each with its
// French default. Every text is fetched anew at each use through its own
// operation, e.g. Localisation::Btn_Traiter(), which hands back the text to
// show (the stored default without its leading mark "‡").
//
// Fill "¿%" placeholders with Fncts::FracTexte / Fncts::FracRemplir
// (util/FracTexte.h); cut list texts at '\r' (ListeMois, PopMenuRang) or
// '\t' (ListBoxFichTitre, ListBoxExtTitre).

#include <QString>
#include <functional>
#include <span>

namespace Localisation {

// One operation per entry, named as the entry; an empty language means the
// current one (every caller passes it empty).
#define BM_TEXTE(nom, defaut) QString nom(const QString& langue = QString());
#include "texts/LocalisationTable.inc"
#undef BM_TEXTE

// The mark that begins every stored default.
inline constexpr char16_t Marque = u'\u2021';

// One entry of the table, both texts UTF-8; the default exactly as stored.
struct Entree {
  const char* nom;
  const char* defaut;
};

// The whole table, in a fixed order.
std::span<const Entree> entrees();

// The text to show for an entry given by name; a null QString for an unknown name.
QString texte(const QString& nom, const QString& langue = QString());

// The default exactly as stored (mark included); a null QString for an unknown name.
QString defautStocke(const QString& nom);

// The key the lookup knows an entry by: "Localisation." followed by the name.
QString cle(const QString& nom);

// The localised-text lookup every operation goes through: given the key, the
// stored default and the language, it answers the text to show. Only the
// French defaults exist; they come back without their leading mark.
QString recherche(const QString& cle, const QString& defaut, const QString& langue);

// Test seam: replaces the lookup (an empty function restores the built-in one).
using Recherche = std::function<QString(const QString& cle, const QString& defaut, const QString& langue)>;
void installerRecherche(Recherche r);

}  // namespace Localisation
