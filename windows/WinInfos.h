#pragma once
// The About window: the logo (light or dark with the palette), the version
// line, the rights line, the information text, the donation buttons, the web
// and mail links and the close button. Modal, no menu bar; the interface is
// busy while it is open. Its texts are filled when the instance is made, so
// the start-up can turn it into the donation reminder before it shows.
// One instance at a time, made on first use and released when it closes.

#include <QPointer>
#include <functional>

#include "widgets/FenetreModale.h"

class QLabel;
class QPushButton;
class QTextEdit;

class WinInfos : public FenetreModale {
  Q_OBJECT
 public:
  static constexpr int Largeur = 560, Hauteur = 540;

  // The instance; with creer, made (texts filled, hidden) when there is none.
  static WinInfos* instance(bool creer = true);

  // The About window, modal; `apres` runs once it has closed.
  static void ouvrirAPropos(std::function<void()> apres);
  // The same window as the donation reminder.
  static void ouvrirRappelDon(std::function<void()> apres);

  // The donation reminder in place of the information text (heading bold,
  // underlined and 2 points larger), and the "already donated" button shown.
  void preparerRappelDon();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  WinInfos();

  void BevButtFaireDon_Pressed();
  void BevButtDejDon_Pressed();
  void BevButtSiteWeb_Pressed();
  void BevButtMail_Pressed(int index);
  void afficherLogo();

  // The controls; every objectName is the member's name.
  QLabel* CanvLogo = nullptr;
  QLabel* StaticTextVersion = nullptr;
  QLabel* StaticTextCopRight = nullptr;
  QTextEdit* TexteInfo = nullptr;
  QPushButton* BevButtSiteWeb = nullptr;
  QPushButton* BevButtMail1 = nullptr;
  QPushButton* BevButtMail2 = nullptr;
  QPushButton* BevButtFaireDon = nullptr;
  QPushButton* BevButtDejDon = nullptr;
  QPushButton* PushButtFermer = nullptr;
};
