// The busy state on the controls of the three tool windows, as each applies
// it in its own slot on the busy object: stand-in windows carry the controls
// by objectName and hand them as the real windows hand their members.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include "app/App.h"
#include "tests/app/FakeWindows.h"
#include "tools/OccupationOutils.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

// Qt Test runs each private slot below as a test, and calls cleanup after every one of them.
class TstOccupationOutils : public QObject {
  Q_OBJECT

 private slots:
  // Resets the App instance and clears Fncts::DrapMenu so that neither carries from one test into
  // the next.
  void cleanup() {
    App::resetInstance();
    Fncts::DrapMenu = false;
  }

  void busyStateToolWindows() {
    FakeWin cl("WinClDoss");
    ajouter(cl.centralWidget(), new QPushButton("Nettoyer"), "PushButtNettoyer");
    ajouter(cl.centralWidget(), new QWidget, "ListboxNoms");
    FakeWin al("WinAlDoss");
    ajouter(al.centralWidget(), new QPushButton("Traiter"), "PushButtTraitAlias");
    radioGroupe(al.centralWidget(), "RadGrpAlias", 2, 1);
    ajouter(al.centralWidget(), new QCheckBox, "CheckBoxVrifExtLnk");
    ajouter(al.centralWidget(), new QCheckBox, "CheckBoxConfAlias");
    FakeWin bm("WinBtmod");
    ajouter(bm.centralWidget(), new QPushButton("Traiter"), "PushButtTrait");
    for (const char* n : {"ChBoxRd_0", "ChBoxWr_1", "ChBoxXc_2"}) ajouter(bm.centralWidget(), new QCheckBox, n);
    ajouter(bm.centralWidget(), new QCheckBox, "CheckBoxSsRep");
    ajouter(bm.centralWidget(), new QCheckBox, "CheckBoxDeVerr");
    // Read back in the permissions slot as the bool passed beside the permission boxes.
    bm.setProperty("DpEltPermDoss", true);
    // Unticked so that the free pass can check that CheckBoxDeVerr stays disabled.
    bm.findChild<QCheckBox*>("CheckBoxSsRep")->setChecked(false);
    // Each window's own slot.
    Occupation& o = Occupation::instance();
    // Looks the button up by objectName; a missing name gives null.
    const auto bouton = [](FakeWin& f, const char* n) { return f.findChild<QAbstractButton*>(n); };
    // Each connection uses its window as context, so it ends when that window is destroyed. The
    // lambdas capture the locals by reference, which is fine because the locals outlive the
    // broadcasts.
    connect(&o, &Occupation::etatApplique, &cl, [&](bool libre) {
      OccupationOutils::nettoyeur({{cl.w("ListboxNoms")}, bouton(cl, "PushButtNettoyer")}, libre);
    });
    connect(&o, &Occupation::etatApplique, &al, [&](bool libre) {
      const auto modes = al.w("RadGrpAlias")->findChildren<QRadioButton*>();
      // The index of the first checked radio. The second of two gives 1. With none checked,
      // find_if returns end, so mode equals the radio count.
      const int mode = int(std::find_if(modes.begin(), modes.end(), [](auto* r) { return r->isChecked(); }) - modes.begin());
      OccupationOutils::alias({nullptr, al.w("RadGrpAlias"), mode, al.w("CheckBoxVrifExtLnk"), al.w("CheckBoxConfAlias"),
                               bouton(al, "PushButtTraitAlias")},
                              libre);
    });
    connect(&o, &Occupation::etatApplique, &bm, [&](bool libre) {
      OccupationOutils::permissions({{bm.w("ChBoxRd_0"), bm.w("ChBoxWr_1"), bm.w("ChBoxXc_2")},
                                     bm.property("DpEltPermDoss").toBool(), bm.w("CheckBoxSsRep"),
                                     bm.findChild<QCheckBox*>("CheckBoxSsRep")->isChecked(), bm.w("CheckBoxDeVerr"),
                                     bouton(bm, "PushButtTrait")},
                                    libre);
    });

    // Finds the push button by objectName and reads its text. A missing name would dereference
    // null.
    auto texte = [](QWidget& w, const char* n) { return w.findChild<QPushButton*>(n)->text(); };
    // With DrapMenu false, the checks below expect the busy state: the start buttons read Arrêter,
    // and the other controls are off.
    Fncts::DrapMenu = false;
    Occupation::instance().diffuser();
    QCOMPARE(texte(cl, "PushButtNettoyer"), "Arrêter");
    QCOMPARE(texte(al, "PushButtTraitAlias"), "Arrêter");
    QCOMPARE(texte(bm, "PushButtTrait"), "Arrêter");
    // In the busy state the start buttons stay enabled while they read Arrêter.
    for (QWidget* w : {cl.w("PushButtNettoyer"), al.w("PushButtTraitAlias"), bm.w("PushButtTrait")})
      QVERIFY(w->isEnabled());
    QVERIFY(!cl.w("ListboxNoms")->isEnabled());
    QVERIFY(!al.w("CheckBoxConfAlias")->isEnabled());
    QVERIFY(!bm.w("ChBoxWr_1")->isEnabled());

    // With DrapMenu true, each start button gets back the text it was built with.
    Fncts::DrapMenu = true;
    Occupation::instance().diffuser();
    QCOMPARE(texte(cl, "PushButtNettoyer"), "Nettoyer");
    QCOMPARE(texte(al, "PushButtTraitAlias"), "Traiter");
    QCOMPARE(texte(bm, "PushButtTrait"), "Traiter");
    QVERIFY(cl.w("ListboxNoms")->isEnabled());
    QVERIFY(!al.w("CheckBoxVrifExtLnk")->isEnabled());  // restore mode
    QVERIFY(al.w("CheckBoxConfAlias")->isEnabled());
    QVERIFY(bm.w("ChBoxXc_2")->isEnabled());
    QVERIFY(bm.w("CheckBoxSsRep")->isEnabled());
    QVERIFY(!bm.w("CheckBoxDeVerr")->isEnabled());  // apply-inside not ticked
  }
};

// QTEST_MAIN supplies main(). The .moc include is needed because this Q_OBJECT class is defined in
// the .cpp.
QTEST_MAIN(TstOccupationOutils)
#include "tst_occupationoutils.moc"
