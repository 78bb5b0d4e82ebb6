#include "widgets/FenetreModale.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <memory>

#include "platform/TemoinTest.h"
#include "util/Occupation.h"
#include "util/SortieProgramme.h"
#include "util/Sounds.h"
#include "widgets/BlockLabel.h"
#include "widgets/WindowHelpers.h"

FenetreModale::FenetreModale(const QString& nom, Options options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(options) {
  setObjectName(nom);
  setWindowModality(Qt::ApplicationModal);
  setSizeGripEnabled(false);

  LabBlockUI.append(Fncts::CreerLabBlockUI(this));
  Fncts::PreparerLabBlockUI(this, LabBlockUI);

  connect(this, &QDialog::finished, this, &FenetreModale::finir);
  Fncts::GarderToucheQuitter(this);
  SortieProgramme::suivre();
}

// Destroyed while open (the program ends): the flag comes back with the
// busy state it holds; what was to follow the window does not run any more.
FenetreModale::~FenetreModale() = default;

void FenetreModale::ouvrir(std::function<void()> apres) {
  relacher_ = true;
  // A caller waiting for the same close releases it once its wait is over.
  if (attentes_ == 0) setAttribute(Qt::WA_DeleteOnClose, true);
  montrer(std::move(apres));
}

int FenetreModale::executer() {
  QPointer<FenetreModale> moi(this);
  QEventLoop boucle;
  QPointer<QEventLoop> attente(&boucle);
  // Shared with the continuation, which may outlive this call.
  auto fin = std::make_shared<std::optional<int>>();
  ++attentes_;
  // Never released under the waiting caller's feet.
  setAttribute(Qt::WA_DeleteOnClose, false);
  connect(this, &QObject::destroyed, &boucle, &QEventLoop::quit);
  montrer([this, fin, attente] {
    *fin = result();
    if (attente) attente->quit();
  });
  if (!*fin) boucle.exec(QEventLoop::DialogExec);
  if (!moi) return QDialog::Rejected;
  --attentes_;
  if (!*fin && ouverte_) {
    // The application left its event loops with the window open: it closes
    // as the application's quit closes it, its state kept.
    const SortieProgramme::Portee quitte;
    fermer(QDialog::Rejected);
  }
  if (relacher_ && attentes_ == 0) deleteLater();
  return fin->value_or(QDialog::Rejected);
}

void FenetreModale::montrer(std::function<void()> apres) {
  if (apres) apres_.push_back(std::move(apres));
  if (ouverte_) {
    raise();
    activateWindow();
    return;
  }
  ouverte_ = true;
  preparer();
  platform::TemoinTest::dire("attente");
  show();
  raise();
  activateWindow();
}

void FenetreModale::preparer() {
  if (preparee_) return;
  preparee_ = true;
  fermetureDemandee_ = false;
  if (options_.testFlag(GardeOccupation)) occupation_.emplace();
  Fncts::DecPosCtrl(this);
  Event_Opening();
}

void FenetreModale::fermer(int resultat) {
  fermetureDemandee_ = true;
  done(resultat);
}

void FenetreModale::done(int resultat) {
  if (Event_CancelClosing()) return;
  QDialog::done(resultat);
}

bool FenetreModale::Event_CancelClosing() {
  // The application's own quit is never held up by it.
  if (!options_.testFlag(RefusFermetureTitre) || fermetureDemandee_ || SortieProgramme::enCours()) return false;
  Fncts::BeepNbT(1);
  return true;
}

void FenetreModale::finir() {
  preparee_ = false;
  ouverte_ = false;
  occupation_.reset();
  const std::vector<std::function<void()>> suites = std::exchange(apres_, {});
  for (const auto& suite : suites) suite();
}

void FenetreModale::setBoutonEchap(QAbstractButton* bouton) { boutonEchap_ = bouton; }

void FenetreModale::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && (boutonEchap_ || event->modifiers() == Qt::NoModifier)) {
    if (boutonEchap_) boutonEchap_->click();
    else if (options_.testFlag(EchapFerme)) fermer(QDialog::Rejected);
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
