#include "widgets/FenetreModale.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "util/Occupation.h"
#include "util/SortieProgramme.h"
#include "util/Sounds.h"
#include "widgets/BlockLabel.h"
#include "widgets/WindowHelpers.h"

FenetreModale::FenetreModale(const QString& nom, Options options)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(options) {
  setObjectName(nom);
  setAttribute(Qt::WA_DeleteOnClose, true);
  setSizeGripEnabled(false);

  LabBlockUI.append(Fncts::CreerLabBlockUI(this));
  Fncts::PreparerLabBlockUI(this, LabBlockUI);

  connect(this, &QDialog::finished, this, &FenetreModale::finir);
  SortieProgramme::suivre();
}

// Destroyed while open (the program ends): the flag comes back with the
// busy state it holds; what was to follow the window does not run any more.
FenetreModale::~FenetreModale() = default;

void FenetreModale::ouvrir(std::function<void()> apres) {
  if (apres) apres_.push_back(std::move(apres));
  if (ouverte_) {
    raise();
    activateWindow();
    return;
  }
  ouverte_ = true;
  fermetureDemandee_ = false;
  if (options_.testFlag(GardeOccupation)) occupation_.emplace();
  Fncts::DecPosCtrl(this);
  Event_Opening();
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void FenetreModale::fermer(int resultat) {
  fermetureDemandee_ = true;
  done(resultat);
}

void FenetreModale::finir() {
  if (!ouverte_) return;
  ouverte_ = false;
  occupation_.reset();
  const std::vector<std::function<void()>> suites = std::exchange(apres_, {});
  for (const auto& suite : suites) suite();
}

void FenetreModale::closeEvent(QCloseEvent* event) {
  // The application's own quit is never held up by it.
  if (options_.testFlag(RefusFermetureTitre) && !fermetureDemandee_ && !SortieProgramme::enCours()) {
    event->ignore();
    Fncts::BeepNbT(1);
    return;
  }
  QDialog::closeEvent(event);
}

void FenetreModale::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (options_.testFlag(EchapFerme)) fermer(QDialog::Rejected);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void FenetreModale::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activated();
}

void FenetreModale::Event_Activated() { Fncts::CmLabBlockUI(2, this, nullptr, nullptr); }
