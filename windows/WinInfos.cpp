/*
 * Builds the About window once, on first use, placing each control at a fixed position with texts
 * from InfosCalc and Localisation, and keeps the single instance in a guarded pointer.
 * ouvrirRappelDon calls preparerRappelDon before ouvrir, so the reminder text replaces the
 * information text before the window shows. The link buttons open URLs through the platform layer.
 * The two donation buttons also set the settings' DejaDonne flag. A palette change redraws the
 * logo and recolours the links, since both follow the current palette.
 */
#include "windows/WinInfos.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "app/App.h"
#include "app/UpdateCheck.h"
#include "platform/KeySymbols.h"
#include "platform/UrlOpener.h"
#include "resources/Resources.h"
#include "texts/Localisation.h"
#include "util/TextHelpers.h"
#include "widgets/Controle.h"
#include "widgets/EchelleForme.h"
#include "windows/InfosCalc.h"

namespace {
// A QPointer reads as null once the window has been deleted, so instance() then builds a new one
// instead of returning a dangling pointer.
QPointer<WinInfos> gInstance;

// afficherLogo scales the picture to this size times the device pixel ratio.
constexpr QSize TailleLogo(331, 72);  // half the picture's size

// A flat button drawn as a link, in the palette's link colour (again when
// the palette changes).
void couleurLien(QPushButton* b) {
  // The link colour is set in all three colour groups, so the text keeps it when the window is
  // inactive or the button is disabled.
  QPalette p = b->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    p.setColor(g, QPalette::ButtonText, QApplication::palette(b).color(g, QPalette::Link));
  b->setPalette(p);
}

// The button looks like a hyperlink but still emits clicked like any push button.
void styleLien(QPushButton* b) {
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  QFont f = b->font();
  f.setUnderline(true);
  b->setFont(f);
  b->setForegroundRole(QPalette::Link);
  couleurLien(b);
}
}  // namespace

// With creer false this only reports the current instance, which may be null; it never builds one.
WinInfos* WinInfos::instance(bool creer) {
  if (!gInstance && creer) gInstance = new WinInfos;
  return gInstance.data();
}

void WinInfos::ouvrirAPropos(std::function<void()> apres) { instance()->ouvrir(std::move(apres)); }

// If an instance is already alive, its information text is replaced in the same way before it
// opens.
void WinInfos::ouvrirRappelDon(std::function<void()> apres) {
  WinInfos* w = instance();
  w->preparerRappelDon();
  w->ouvrir(std::move(apres));
}

WinInfos::WinInfos() : FenetreModale(QStringLiteral("WinInfos"), GardeOccupation | RefusFermetureTitre | EchapFerme) {
  setWindowTitle(Localisation::Menu_AppleApropos());
  setFixedSize(Largeur, Hauteur);

  // Centred horizontally: with Largeur 560 and a logo 331 wide, x = (560 - 331) / 2 = 114.
  CanvLogo = creer<QLabel>(this, "CanvLogo", {(Largeur - TailleLogo.width()) / 2, 16, TailleLogo.width(),
                                              TailleLogo.height()});
  CanvLogo->setAlignment(Qt::AlignCenter);
  afficherLogo();

  StaticTextVersion = creer<QLabel>(this, "StaticTextVersion", {20, 98, 520, 20});
  StaticTextVersion->setAlignment(Qt::AlignCenter);
  StaticTextVersion->setText(App::ShortVersion);
  StaticTextVersion->setToolTip(InfosCalc::bulleVersion(Fncts::TypeCompil(), App::BuildDate));
  {
    QFont f = StaticTextVersion->font();
    f.setBold(true);
    StaticTextVersion->setFont(f);
  }

  StaticTextCopRight = creer<QLabel>(this, "StaticTextCopRight", {20, 120, 520, 20});
  StaticTextCopRight->setAlignment(Qt::AlignCenter);
  StaticTextCopRight->setText(InfosCalc::ligneDroits(App::LongVersion));

  TexteInfo = creer<QTextEdit>(this, "TexteInfo", {20, 150, 520, 290});
  TexteInfo->setReadOnly(true);
  // The field holds plain text only; the reminder's heading is formatted later through a cursor.
  TexteInfo->setAcceptRichText(false);
  {
    QFont f = TexteInfo->font();
    f.setPointSize(InfosCalc::TailleTexteInfo);
    TexteInfo->setFont(f);
  }
  TexteInfo->setPlainText(platform::keySymbolsShown(InfosCalc::texteInfo()));  // this platform's key names

  // The links: the web site and the authors' addresses.
  BevButtSiteWeb = creer<QPushButton>(this, "BevButtSiteWeb", {20, 452, 110, 24});
  BevButtSiteWeb->setText(Localisation::Btn_SiteWeb());
  BevButtSiteWeb->setToolTip(InfosCalc::adresseSiteWeb().toString());
  styleLien(BevButtSiteWeb);
  connect(BevButtSiteWeb, &QPushButton::clicked, this, &WinInfos::BevButtSiteWeb_Pressed);
  // value(i) gives an empty string when the list has fewer than i + 1 entries.
  const QStringList adresses = InfosCalc::adressesMail();
  const QRect cadresMail[] = {{140, 452, 200, 24}, {340, 452, 200, 24}};
  QPushButton** mails[] = {&BevButtMail1, &BevButtMail2};
  for (int i = 0; i < 2; ++i) {
    // The button is written through mails[i], so the loop fills BevButtMail1 and then
    // BevButtMail2.
    QPushButton* b = creer<QPushButton>(this, i == 0 ? "BevButtMail1" : "BevButtMail2", cadresMail[i]);
    *mails[i] = b;
    b->setText(adresses.value(i));
    styleLien(b);
    // An address that is not exactly one valid address gives no link.
    b->setVisible(!InfosCalc::lienMail(adresses.value(i), QString()).isEmpty());
    // i is captured by value, so each button re-reads its own address when clicked.
    connect(b, &QPushButton::clicked, this, [this, i] { BevButtMail_Pressed(i); });
  }

  BevButtFaireDon = creer<QPushButton>(this, "BevButtFaireDon", {20, 492, 160, 28});
  BevButtFaireDon->setText(Localisation::Btn_FaireDon());
  connect(BevButtFaireDon, &QPushButton::clicked, this, &WinInfos::BevButtFaireDon_Pressed);

  BevButtDejDon = creer<QPushButton>(this, "BevButtDejDon", {190, 492, 160, 28});
  BevButtDejDon->setText(Localisation::Btn_DejDon());
  BevButtDejDon->setVisible(false);  // shown by the donation reminder only
  connect(BevButtDejDon, &QPushButton::clicked, this, &WinInfos::BevButtDejDon_Pressed);

  PushButtFermer = creer<QPushButton>(this, "PushButtFermer", {440, 492, 100, 28});
  PushButtFermer->setText(Localisation::Btn_Fermer());
  PushButtFermer->setDefault(true);
  connect(PushButtFermer, &QPushButton::clicked, this, [this] { fermer(); });

  // With autoDefault off, Enter never triggers a link or donation button that has focus; only
  // PushButtFermer reacts to it.
  for (QPushButton* b : {BevButtSiteWeb, BevButtMail1, BevButtMail2, BevButtFaireDon, BevButtDejDon})
    b->setAutoDefault(false);
  PushButtFermer->setFocus();
  EchelleForme::installer(this);  // the form grows to the desktop's font
}

