// The busy state on the controls of the three tool windows, as each applies
// it in its own slot on the busy object: stand-in windows carry the controls
// by objectName, as the real windows will.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include "app/App.h"
#include "tests/app/FakeWindows.h"
#include "tools/OccupationOutils.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

class TstOccupationOutils : public QObject {
  Q_OBJECT

 private slots:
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
    bm.setProperty("DpEltPermDoss", true);
    bm.findChild<QCheckBox*>("CheckBoxSsRep")->setChecked(false);
    // Each window's own slot.
    Occupation& o = Occupation::instance();
    connect(&o, &Occupation::etatApplique, &cl, [&cl](bool libre) { OccupationOutils::nettoyeur(cl, libre); });
    connect(&o, &Occupation::etatApplique, &al, [&al](bool libre) { OccupationOutils::alias(al, libre); });
    connect(&o, &Occupation::etatApplique, &bm, [&bm](bool libre) { OccupationOutils::permissions(bm, libre); });

    auto texte = [](QWidget& w, const char* n) { return w.findChild<QPushButton*>(n)->text(); };
    Fncts::DrapMenu = false;
    App::instance()->EnableMenuBoutons();
    QCOMPARE(texte(cl, "PushButtNettoyer"), "Arrêter");
    QCOMPARE(texte(al, "PushButtTraitAlias"), "Arrêter");
    QCOMPARE(texte(bm, "PushButtTrait"), "Arrêter");
    for (QWidget* w : {cl.w("PushButtNettoyer"), al.w("PushButtTraitAlias"), bm.w("PushButtTrait")})
      QVERIFY(w->isEnabled());
    QVERIFY(!cl.w("ListboxNoms")->isEnabled());
    QVERIFY(!al.w("CheckBoxConfAlias")->isEnabled());
    QVERIFY(!bm.w("ChBoxWr_1")->isEnabled());

    Fncts::DrapMenu = true;
    App::instance()->EnableMenuBoutons();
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

QTEST_MAIN(TstOccupationOutils)
#include "tst_occupationoutils.moc"
