#pragma once
// The whole program in the test process, started in the order app/main.cpp
// uses (application object, menu bar, document server, main window with its
// list and engine, start-up), plus the helpers the end-to-end tests share:
// controls by objectName, waiting for the idle state, reading a tree back.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/OpenDocsServer.h"
#include "mainwindow/GroupeRadio.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/engine/MoteurWinMain.h"
#include "mainwindow/engine/PasseMoteur.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/Dialogs.h"
#include "util/FnctsFlags.h"

namespace Integ {

// One running program per test executable: the singletons live as long as
// the process, as in a real run.
class Programme {
 public:
  // Starts the program; `premierLancement` answers the first-launch warning.
  // `documents` are handed over as the command line's paths would be.
  void demarrer(const QStringList& documents = {}) {
    Fncts::InstallGuiHooks();
    FileTypes::_Initialize();
    App* app = App::instance();
    MenuBar1::instance();
    serveur_ = new OpenDocsServer(app);
    serveur_->ecouter();
    serveur_->livrerApresDemarrage(documents);
    app->Event_Opening();
    win_ = new WinMain;
    win_->setMenuBar(MenuBar1::instance()->creerPour(win_));
    app->OpenDocsReceiver = [](const QStringList& p) {
      Fncts::DrapMenu = true;
      WinMain::instance()->fileList->OuvrirDocuments(p);
    };
    app->DropWorkerRunning = [] { return WinMain::instance()->fileList->dropEnCours(); };
    // A first launch shows one warning; a scripted answer keeps it from blocking.
    Seams::pushMessageAnswer(QStringLiteral("Ok"));
    win_->Event_Opening();
    while (Seams::hasMessageAnswer()) Seams::takeMessageAnswer();
    QApplication::setActiveWindow(win_);
  }

  WinMain& win() const { return *win_; }

  template <class T>
  T* ctl(const char* nom) const {
    T* c = win_->findChild<T*>(QString::fromLatin1(nom));
    if (!c) qFatal("control %s missing", nom);
    return c;
  }

  // No drop run, no pass, the interface free.
  bool repos() const {
    return Fncts::DrapMenu && !win_->fileList->dropEnCours() && !win_->moteur->passe()->enCours() &&
           !win_->moteur->traitEnCours() && !App::instance()->TraitEnCours;
  }
  bool attendreRepos(int ms = 15000) const {
    return QTest::qWaitFor([this] { return repos(); }, ms);
  }

  // A menu command as the keyboard shortcut or a click on the entry runs it:
  // the entry's state is computed first, and a disabled entry does nothing.
  bool commande(const char* entree) const {
    attendreRepos();
    App::instance()->EnableMenuBoutons();
    QAction* a = App::instance()->MenuAction(QString::fromLatin1(entree));
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
  }

  // Each action waits for the idle state first, as a user sees the controls
  // come back before using them (a busy interface ignores clicks).
  void cliquer(const char* nom) const {
    attendreRepos();
    QTest::mouseClick(ctl<QAbstractButton>(nom), Qt::LeftButton);
  }
  void cocher(const char* nom, bool on) const {
    attendreRepos();
    auto* c = ctl<QAbstractButton>(nom);
    if (c->isChecked() != on) QTest::mouseClick(c, Qt::LeftButton);
  }
  void choisir(const char* groupe, int index) const {
    attendreRepos();
    ctl<GroupeRadio>(groupe)->setSelectedIndex(index);
  }
  // Replaces a field's text as a paste would (one change).
  void saisir(const char* champ, const QString& texte) const {
    attendreRepos();
    auto* f = ctl<QLineEdit>(champ);
    f->selectAll();
    f->insert(texte);
  }

