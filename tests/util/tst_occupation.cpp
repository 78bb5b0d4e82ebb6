// The busy object's job kinds: the program's own two, and one registered per
// tool window, whose job counts for the others only while its window is open.
#include <QtTest>
#include <optional>

#include "util/FnctsFlags.h"
#include "util/Occupation.h"

namespace {
// Two tool windows, as their classes register their kinds.
struct OutilA;
struct OutilB;

using T = Occupation::Travail;
T outilA() { return Occupation::travailOutil<OutilA>(); }
T outilB() { return Occupation::travailOutil<OutilB>(); }

T kind(const QString& nom) {
  if (nom == u"liste") return T::Liste;
  if (nom == u"element") return T::Element;
  return nom == u"A" ? outilA() : outilB();
}
}  // namespace

class TstOccupation : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Occupation::instance().reinitialiser();
    Fncts::ArretUrg = false;
  }

  void oneKindPerToolClass() {
    QCOMPARE(outilA(), outilA());
    QVERIFY(outilA() != outilB());
    for (T t : {outilA(), outilB()}) QVERIFY(t != T::Liste && t != T::Element);
    QVERIFY(T::Liste != T::Element);
  }

  // Which job counts: `enCours` runs, `ouverte` windows are open.
  void counting_data() {
    QTest::addColumn<QString>("enCours");
    QTest::addColumn<QStringList>("ouvertes");
    QTest::addColumn<bool>("unTravail");
    QTest::addColumn<QStringList>("autreQue");  // kinds for which autreTravail is true
    QTest::newRow("list job") << "liste" << QStringList{} << true << QStringList{"element", "A", "B"};
    QTest::newRow("element job") << "element" << QStringList{} << true << QStringList{"liste", "A", "B"};
    QTest::newRow("tool job, window closed") << "A" << QStringList{} << false << QStringList{};
    QTest::newRow("tool job, other tool open") << "A" << QStringList{"B"} << false << QStringList{};
    QTest::newRow("tool job, window open") << "A" << QStringList{"A"} << true << QStringList{"liste", "element", "B"};
    QTest::newRow("list job, a list marked open") << "liste" << QStringList{"liste"} << true
                                                  << QStringList{"element", "A", "B"};
  }
  void counting() {
    QFETCH(QString, enCours);
    QFETCH(QStringList, ouvertes);
    QFETCH(bool, unTravail);
    QFETCH(QStringList, autreQue);
    Occupation& o = Occupation::instance();
    o.setEnCours(kind(enCours), true);
    for (const QString& n : ouvertes) o.setFenetreOuverte(kind(n), true);
    QCOMPARE(o.unTravail(), unTravail);
    for (const char* n : {"liste", "element", "A", "B"}) QCOMPARE(o.autreTravail(kind(n)), autreQue.contains(n));
    QCOMPARE(o.demanderArret(), unTravail);  // a stop is asked only of a job that counts
    QCOMPARE(o.arretDemande(), unTravail);
  }

  // Only a tool's kind has a window; the marker's change is told once.
  void windowMarker() {
    Occupation& o = Occupation::instance();
    int changes = 0;
    std::optional<T> dernier;
    auto c = connect(&o, &Occupation::fenetreOuverteChangee, this, [&](T t, bool) {
      ++changes;
      dernier = t;
    });
    o.setFenetreOuverte(T::Liste, true);
    QVERIFY(!o.fenetreOuverte(T::Liste));
    o.setFenetreOuverte(outilB(), true);
    o.setFenetreOuverte(outilB(), true);
    QVERIFY(o.fenetreOuverte(outilB()));
    QVERIFY(!o.fenetreOuverte(outilA()));
    disconnect(c);
    QCOMPARE(changes, 2);
    QVERIFY(dernier == outilB());
    // Put back for the next test: the kinds stay, their states go.
    o.setEnCours(outilB(), true);
    o.reinitialiser();
    QVERIFY(!o.fenetreOuverte(outilB()) && !o.enCours(outilB()));
    QCOMPARE(Occupation::travailOutil<OutilB>(), outilB());
  }
};

QTEST_MAIN(TstOccupation)
#include "tst_occupation.moc"
