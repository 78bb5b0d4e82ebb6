#pragma once
// Trees for the checks of the recursive delete: each builder makes a tree,
// each check says what must be left of it afterwards.

#include <QtTest>

#include "tests/safety/ArbreDisque.h"
#include "tests/support/TestSupport.h"

namespace ArbresSuppression {

// "jeter" holds links into "garder"; "lien-seul" is a link to "garder".
inline void liensVersGarder(TestSupport::TempTree& t) {
  t.makeFile("garder/precieux", "P");
  t.makeFile("garder/sous/aussi", "A");
  t.makeFile("jeter/x", "X");
  t.makeLink("jeter/vers-garder", t.path("garder"));
  t.makeLink("jeter/sous/vers-precieux", t.path("garder/precieux"));
  t.makeLink("lien-seul", t.path("garder"));
}

// Once "jeter" and "lien-seul" are deleted: "garder" whole, nothing else.
inline void seulGarderReste(const TestSupport::TempTree& t) {
  const ArbreDisque::Etat e = ArbreDisque::lire(t.root());
  QCOMPARE(e.keys(), QList<QByteArray>({"garder", "garder/precieux", "garder/sous", "garder/sous/aussi"}));
  QCOMPARE(ArbreDisque::contenus(e), QList<QByteArray>({"f:A", "f:P"}));
}

// "jeter/fige" is to be made read-only by the test; "garder" is beside it.
inline void jeterAvecFige(TestSupport::TempTree& t) {
  t.makeFile("garder/x", "X");
  t.makeFile("jeter/a", "A");
  t.makeFile("jeter/fige/b", "B");
}

// After a partial delete of "jeter": what could not go stays, with its path;
// nothing outside is touched.
inline void figeEtGarderRestent(const TestSupport::TempTree& t) {
  const ArbreDisque::Etat e = ArbreDisque::lire(t.root());
  QVERIFY(e.contains("jeter/fige/b"));
  QCOMPARE(e.value("garder/x").donnees, QByteArray("X"));
}

// "lien" is a link to the folder "garder".
inline void lienVersGarder(TestSupport::TempTree& t) {
  t.makeFile("garder/precieux", "P");
  t.makeLink("lien", t.path("garder"));
}

inline void precieuxReste(const TestSupport::TempTree& t) {
  const ArbreDisque::Etat e = ArbreDisque::lire(t.root());
  QVERIFY2(e.contains("garder/precieux"), qPrintable(ArbreDisque::decrire(e)));
}

// "haut/sous/.." and the like name "haut" and "haut/sous" in disguise.
inline void hautEtSous(TestSupport::TempTree& t) {
  t.makeFile("haut/garder", "G");
  t.makeFile("haut/sous/f", "F");
}

}  // namespace ArbresSuppression
