/*
 * Builds the text table from LocalisationTable.inc in three expansions: the array of name and
 * default pairs, an enum of matching indexes, and one operation per entry. Every fetch goes
 * through recherche, whether by operation or by name through a hash built on first use. recherche
 * calls the installed function when one is set, and otherwise returns the stored default without
 * its leading mark.
 */
#include "texts/Localisation.h"

#include <QHash>

namespace Localisation {

namespace {

constexpr Entree kEntrees[] = {
#define BM_TEXTE(nom, defaut) {#nom, defaut},
#include "texts/LocalisationTable.inc"
#undef BM_TEXTE
};

// Expands the same table in the same order, so k_<name> is that entry's index in kEntrees and
// kNombre equals the entry count.
enum Index : int {
#define BM_TEXTE(nom, defaut) k_##nom,
#include "texts/LocalisationTable.inc"
#undef BM_TEXTE
  kNombre
};
static_assert(kNombre == std::size(kEntrees));

// Created on first call and empty at first, so recherche falls back to the defaults until
// installerRecherche sets a function.
Recherche& rechercheInstallee() {
  static Recherche r;
  return r;
}

QString cleDe(const Entree& e) {
  return QStringLiteral("Localisation.") + QLatin1StringView(e.nom);
}

QString demander(const Entree& e, const QString& langue) {
  return recherche(cleDe(e), QString::fromUtf8(e.defaut), langue);
}

const Entree* trouver(const QString& nom) {
  // Filled once, on the first call to trouver, with each entry's name mapped to its index.
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    for (int i = 0; i < kNombre; ++i) h.insert(QString::fromLatin1(kEntrees[i].nom), i);
    return h;
  }();
  const auto it = index.constFind(nom);
  // An unknown name gives nullptr, which texte and defautStocke turn into a null QString.
  return it == index.cend() ? nullptr : &kEntrees[*it];
}

}  // namespace

// Defines each operation declared in the header by its enum index, e.g. Btn_Traiter() reads
// kEntrees[k_Btn_Traiter].
#define BM_TEXTE(nom, defaut) \
  QString nom(const QString& langue) { return demander(kEntrees[k_##nom], langue); }
#include "texts/LocalisationTable.inc"
#undef BM_TEXTE

std::span<const Entree> entrees() { return kEntrees; }

QString texte(const QString& nom, const QString& langue) {
  const Entree* e = trouver(nom);
  return e ? demander(*e, langue) : QString();
}

QString defautStocke(const QString& nom) {
  const Entree* e = trouver(nom);
  return e ? QString::fromUtf8(e->defaut) : QString();
}

QString cle(const QString& nom) { return QStringLiteral("Localisation.") + nom; }

QString recherche(const QString& cle, const QString& defaut, const QString& langue) {
  // An installed function answers every request; an empty std::function tests false and falls
  // through to the built-in answer.
  if (const Recherche& r = rechercheInstallee()) return r(cle, defaut, langue);
  // Only French exists: the default is the answer, shown without its mark.
  if (defaut.startsWith(QChar(Marque))) return defaut.mid(1);
  // A default passed without the mark comes back unchanged.
  return defaut;
}

void installerRecherche(Recherche r) { rechercheInstallee() = std::move(r); }

}  // namespace Localisation
