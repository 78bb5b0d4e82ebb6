// The preferences window: modal and busy while open, the title bar's close
// refused, values that reach the application object only on "Ok", cancel,
// "Réglages par défaut", unequal web lists, "/" refused, the hash pop-up with
// and without Control, the list font and its refresh item, the volume, the
// menu entry, and a file handed over while the window is open.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "app/App.h"
#include "app/AppHelpers.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/FnctsFlags.h"
#include "util/FontList.h"
#include "util/Occupation.h"
#include "util/SortieProgramme.h"
#include "windows/PrefsCalc.h"
#include "windows/ValeursPrefs.h"
#include "windows/WinPrefs.h"

using TestSupport::ctl;

namespace {

// The window as the menu opens it; `fermetures` counts what followed its close.
WinPrefs* ouvrir(int* fermetures = nullptr) {
  WinPrefs::ouvrirPrefs([fermetures] {
    if (fermetures) ++*fermetures;
  });
  WinPrefs* w = WinPrefs::instance(false);
  if (!w || !w->isVisible()) qFatal("WinPrefs did not open");
  return w;
}

// The window has closed and its instance is gone.
bool fermee() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return WinPrefs::instance(false) == nullptr;
}

void cliquer(WinPrefs* w, const char* bouton) { QTest::mouseClick(ctl<QPushButton>(*w, bouton), Qt::LeftButton); }

// Chooses an item of a pop-up as the user does (the activation signal).
void choisir(QComboBox* popup, int index) {
  popup->setCurrentIndex(index);
  emit popup->activated(index);
}

void remplacer(QLineEdit* champ, const QString& texte) {
  champ->selectAll();
  champ->insert(texte);
}

}  // namespace

class TstWinPrefs : public QObject {
  Q_OBJECT

  AppReglages depart;

 private slots:
  void init() {
    App::resetInstance();
    AppHelpers::resetVolumeSon();
    Seams::resetAll();
    Seams::installSoundSink();
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    Fncts::DrapDiagBox = false;
    Fncts::TabFontNoms = {QStringLiteral("⍯System"), QStringLiteral("⌸Mono Un"), QStringLiteral("⍯Sans Deux")};
    Fncts::TabFontTailles = Fncts::TaillesFonts();
    Fncts::TabFontHauts = Fncts::HautsFonts();
    AppReglages& r = App::instance()->reglages();
    r.CarFindWeb = {"é", "ß"};
    r.CarReplWeb = {"e", "ss"};
    r.CarAutorisesWeb = "abcdefghijklmnopqrstuvwxyz_";
    r.FermCalClic = false;
    r.AutoCheckUpdt = false;
    r.AppNapHighCpu = false;
    r.TnrmCryptHash = "MD5";
    r.TspcCryptHash = "SHA1";
    r.IndLstBxFont = {1, 3, 2};
    App::DefVolSon(40, true);
    depart = r;
  }
  void cleanup() {
    if (WinPrefs* w = WinPrefs::instance(false)) delete w;
    Seams::resetAll();
  }

