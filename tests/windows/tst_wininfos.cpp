// The About window: its texts, busy while open, the title bar's close
// refused, the donation reminder, the buttons and links (through the URL
// seam), the logo by palette, and the menu commands that open it or set
// DejaDonne.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include "app/App.h"
#include "app/UpdateCheck.h"
#include "platform/KeySymbols.h"
#include "platform/Seams.h"
#include "resources/Resources.h"
#include "tests/support/TestSupport.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "util/TextHelpers.h"
#include "windows/InfosCalc.h"
#include "windows/WinInfos.h"

using TestSupport::ctl;

namespace {

// Opens the reminder or the About window through the class's static openers, passing a callback
// that counts each run of what follows the close, when a counter is given. It reads the window
// with instance(false), the same call `fermee` treats as null once the window is gone, and stops
// the whole run with qFatal if it is missing or hidden, since every later check would use it.
WinInfos* ouvrir(bool rappel, int* fermetures = nullptr) {
  auto apres = [fermetures] {
    if (fermetures) ++*fermetures;
  };
  if (rappel) WinInfos::ouvrirRappelDon(apres);
  else WinInfos::ouvrirAPropos(apres);
  WinInfos* w = WinInfos::instance(false);
  if (!w || !w->isVisible()) qFatal("WinInfos did not open");
  return w;
}

bool fermee() {
  // The window's deletion is posted as a DeferredDelete event. With no running event loop it has
  // to be dispatched here, or instance(false) would still return the closed window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return WinInfos::instance(false) == nullptr;
}

// Clicks through QTest, so the button's clicked signal fires as it does for the user.
void cliquer(WinInfos* w, const char* bouton) { QTest::mouseClick(ctl<QPushButton>(*w, bouton), Qt::LeftButton); }

// Reads the format of the character at `position`. For example, position 0 puts the cursor at 1
// and yields the format of the first character.
QTextCharFormat formatA(QTextEdit* t, int position) {
  QTextCursor c(t->document());
  c.setPosition(position + 1);  // the format of the character before the cursor
  return c.charFormat();
}

// Sets only the window and window-text roles: a grey at 0x30 with white text for dark, and a grey
// at 0xF0 with black text for light.
QPalette palette(bool sombre) {
  QPalette p;
  p.setColor(QPalette::Window, sombre ? QColor(0x30, 0x30, 0x30) : QColor(0xF0, 0xF0, 0xF0));
  p.setColor(QPalette::WindowText, sombre ? Qt::white : Qt::black);
  return p;
}

}  // namespace

// Each private slot runs as one test, with init before it and cleanup after it.
class TstWinInfos : public QObject {
  Q_OBJECT

 private slots:
  // Each test starts from a new application object and fresh seams. The sound sink counts beeps
  // and the URL recorder keeps links instead of opening them. Every expected URL below is built on
  // the test host set here. DrapMenu starts true so the tests can see the window clear it and put
  // it back.
  void init() {
    App::resetInstance();
    Seams::resetAll();
    Seams::installSoundSink();
    Seams::installUrlRecorder();
    Fncts::setBaseVerMaJ("https://serveur.test");
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    App::instance()->reglages().DejaDonne = false;
  }
  // Deletes a window that a failed test left open, so the next init starts without one. The
  // palette goes back to the default because logoSelonPalette changes it.
  void cleanup() {
    if (WinInfos* w = WinInfos::instance(false)) delete w;
    Seams::resetAll();
    QApplication::setPalette(QPalette());
  }

