#pragma once
// A set of texts, each with a number: the list's display paths and the rows
// that hold them, for the duplicate test. Open addressing with linear probing
// over a flat array of (hash, place) pairs, the texts and their numbers kept
// side by side in vectors: adding 100,000 paths makes no allocation per path,
// where a node-based hash spent most of a drop run's row time there.

#include <QString>
#include <QtGlobal>
#include <vector>

class EnsembleTextes {
 public:
  // Adds `t` with `numero`; false when it was already there (with its own number).
  bool inserer(const QString& t, quint32 numero = 0);
  bool contient(const QString& t) const;
  // The number `t` was added with; 0 when it is not there.
  quint32 numero(const QString& t) const;
  // `t` takes `numero`, added when it was not there.
  void placer(const QString& t, quint32 numero);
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
  std::vector<quint32> numeros_; // the number of each text, at the same place
};