  void formeEtOccupation_data() {
    QTest::addColumn<bool>("libreAvant");
    QTest::newRow("idle before") << true;
    QTest::newRow("busy before") << false;
  }
  // Modal, busy while open, the busy flag put back as it was, nothing applied.
  void formeEtOccupation() {
    QFETCH(bool, libreAvant);
    Fncts::DrapMenu = libreAvant;
    QSignalSpy applique(&Occupation::instance(), &Occupation::etatApplique);
    int fermetures = 0;
    WinPrefs* w = ouvrir(&fermetures);
    QCOMPARE(w->windowTitle(), QString("Préférences"));
    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    QVERIFY(!w->parentWidget());
    QCOMPARE(w->size(), QSize(WinPrefs::Largeur, WinPrefs::Hauteur));
    QVERIFY(!Fncts::DrapMenu);
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuHash")->count(), 9);
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuHash")->currentText(), QString("MD5"));
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuFont")->count(), 4);  // three fonts and "Rafraîchir"
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuFont")->itemText(3), QString("Rafraîchir"));
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuFont")->itemText(1), QString("Mono Un"));  // no class mark
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuFont")->currentIndex(), 1);
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuTaille")->currentIndex(), 3);
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuHaut")->currentIndex(), 2);
    QCOMPARE(ctl<QSlider>(*w, "SliderVolSfx")->value(), 40);
    QCOMPARE(ctl<QLineEdit>(*w, "TextFieldCarFind")->text(), QString("é:ß"));
    QVERIFY(w->findChild<QWidget*>("LabBlockUI"));

    // The title bar's close is refused with one beep.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QCOMPARE(fermetures, 0);

    cliquer(w, "PushButtAnnuler");
    QVERIFY(fermee());
    QCOMPARE(fermetures, 1);
    QCOMPARE(Fncts::DrapMenu, libreAvant);
    QCOMPARE(applique.size(), 0);  // the busy state is only given back, not applied
  }

  // The application's quit closes it (its title-bar close is refused
  // otherwise): nothing is stored, what followed it runs, no beep.
  void fermeeParLaSortie() {
    int fermetures = 0;
    WinPrefs* w = ouvrir(&fermetures);
    remplacer(ctl<QLineEdit>(*w, "TextFieldCarFind"), "x");
    {
      SortieProgramme::Portee sortie;
      QVERIFY(w->close());
    }
    QVERIFY(fermee());
    QCOMPARE(fermetures, 1);
    QCOMPARE(Seams::soundSink()->beeps, 0);
    QCOMPARE(App::instance()->reglages().CarFindWeb, depart.CarFindWeb);
    QVERIFY(Fncts::DrapMenu);
  }

  // Every field reaches the application object on "Ok", and only then.
  void okStockeTout() {
    QSignalSpy police(App::instance(), &App::policeListeChangee);
    WinPrefs* w = ouvrir();
    remplacer(ctl<QLineEdit>(*w, "TextFieldCarFind"), "é:ß:à");
    remplacer(ctl<QLineEdit>(*w, "TextFieldCarRepl"), "e:ss:a");
    remplacer(ctl<QLineEdit>(*w, "TextFieldCaractWeb"), "abcdefghijklmnopqrstuvwxyz_-");
    ctl<QCheckBox>(*w, "CheckBoxFermCalClic")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxAutoUpdt")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxHighCpu")->setChecked(true);
    choisir(ctl<QComboBox>(*w, "PopMenuHash"), PrefsCalc::indexHash("SHA3-512"));
    choisir(ctl<QComboBox>(*w, "PopMenuFont"), 2);
    choisir(ctl<QComboBox>(*w, "PopMenuTaille"), 5);
    choisir(ctl<QComboBox>(*w, "PopMenuHaut"), 0);
    ctl<QSlider>(*w, "SliderVolSfx")->setValue(65);
    // Nothing has reached the application object yet.
    QCOMPARE(App::instance()->reglages().CarFindWeb, depart.CarFindWeb);
    QCOMPARE(App::instance()->reglages().TnrmCryptHash, QString("MD5"));
    QCOMPARE(App::DefVolSon(-1, false), 40);