  void textes() {
    int fermetures = 0;
    WinInfos* w = ouvrir(false, &fermetures);
    QCOMPARE(w->windowTitle(), QString("À propos de Brindlemorrow"));
    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    QVERIFY(!w->parentWidget());
    QCOMPARE(ctl<QLabel>(*w, "StaticTextVersion")->text(), QString("1.8.0"));
    QCOMPARE(ctl<QLabel>(*w, "StaticTextVersion")->toolTip(), Fncts::TypeCompil() + " - " + App::BuildDate);
    // The rights line: copyright and authors, then "all rights reserved" once.
    QCOMPARE(ctl<QLabel>(*w, "StaticTextCopRight")->text(),
             QString("© 2024 The Brindlemorrow authors. Tous droits réservés."));
    auto* texte = ctl<QTextEdit>(*w, "TexteInfo");
    QVERIFY(texte->isReadOnly());
    // Shown with this platform's key names; the stored text keeps its symbols.
    QCOMPARE(texte->toPlainText(), platform::keySymbolsShown(InfosCalc::texteInfo()));
    // The stored text holds at least one key symbol, so the check below, that no symbol is shown,
    // is not vacuous.
    QVERIFY(InfosCalc::texteInfo().contains(QChar(0x2325)));
    for (QChar symbole : {QChar(0x2318), QChar(0x2325), QChar(0x21E7), QChar(0x2303)})
      QVERIFY(!texte->toPlainText().contains(symbole));
    QVERIFY(texte->toPlainText().contains("En cliquant ce bouton, Alt inverse le choix"));
    QCOMPARE(texte->font().pointSize(), 11);
    // "BevButtDejDon" is hidden in the About window and shown only in the reminder (see
    // rappelDon).
    QVERIFY(!ctl<QPushButton>(*w, "BevButtDejDon")->isVisible());
    QVERIFY(ctl<QPushButton>(*w, "BevButtFaireDon")->isVisible());
    QVERIFY(ctl<QPushButton>(*w, "BevButtMail1")->isVisible());
    QVERIFY(ctl<QPushButton>(*w, "BevButtMail2")->isVisible());
    QVERIFY(w->findChild<QWidget*>("LabBlockUI"));
    QVERIFY(!Fncts::DrapMenu);

    // close() returns false because the close event is refused. It costs one beep and the window
    // stays visible.
    QVERIFY(!w->close());  // the title bar's close
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(w->isVisible());

    cliquer(w, "PushButtFermer");
    QVERIFY(fermee());
    QCOMPARE(fermetures, 1);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!App::instance()->reglages().DejaDonne);
    // Closing by the button opens no link and leaves DejaDonne false.
    QVERIFY(Seams::openedUrls()->isEmpty());
  }

  // The reminder: heading bold, underlined, 2 points larger; the rest as the area's font.
  void rappelDon() {
    WinInfos* w = ouvrir(true);
    auto* texte = ctl<QTextEdit>(*w, "TexteInfo");
    const InfosCalc::TexteStyle t = InfosCalc::texteRappelDon();
    QCOMPARE(texte->toPlainText(), t.texte);
    QVERIFY(t.texte.startsWith("Faire un don…\n\nUn don serait apprécié"));
    // Checks the first and last heading characters. If longueurTitre were 13, they would be
    // positions 0 and 12.
    const QTextCharFormat titre = formatA(texte, 0), finTitre = formatA(texte, int(t.longueurTitre) - 1);
    for (const QTextCharFormat& f : {titre, finTitre}) {
      QCOMPARE(f.fontWeight(), int(QFont::Bold));
      QVERIFY(f.fontUnderline());
      // 13 points is the text area's 11 (checked in textes) plus 2.
      QCOMPARE(f.fontPointSize(), 13.0);
    }
    // Position longueurTitre and the one after it are the two line breaks that follow the heading,
    // so longueurTitre + 3 falls inside the body's first word.
    const QTextCharFormat corps = formatA(texte, int(t.longueurTitre) + 3);
    QVERIFY(corps.fontWeight() != int(QFont::Bold));
    QVERIFY(!corps.fontUnderline());
    QVERIFY(!texte->textCursor().hasSelection());
    QVERIFY(ctl<QPushButton>(*w, "BevButtDejDon")->isVisible());
    cliquer(w, "PushButtFermer");
    QVERIFY(fermee());
    QVERIFY(!App::instance()->reglages().DejaDonne);
    // The next About window starts fresh, with its own text.
    WinInfos* w2 = ouvrir(false);
    QCOMPARE(ctl<QTextEdit>(*w2, "TexteInfo")->toPlainText(), platform::keySymbolsShown(InfosCalc::texteInfo()));
    QVERIFY(!ctl<QPushButton>(*w2, "BevButtDejDon")->isVisible());
  }

  // "rappel" picks the opener and "dejaDonne" is the flag expected after the click. "ferme" says
  // whether the window is gone, and "url" is the one link expected to open; an empty url means
  // none.
  void boutons_data() {
    QTest::addColumn<bool>("rappel");
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<bool>("dejaDonne");
    QTest::addColumn<bool>("ferme");
    QTest::addColumn<QString>("url");
    QTest::newRow("donation") << false << "BevButtFaireDon" << true << false
                              << "https://serveur.test/site/PayPage.html?Brindlemorrow";
    // This button exists only in the reminder. It sets the flag and closes the window without
    // opening a link.
    QTest::newRow("already donated") << true << "BevButtDejDon" << true << true << "";
    QTest::newRow("web site") << false << "BevButtSiteWeb" << false << false
                              << InfosCalc::adresseSiteWeb().toString();
    // The expected mail link is built from the same helpers, name, version and build type the
    // window uses. A change to the subject's format is then followed here rather than copied.
    QTest::newRow("first author")
        << false << "BevButtMail1" << false << false
        << InfosCalc::lienMail(InfosCalc::adressesMail().at(0),
                               InfosCalc::sujetMail("Brindlemorrow", "1.8.0", Fncts::TypeCompil()))
               .toString();
    QTest::newRow("second author")
        << false << "BevButtMail2" << false << false
        << InfosCalc::lienMail(InfosCalc::adressesMail().at(1),
                               InfosCalc::sujetMail("Brindlemorrow", "1.8.0", Fncts::TypeCompil()))
               .toString();
    QTest::newRow("close") << true << "PushButtFermer" << false << true << "";
  }
  void boutons() {
    QFETCH(bool, rappel);
    QFETCH(QString, bouton);
    QFETCH(bool, dejaDonne);
    QFETCH(bool, ferme);
    QFETCH(QString, url);
    WinInfos* w = ouvrir(rappel);
    // ctl takes a const char* name.
    cliquer(w, bouton.toLatin1().constData());
    QCOMPARE(App::instance()->reglages().DejaDonne, dejaDonne);
    QCOMPARE(fermee(), ferme);
    // A click opens at most one link.
    QCOMPARE(Seams::openedUrls()->size(), url.isEmpty() ? 0 : 1);
    if (!url.isEmpty()) QCOMPARE(Seams::openedUrls()->first().toString(), url);
  }

  void logoSelonPalette_data() {
    QTest::addColumn<bool>("sombre");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void logoSelonPalette() {
    QFETCH(bool, sombre);
    // The window opens under the opposite palette, so the check shows that the logo follows the
    // change and not only the palette at opening.
    QApplication::setPalette(palette(!sombre));
    WinInfos* w = ouvrir(false);
    // The palette changes while it is open. A test has no running event loop,
    // so Qt does not pass the change on to the windows: it is sent here.
    QApplication::setPalette(palette(sombre));
    QEvent changement(QEvent::ApplicationPaletteChange);
    QApplication::sendEvent(w, &changement);
    QCOMPARE(Resources::modeSombre(), sombre);
    const QImage montre = ctl<QLabel>(*w, "CanvLogo")->pixmap().toImage();
    // The logo is scaled into 331×72 with its aspect ratio kept. Both images are converted to
    // ARGB32, so only pixels are compared, not the pixmap's storage format.
    const QImage attendu = Resources::logo(sombre).scaled(QSize(331, 72), Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
    QCOMPARE(montre.size(), attendu.size());
    QCOMPARE(montre.convertToFormat(QImage::Format_ARGB32), attendu.convertToFormat(QImage::Format_ARGB32));
  }

  // The menu commands: About and the help dialog's first button open the
  // window once it is registered; the donation command sets DejaDonne and
  // opens the donation page, the help's third button the FAQ, both on the
  // update host as the address seam sets it.
  void commandesDeMenu() {
    App* app = App::instance();
    // Broadcasts the busy state so the menu actions update. Until an opener is registered for
    // "WinInfos", About stays disabled.
    Occupation::instance().diffuser();
    QVERIFY(!app->MenuAction("AppleApropos")->isEnabled());
    app->setModalOpener("WinInfos", &WinInfos::ouvrirAPropos);
    Occupation::instance().diffuser();
    QVERIFY(app->MenuAction("AppleApropos")->isEnabled());
    QVERIFY(app->MenuAction("AideAide")->isEnabled());
    QVERIFY(app->MenuAction("AppleDon")->isEnabled());

    app->RunMenuHandler("AppleApropos");
    QVERIFY(WinInfos::instance(false) && WinInfos::instance(false)->isVisible());
    cliquer(WinInfos::instance(false), "PushButtFermer");
    QVERIFY(fermee());

    // Queues the answer given to the next message box, here the help dialog's first button.
    Seams::pushMessageAnswer("Lire À propos");
    app->RunMenuHandler("AideAide");
    QCOMPARE(Seams::shownMessages().last().buttons, QStringList({"Lire À propos", "Fermer", "FAQ"}));
    QVERIFY(WinInfos::instance(false) && WinInfos::instance(false)->isVisible());
    cliquer(WinInfos::instance(false), "PushButtFermer");
    QVERIFY(fermee());

    Seams::pushMessageAnswer("FAQ");
    app->RunMenuHandler("AideAide");
    // The FAQ answer opens only the link, not the window.
    QVERIFY(!WinInfos::instance(false));
    QCOMPARE(Seams::openedUrls()->last(), QUrl("https://serveur.test/Vesk/PgAide/Brindlemorrow_FAQ.html"));

    QVERIFY(!app->reglages().DejaDonne);
    Occupation::instance().diffuser();
    app->RunMenuHandler("AppleDon");
    QVERIFY(app->reglages().DejaDonne);
    QCOMPARE(Seams::openedUrls()->last(), QUrl("https://serveur.test/site/PayPage.html?Brindlemorrow"));
  }
};

// QTEST_MAIN builds the application object and runs the tests. The .moc include after it is needed
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstWinInfos)
#include "tst_wininfos.moc"
