#include "widgets/PathLabel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <map>
#include <memory>

#include "util/DevMessage.h"
#include "widgets/EchelleForme.h"

namespace LibelleChemin {

namespace {

qreal taillePoints(const QLabel& label) {
  const qreal p = label.font().pointSizeF();
  return p > 0 ? p : QFontInfo(label.font()).pointSizeF();
}

}  // namespace

void preparer(QLabel& label) {
  label.setTextFormat(Qt::PlainText);
  label.setWordWrap(false);
  label.setBuddy(nullptr);  // a buddy would turn "&" into a mnemonic
  EchelleForme::sansMesure(&label);  // its lines and font follow its width
}

MiseEnPageChemin::Mesure mesure(const QLabel& label) {
  // One set of metrics per size asked (two at most per layout), made on the
  // label's device so the widths are those it draws.
  struct Metriques {
    QFont police;
    const QPaintDevice* appareil;
    std::map<int, QFontMetricsF> parTaille;
  };
  auto m = std::make_shared<Metriques>(Metriques{label.font(), &label, {}});
  return [m](QStringView texte, int taille) {
    auto it = m->parTaille.find(taille);
    if (it == m->parTaille.end()) {
      QFont f = m->police;
      f.setPointSize(std::max(1, taille));
      it = m->parTaille.emplace(taille, QFontMetricsF(f, m->appareil)).first;
    }
    return texte.size() == 1 ? it->second.horizontalAdvance(texte.front())
                             : it->second.horizontalAdvance(texte.toString());
  };
}

void ecrire(QLabel& label, EtatLibelleChemin& etat, const QString& texte) {
  const MiseEnPageChemin::Resultat r = etat.ecrire(texte, label.width(), taillePoints(label), mesure(label));
  const int taille = std::max(1, r.taille);
  if (label.font().pointSize() != taille) {
    QFont f = label.font();
    f.setPointSize(taille);
    label.setFont(f);
  }
  label.setText(r.texte());
  if (r.reliquatVide)
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nEcrireStText, CeDossPath shouldn't be '' !"));
}

}  // namespace LibelleChemin
