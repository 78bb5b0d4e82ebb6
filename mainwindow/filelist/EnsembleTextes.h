#pragma once
// A set of texts, used for the list's duplicate test. Open addressing with
// linear probing over a flat array of (hash, place) pairs, the texts themselves
// kept side by side in a vector: adding 100,000 paths makes no allocation per
// path, where a node-based hash spent most of a drop run's row time there.

#include <QString>
#include <QtGlobal>
#include <vector>

class EnsembleTextes {
 public:
  // Adds `t`; false when it was already there.
  bool inserer(const QString& t);
  bool contient(const QString& t) const;
  // Removes `t`; false when it was not there.
  bool retirer(const QString& t);
  void vider();
  // Room for `n` texts in all without growing.
  void reserver(size_t n);
  size_t taille() const { return textes_.size(); }

 private:
  static constexpr quint64 Libre = 0;
  // A slot: the low 32 bits of the text's hash, then its place + 1 (0 = free).
  // The hash bits give the slot's home without hashing the text again.
  static quint64 emplacement(size_t hash, size_t place) { return (quint64(quint32(hash)) << 32) | quint64(place + 1); }
  static size_t placeDe(quint64 e) { return size_t(quint32(e)) - 1; }
  size_t origineDe(quint64 e) const { return size_t(e >> 32) & masque(); }
  size_t masque() const { return cases_.size() - 1; }
  // Slot holding `t`, or the free slot where it would go.
  size_t chercher(const QString& t, size_t hash, bool* trouve) const;
  // Slot pointing at place `place`.
  size_t caseDePlace(size_t place) const;
  void agrandir(size_t capacite);
  void effacerCase(size_t i);

  std::vector<quint64> cases_;   // power-of-two size (at most 2^32), at most 3/4 full
  std::vector<QString> textes_;  // the texts, dense
};
