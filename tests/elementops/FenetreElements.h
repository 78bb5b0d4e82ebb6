#pragma once
// The real main window with the element commands registered as the start-up
// does, and the helpers the element-command tests share: menu commands run as
// a click on the entry does, waiting for a job's end, rows added and selected.

#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest>
#include <atomic>

#include "app/App.h"
#include "demarrage/Demarrage.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "elementops/TravailElement.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/ItemPaths.h"
#include "util/Occupation.h"

class FenetreElements {
 public:
  FenetreElements() {
    TestSupport::resetToStartedIdle();
    FileTypes::_Initialize();
    AppReglages& r = App::instance()->reglages();
    r.DerEltSelect.clear();
    r.DossHashPath.clear();
    r.TnrmCryptHash = r.TspcCryptHash = QStringLiteral("SHA-256");  // as the preferences give them
    win_ = new WinMain;
    win_->setMenuBar(MenuBar1::instance()->creerPour(win_));
    Demarrage::enregistrerFenetres(*App::instance(), *win_);
  }
  ~FenetreElements() {
    attendreFin();
    delete win_;
    Seams::resetAll();
  }
  FenetreElements(const FenetreElements&) = delete;
  FenetreElements& operator=(const FenetreElements&) = delete;

  WinMain& win() const { return *win_; }
  FileList& liste() const { return *win_->fileList(); }
  const FileListModel& modele() const { return *win_->fileList()->modele(); }

  // A menu command: the entry's state computed first; a disabled entry does nothing.
  bool commande(const char* entree) const {
    App::instance()->MajEtatCommandes();
    QAction* a = App::instance()->MenuAction(QString::fromLatin1(entree));
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
  }
  // The element job (if any) has ended and the interface is free again.
  static bool attendreFin(int ms = TestSupport::kAttenteMs) {
    return QTest::qWaitFor([] { return !TravailElement::occupe(); }, ms) && Occupation::instance().libre();
  }

  // A row for this item (its kind read from the disk, as a drop gives it).
  int ajouter(const QString& item) const {
    liste().AddElt(item, Fncts::EstDossierReel(item), Fncts::EstLien(item));
    return modele().nbRangees() - 1;
  }
  void selectionner(std::initializer_list<int> rangees) const { selectionner(std::vector<int>(rangees)); }
  void selectionner(const std::vector<int>& rangees) const {
    QItemSelectionModel* s = liste().vue()->selectionModel();
    s->clearSelection();
    for (int r : rangees)
      s->select(modele().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // What was shown and sounded.
  static int bips() { return Seams::soundSink()->beeps; }
  static QStringList sons() { return Seams::soundSink()->sounds; }
  static QList<Seams::ShownMessage>& messages() { return Seams::shownMessages(); }

  // Another program at work: the item kept as `chemin`.old and replaced by a
  // link to `cible`. Called from the job's worker by the hooks: counts in
  // `fait` (1 when done, -1 when refused) and acts only the first time.
  static void remplacerParLien(const QString& chemin, const QString& cible, std::atomic<int>& fait) {
    if (fait == 0) fait = QFile::rename(chemin, chemin + ".old") && QFile::link(cible, chemin) ? 1 : -1;
  }

 private:
  WinMain* win_ = nullptr;
};
