#pragma once
// The widest of a column's texts, kept up to date as rows come, change and
// go, without a pass over the rows: each distinct text is counted and
// measured once, and the widest is looked for again, among the distinct
// texts only, when the last row that held it has gone.

#include <QHash>
#include <QString>
#include <functional>

class PlusLargeTexte {
 public:
  using Mesure = std::function<int(const QString&)>;

  // The width of a text (in the list's font); set again when the font
  // changes: every distinct text is measured again.
  void setMesure(Mesure mesure);

  void ajouter(const QString& texte);
  void retirer(const QString& texte);
  void remplacer(const QString& avant, const QString& apres) {
    if (avant == apres) return;
    retirer(avant);
    ajouter(apres);
  }
  void vider();

  // The widest text's width; 0 without a text or a measure.
  int largeur() const;

 private:
  struct Texte {
    int nombre = 0;
    int largeur = 0;
  };
  QHash<QString, Texte> textes_;
  Mesure mesure_;
  mutable int max_ = 0;
  mutable bool aRevoir_ = false;  // the widest has gone: look among the others
};