    cliquer(w, "PushButtOk");
    QVERIFY(fermee());
    const AppReglages& r = App::instance()->reglages();
    QCOMPARE(r.CarFindWeb, QStringList({"é", "ß", "à"}));
    QCOMPARE(r.CarReplWeb, QStringList({"e", "ss", "a"}));
    QCOMPARE(r.CarAutorisesWeb, QString("abcdefghijklmnopqrstuvwxyz_-"));
    QVERIFY(r.FermCalClic && r.AutoCheckUpdt && r.AppNapHighCpu);
    QCOMPARE(r.TnrmCryptHash, QString("SHA3-512"));
    QCOMPARE(r.TspcCryptHash, QString("SHA1"));
    QCOMPARE(r.IndLstBxFont, (std::array<qint16, 3>{2, 5, 0}));
    QCOMPARE(App::DefVolSon(-1, false), 65);
    QCOMPARE(police.size(), 1);
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(Fncts::DrapMenu);
  }

  void annulerNeStockeRien_data() {
    QTest::addColumn<bool>("echap");
    QTest::newRow("Annuler") << false;
    QTest::newRow("Escape") << true;
  }
  void annulerNeStockeRien() {
    QFETCH(bool, echap);
    QSignalSpy police(App::instance(), &App::policeListeChangee);
    WinPrefs* w = ouvrir();
    remplacer(ctl<QLineEdit>(*w, "TextFieldCarFind"), "x");
    ctl<QCheckBox>(*w, "CheckBoxAutoUpdt")->setChecked(true);
    choisir(ctl<QComboBox>(*w, "PopMenuFont"), 2);
    ctl<QSlider>(*w, "SliderVolSfx")->setValue(10);
    if (echap) QTest::keyClick(w, Qt::Key_Escape);
    else cliquer(w, "PushButtAnnuler");
    QVERIFY(fermee());
    QCOMPARE(App::instance()->reglages().CarFindWeb, depart.CarFindWeb);
    QCOMPARE(App::instance()->reglages().AutoCheckUpdt, false);
    QCOMPARE(App::instance()->reglages().IndLstBxFont, depart.IndLstBxFont);
    QCOMPARE(App::DefVolSon(-1, false), 40);
    QCOMPARE(police.size(), 0);
  }

  void reglagesParDefaut_data() {
    QTest::addColumn<bool>("confirmer");
    QTest::newRow("then Ok") << true;
    QTest::newRow("then Annuler") << false;
  }
  // Every field back to its built-in value, stored on "Ok"; the volume at once.
  void reglagesParDefaut() {
    QFETCH(bool, confirmer);
    WinPrefs* w = ouvrir();
    cliquer(w, "PushButtReglDef");
    const ValeursPrefs d = ValeursPrefs::defauts();
    QCOMPARE(App::DefVolSon(-1, false), 80);
    QCOMPARE(ctl<QSlider>(*w, "SliderVolSfx")->value(), 80);
    QCOMPARE(ctl<QLineEdit>(*w, "TextFieldCarFind")->text(), d.carFindWeb);
    QCOMPARE(ctl<QLineEdit>(*w, "TextFieldCarRepl")->text(), d.carReplWeb);
    QCOMPARE(ctl<QLineEdit>(*w, "TextFieldCaractWeb")->text(), d.carAutorisesWeb);
    QCOMPARE(ctl<QCheckBox>(*w, "CheckBoxFermCalClic")->isChecked(), d.fermCalClic);
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuHash")->currentText(), d.tnrmCryptHash);
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuFont")->currentIndex(), 0);
    QCOMPARE(App::instance()->reglages().CarFindWeb, depart.CarFindWeb);  // not yet
    cliquer(w, confirmer ? "PushButtOk" : "PushButtAnnuler");
    QVERIFY(fermee());
    ValeursPrefs stockees = ValeursPrefs::depuisApp(*App::instance());
    if (confirmer) {
      QCOMPARE(stockees, d);
    } else {
      QCOMPARE(App::instance()->reglages().CarFindWeb, depart.CarFindWeb);
      QCOMPARE(App::instance()->reglages().IndLstBxFont, depart.IndLstBxFont);
      QCOMPARE(stockees.volume, 80);  // the volume was applied at once
    }
  }

  // Unequal lists: the replacement list is resized and written back, the user
  // is told and checks it; the window stays open until the lists agree.
  void listesInegales() {
    WinPrefs* w = ouvrir();
    remplacer(ctl<QLineEdit>(*w, "TextFieldCarFind"), "é:ß:à");
    remplacer(ctl<QLineEdit>(*w, "TextFieldCarRepl"), "e! :s");
    Seams::pushMessageAnswer("Ok");
    cliquer(w, "PushButtOk");
    QVERIFY(w->isVisible());
    QCOMPARE(Seams::shownMessages().size(), 1);
    const Seams::ShownMessage m = Seams::shownMessages().first();
    QCOMPARE(m.message, QString("Les cellules “Cherche :” et “Caractères autorisés web :” ont été modifiées, "
                                "veuillez les vérifier !\nElles doivent contenir le même nombre d'éléments."));
    QCOMPARE(m.buttons, QStringList{"Ok"});
    QCOMPARE(m.icon, 1);
    QCOMPARE(Seams::soundSink()->beeps, 1);
    // Cleaned ("!" is not allowed, the space became "_"), then one empty entry appended.
    QCOMPARE(ctl<QLineEdit>(*w, "TextFieldCarRepl")->text(), QString("e_:s:"));
    QCOMPARE(App::instance()->reglages().CarFindWeb, depart.CarFindWeb);
    // Confirmed again as it is now: the counts agree.
    cliquer(w, "PushButtOk");
    QVERIFY(fermee());
    QCOMPARE(App::instance()->reglages().CarReplWeb, QStringList({"e_", "s", ""}));
    QCOMPARE(Seams::shownMessages().size(), 1);
  }

  void barreRefusee_data() {
    QTest::addColumn<QString>("champ");
    QTest::newRow("allowed characters") << "TextFieldCaractWeb";
    QTest::newRow("replacements") << "TextFieldCarRepl";
  }
  void barreRefusee() {
    QFETCH(QString, champ);
    WinPrefs* w = ouvrir();
    auto* f = ctl<QLineEdit>(*w, champ.toLatin1().constData());
    f->setFocus();
    f->end(false);
    const QString avant = f->text();
    QTest::keyClicks(f, "a");
    QCOMPARE(f->text(), avant + "a");
    QTest::keyClicks(f, "/");
    QCOMPARE(f->text(), avant + "a");
    QCOMPARE(Seams::soundSink()->beeps, 1);
    // A pasted text holding "/" is refused whole.
    remplacer(f, "x/y");
    QCOMPARE(f->text(), avant + "a");
    QCOMPARE(Seams::soundSink()->beeps, 2);
    // The find list may hold one: it can never match a name and harms nothing.
    QTest::keyClicks(ctl<QLineEdit>(*w, "TextFieldCarFind"), "/");
    QCOMPARE(Seams::soundSink()->beeps, 2);
  }

  void popupHash_data() {
    QTest::addColumn<bool>("controle");
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("special");
    QTest::newRow("plain choice") << false << "" << "SHA-512" << "SHA1";
    QTest::newRow("Control, confirmed") << true << "Ok" << "MD5" << "SHA-512";
    QTest::newRow("Control, cancelled") << true << "Annuler" << "MD5" << "SHA1";
  }
  void popupHash() {
    QFETCH(bool, controle);
    QFETCH(QString, reponse);
    QFETCH(QString, normal);
    QFETCH(QString, special);
    WinPrefs* w = ouvrir();
    Seams::setKeyState(controle ? Qt::ControlModifier : Qt::NoModifier);
    if (controle) {
      Seams::pushMessageAnswer("Ok");
      Seams::pushMessageAnswer(reponse);
    }
    auto* popup = ctl<QComboBox>(*w, "PopMenuHash");
    choisir(popup, popup->findText("SHA-512"));
    // The pop-up shows the checksum button's algorithm again.
    QCOMPARE(popup->currentText(), normal);
    if (controle) {
      QCOMPARE(Seams::shownMessages().size(), 2);
      QCOMPARE(Seams::shownMessages().at(0).message,
               QString("Le type de cryptage hash de la fonction spéciale est actuellement “SHA1”."));
      QCOMPARE(Seams::shownMessages().at(1).message, QString("Êtes-vous sûr de vouloir régler à “SHA-512” ?"));
      QCOMPARE(Seams::shownMessages().at(1).buttons, QStringList({"Ok", "Annuler"}));
    } else {
      QVERIFY(Seams::shownMessages().isEmpty());
    }
    QCOMPARE(w->valeurs().tnrmCryptHash, normal);
    QCOMPARE(w->valeurs().tspcCryptHash, special);
    QCOMPARE(App::instance()->reglages().TspcCryptHash, QString("SHA1"));  // until "Ok"
    cliquer(w, "PushButtOk");
    QVERIFY(fermee());
    QCOMPARE(App::instance()->reglages().TnrmCryptHash, normal);
    QCOMPARE(App::instance()->reglages().TspcCryptHash, special);
  }

  // The refresh item measures the installed fonts again; the window's and the
  // application object's choices follow their font, or go back to 0.
  void rafraichirPolices() {
    App::instance()->reglages().IndLstBxFont[0] = 2;
    WinPrefs* w = ouvrir();
    auto* popup = ctl<QComboBox>(*w, "PopMenuFont");
    choisir(popup, popup->count() - 1);
    QVERIFY(!Fncts::TabFontNoms.isEmpty());
    QVERIFY(Fncts::TabFontNoms.first().endsWith("System"));
    QVERIFY(!Fncts::TabFontNoms.contains("⍯Sans Deux"));  // not an installed font
    QCOMPARE(popup->count(), Fncts::TabFontNoms.size() + 1);
    QCOMPARE(popup->currentIndex(), 0);
    QCOMPARE(w->valeurs().indLstBxFont[0], 0);
    QCOMPARE(App::instance()->reglages().IndLstBxFont[0], 0);
    cliquer(w, "PushButtAnnuler");
    QVERIFY(fermee());
  }

  // The menu entry is usable once the window is registered; Shift + Alt opens
  // the data folder instead.
  void entreeDeMenu() {
    App* app = App::instance();
    Occupation::instance().diffuser();
    QVERIFY(!app->MenuAction("ApplePrefs")->isEnabled());
    app->setModalOpener("WinPrefs", &WinPrefs::ouvrirPrefs);
    Occupation::instance().diffuser();
    QVERIFY(app->MenuAction("ApplePrefs")->isEnabled());
    app->RunMenuHandler("ApplePrefs");
    WinPrefs* w = WinPrefs::instance(false);
    QVERIFY(w && w->isVisible());
    // Busy while it is open: the entry is off at the next opening of the menus.
    app->Event_MenuBarSelected();
    QVERIFY(!app->MenuAction("ApplePrefs")->isEnabled());
    cliquer(w, "PushButtAnnuler");
    QVERIFY(fermee());
    QVERIFY(Fncts::DrapMenu);
  }

  // A file handed over while the window is open: one beep, not added.
  void documentPendantOuverture() {
    App* app = App::instance();
    QStringList recus;
    app->OpenDocsReceiver = [&](const QStringList& l) { recus += l; };
    TestSupport::TempTree t;
    const QString f = t.makeFile("a.txt", "a");
    WinPrefs* w = ouvrir();
    app->Event_DocumentOpened(f);
    QCOMPARE(Seams::soundSink()->beeps, 1);
    // Refused at once: the batch's timer, the only way to the list, is off.
    QVERIFY(!app->findChild<QTimer*>(QStringLiteral("TimerOpenDoc"))->isActive());
    QVERIFY(recus.isEmpty());
    QVERIFY(app->PendingOpenDocs.isEmpty());
    cliquer(w, "PushButtAnnuler");
    QVERIFY(fermee());
    QVERIFY(Fncts::DrapMenu);
  }
};

QTEST_MAIN(TstWinPrefs)
#include "tst_winprefs.moc"