void WinInfos::preparerRappelDon() {
  const InfosCalc::TexteStyle t = InfosCalc::texteRappelDon();
  TexteInfo->setPlainText(t.texte);
  // The heading is the first longueurTitre characters. The cursor anchors at 0 and extends that
  // far, so with a length of 12 only characters 0 to 11 get the merged format.
  QTextCursor c(TexteInfo->document());
  c.setPosition(0);
  c.setPosition(int(t.longueurTitre), QTextCursor::KeepAnchor);
  QTextCharFormat titre;
  titre.setFontWeight(t.gras ? QFont::Bold : QFont::Normal);
  titre.setFontUnderline(t.souligne);
  // The size is relative to the field's current font, so the heading is that size plus
  // pointsEnPlus.
  titre.setFontPointSize(TexteInfo->font().pointSizeF() + t.pointsEnPlus);
  c.mergeCharFormat(titre);
  TexteInfo->setTextCursor(QTextCursor(TexteInfo->document()));  // no selection left
  BevButtDejDon->setVisible(true);
  EchelleForme::de(this)->adapter();  // its caption needs room too
}

void WinInfos::BevButtFaireDon_Pressed() {
  // Set first: the user has done what the reminder asks, whether or not a browser opens.
  App::instance()->reglages().DejaDonne = true;
  platform::openUrl(Fncts::AdressePageDon());
}

void WinInfos::BevButtDejDon_Pressed() {
  // Marks the reminder as answered and closes without opening a page.
  App::instance()->reglages().DejaDonne = true;
  fermer();
}

void WinInfos::BevButtSiteWeb_Pressed() { platform::openUrl(InfosCalc::adresseSiteWeb()); }

void WinInfos::BevButtMail_Pressed(int index) {
  // Unlike the constructor's visibility test, this link carries a subject naming the product,
  // version and build type; an empty link opens nothing.
  const QUrl lien = InfosCalc::lienMail(
      InfosCalc::adressesMail().value(index),
      InfosCalc::sujetMail(App::ProductName, App::ShortVersion, Fncts::TypeCompil()));
  if (!lien.isEmpty()) platform::openUrl(lien);
}

void WinInfos::afficherLogo() {
  const QPixmap& logo = Resources::logo(Resources::modeSombre());
  // A missing picture leaves the label blank rather than keeping the logo drawn for the previous
  // palette.
  if (logo.isNull()) {
    CanvLogo->clear();
    return;
  }
  const qreal dpr = devicePixelRatioF();
  // The pixmap is scaled in physical pixels and then tagged with the ratio, so at ratio 2 a
  // picture of at most 662×144 pixels fills the 331×72 frame sharply.
  QPixmap p = logo.scaled(TailleLogo * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  p.setDevicePixelRatio(dpr);
  CanvLogo->setPixmap(p);
}

void WinInfos::changeEvent(QEvent* event) {
  FenetreModale::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    afficherLogo();
    // The link buttons are recoloured from the new application palette; buttons that are still
    // null are skipped.
    for (QPushButton* b : {BevButtSiteWeb, BevButtMail1, BevButtMail2})
      if (b) couleurLien(b);
  }
}