  const FileListModel& modele() const { return *win_->fileList->modele(); }
  int rangeeDe(const QString& chemin) const {
    for (int i = 0; i < modele().nbRangees(); ++i)
      if (modele().rangee(i).chemin == chemin) return i;
    return -1;
  }
  // Full new names of the rows by their display path.
  QMap<QString, QString> apercu() const {
    QMap<QString, QString> m;
    for (const FileListRow& r : modele().rangees()) m.insert(r.chemin, r.nomComplet);
    return m;
  }

  // Empties the list through its button, resets the settings as the
  // program's reset does, and puts back the numbering's factor and offset
  // (which that reset keeps).
  void remettreAZero() const {
    if (modele().nbRangees() > 0) cliquer("PushButtDelList");
    attendreRepos();
    Fncts::AinitProg = false;
    win_->moteur->ResetReglages();
    Fncts::AinitProg = true;
    saisir("TextFieldMtPSfix", "+1");
    saisir("TextFieldAjPSfix", "0");
    attendreRepos();
  }

 private:
  OpenDocsServer* serveur_ = nullptr;
  WinMain* win_ = nullptr;
};

// Relative path -> content of every file under root, and "<dir>" / "-> target"
// for folders and links: the whole state of a tree. Read with the system's
// calls on byte names, so that names which are not UTF-8 are seen as they are.
inline void lireArbre(const QByteArray& dir, const QByteArray& rel, QMap<QByteArray, QByteArray>& m) {
  DIR* d = ::opendir(dir.constData());
  if (!d) return;
  QList<QByteArray> enfants;
  while (dirent* e = ::readdir(d)) {
    const QByteArray n(e->d_name);
    if (n != "." && n != "..") enfants << n;
  }
  ::closedir(d);
  for (const QByteArray& n : enfants) {
    const QByteArray p = dir + "/" + n;
    const QByteArray r = rel.isEmpty() ? n : rel + "/" + n;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char buf[4096];
      const ssize_t k = ::readlink(p.constData(), buf, sizeof buf);
      m.insert(r, "-> " + QByteArray(buf, int(qMax<ssize_t>(k, 0))));
    } else if (S_ISDIR(st.st_mode)) {
      m.insert(r, "<dir>");
      lireArbre(p, r, m);
    } else {
      QByteArray contenu = "<unreadable>";
      const int fd = ::open(p.constData(), O_RDONLY);
      if (fd >= 0) {
        contenu.clear();
        char buf[4096];
        ssize_t k;
        while ((k = ::read(fd, buf, sizeof buf)) > 0) contenu.append(buf, int(k));
        ::close(fd);
      }
      m.insert(r, contenu);
    }
  }
}
inline QMap<QByteArray, QByteArray> etatArbre(const QString& root) {
  QMap<QByteArray, QByteArray> m;
  lireArbre(QFile::encodeName(root), QByteArray(), m);
  return m;
}

// The contents alone, sorted: what must survive any batch of renames.
inline QList<QByteArray> contenus(const QString& root) {
  QList<QByteArray> v;
  const auto m = etatArbre(root);
  for (auto it = m.cbegin(); it != m.cend(); ++it)
    if (it.value() != "<dir>") v << it.value();
  std::sort(v.begin(), v.end());
  return v;
}

inline QStringList noms(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

inline QByteArray lire(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Raw names of a folder, as the system holds them (bytes, not text).
inline QList<QByteArray> nomsBruts(const QString& dir) {
  QList<QByteArray> v;
  if (DIR* d = ::opendir(QFile::encodeName(dir).constData())) {
    while (dirent* e = ::readdir(d)) {
      const QByteArray n(e->d_name);
      if (n != "." && n != "..") v << n;
    }
    ::closedir(d);
  }
  std::sort(v.begin(), v.end());
  return v;
}
inline bool creerBrut(const QString& dir, const QByteArray& nom, const QByteArray& contenu) {
  const QByteArray p = QFile::encodeName(dir) + "/" + nom;
  const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, contenu.constData(), size_t(contenu.size())) == contenu.size();
  ::close(fd);
  return ok;
}

}  // namespace Integ
