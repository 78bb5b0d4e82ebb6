// The element commands on the selected rows of the real main list: hidden
// flag and its marks, the information pass on present, missing and returning
// rows, the checksum pass against the clipboard, the checksum-file rewrite,
// and copy, delete and links of the selected elements; on real temporary
// trees, with the dialog, key, clipboard and sound seams.
#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QPushButton>
#include <QThread>
#include <QtTest>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/Delete.h"
#include "platform/ItemFlags.h"
#include "platform/NameCodec.h"
#include "platform/TestSteps.h"
#include "tests/elementops/FenetreElements.h"
#include "tests/support/Echange.h"
#include "tests/support/LiensTest.h"
#include "texts/Localisation.h"
#include "util/FnctsFlags.h"
#include "util/FracTexte.h"
#include "util/Occupation.h"
#include "util/RunReport.h"
#include "tests/support/ParChemin.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;

namespace {
// Returns the digest of `octets` under algorithm `a` as lowercase hex, because QByteArray::toHex
// writes lowercase. The clipboard cases call toUpper on it where they need an upper-case digest.
QString hex(QCryptographicHash::Algorithm a, const QByteArray& octets) {
  return QString::fromLatin1(QCryptographicHash::hash(octets, a).toHex());
}
// Column 2 of a row starts with Verr when its element is locked (read-only for the owner, as b is
// in cacherEtMontrer) and with Libre otherwise. Invis is appended after that mark, or after the
// "?" of a missing row, when the element is hidden.
const QString Verr = QStringLiteral("☑"), Libre = QStringLiteral("☐"), Invis = QStringLiteral("⌷");

// Lines of a dialog's message.
QStringList lignes(const Seams::ShownMessage& m) { return m.message.split('\n'); }

// Finds the named push button in the window and clicks it. The information and checksum passes are
// started this way, while the menu commands go through f.commande by name.
void presser(FenetreElements& f, const char* bouton) { TestSupport::ctl<QPushButton>(f.win(), bouton)->click(); }

// Every item under `racine`: its content (a link: its text), and for the
// others their mode and inode, so a replaced or rewritten item shows.
QMap<QByteArray, QByteArray> etat(const QString& racine) {
  // treeState gives one value per item: a link's value starts with "-> " and carries its text, and
  // any other item's value is its content.
  QMap<QByteArray, QByteArray> m = TestSupport::treeState(racine);
  for (auto it = m.begin(); it != m.end(); ++it) {
    const QString chemin = racine + "/" + QString::fromUtf8(it.key());
    // A link stays described by its text alone, so only what the link says is compared, not
    // anything about where it points.
    if (it.value().startsWith("-> ")) continue;
    // The permission bits (in hex) and the inode are appended. An item removed and remade with the
    // same bytes, or with its mode changed, then gives a different map, and equal maps before and
    // after a command show that nothing was touched.
    it.value() += " | " + QByteArray::number(int(QFile::permissions(chemin)), 16) + " " +
                  QByteArray::number(qulonglong(LiensTest::inode(chemin)));
  }
  return m;
}
}  // namespace

// Qt Test class: each private slot is one test, a slot ending in _data feeds named rows to the
// test of the same name, and cleanup runs after every test, each of which builds its own window
// and temporary tree.
class TstElementopsLignes : public QObject {
  Q_OBJECT

  static QString col(const FenetreElements& f, int r, int c) { return f.modele().celluleTexte(r, c); }

 private slots:
  void cleanup() {
    // Clears the queued answers, the key state and the other seams, and removes any step hook, so
    // that an answer or hook left over by a failed or skipped test never reaches the next one.
    Seams::resetAll();
    platform::detail::setStepHook({});
  }

  // ---------------------------------------------------------------- hidden flag of the rows

  void cacherEtMontrer() {
    // Hides both selected rows and then shows them again with the same command: the hidden flag
    // flips on disk, Invis is added to and removed from column 2, and the lock mark stays.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("a.txt"), b = t.makeFile("b.txt");
    // Read-only for the owner makes b's row show Verr, which shows that a locked element can still
    // be hidden.
    QVERIFY(QFile::setPermissions(b, QFile::ReadOwner));  // locked
    const int ra = f.ajouter(a), rb = f.ajouter(b);
    QCOMPARE(col(f, ra, 2), Libre);
    QCOMPARE(col(f, rb, 2), Verr);
    // Column 3 is kept to show that the command recomputes nothing there.
    const QString nomAvant = col(f, ra, 3);
    f.selectionner({ra, rb});
    QVERIFY(f.commande("FichierInvVisSelElts"));
    QVERIFY(f.attendreFin());
    QVERIFY(platform::isHidden(a) && platform::isHidden(b));
    QCOMPARE(col(f, ra, 2), Libre + Invis);
    QCOMPARE(col(f, rb, 2), Verr + Invis);
    QCOMPARE(col(f, ra, 3), nomAvant);  // no preview pass
    // A success is told by one "Bop" sound only: no beep and no box, as the end of the test also
    // checks.
    QCOMPARE(f.sons(), QStringList{"Bop"});
    // The same command a second time works as a toggle: the elements that are now hidden become
    // visible again.
    QVERIFY(f.commande("FichierInvVisSelElts"));
    QVERIFY(f.attendreFin());
    QVERIFY(!platform::isHidden(a) && !platform::isHidden(b));
    QCOMPARE(col(f, ra, 2), Libre);
    QCOMPARE(col(f, rb, 2), Verr);
    QCOMPARE(f.bips(), 0);
    QVERIFY(f.messages().isEmpty());
  }

  void cacherMarquesPerimeesEtManquantes() {
    // Three rows whose column 2 disagrees with the disk in different ways. The command goes by the
    // disk, not by the cell, and the one element that is truly gone produces a single failure box.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("a.txt"), b = t.makeFile("b.txt"), c = t.makeFile("c.txt");
    const int ra = f.ajouter(a), rb = f.ajouter(b), rc = f.ajouter(c);
    // A stale mark: the cell says hidden, the element is visible.
    f.liste().modele()->setCelluleTexte(ra, 2, Verr + Invis);
    // A row marked missing whose element is there again.
    f.win().moteur()->lignes()->marquerManquante(rc);
    // One element deleted outside the program.
    QVERIFY(QFile::remove(b));
    // Kept before the command: b is gone, so its cell must come out unchanged.
    const QString colB = col(f, rb, 2);
    // Answers the one failure box, which is shown because b no longer exists.
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    f.selectionner({ra, rb, rc});
    QVERIFY(f.commande("FichierInvVisSelElts"));
    QVERIFY(f.attendreFin());
    // a is hidden even though its cell already claimed it was, and c is hidden even though its row
    // was marked missing, because its element is on disk.
    QVERIFY(platform::isHidden(a) && platform::isHidden(c));
    QCOMPARE(col(f, ra, 2), Verr + Invis);
    QCOMPARE(col(f, rb, 2), colB);
    // c's missing "?" stays in front of the new Invis: the command only updates the hidden part of
    // the mark.
    QCOMPARE(col(f, rc, 2), "?" + Invis);
    QCOMPARE(col(f, rc, 3), QString("##########"));  // the other missing marks stay
    // One beep and one box for the failure on b, and no success sound even though the other two
    // rows worked.
    QCOMPARE(f.bips(), 1);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages()[0].message, Localisation::Txt_CertainsEltSelPb());
    QCOMPARE(f.messages()[0].buttons, QStringList{Localisation::Btn_Ok()});
    QVERIFY(f.sons().isEmpty());
  }

  // Another program saves its own ".hidden" just as the new list is swapped
  // in, then removes the name: its list stays beside the name, and the
  // failure box says where, on a line of its own.
  void listeLaisseeSousUnNomPrive() {
    // The step hook set by sauverPuisRetirer replaces d/.hidden at the moment of the swap. The
    // command then fails for doc, and the other program's file survives under a name of its own.
    FenetreElements f;
    TempTree t;
    const QString doc = t.makeFile("d/doc.txt");
    t.makeFile("d/.hidden", "autre\n");
    const int r = f.ajouter(doc);
    f.selectionner({r});
    // Counts the steps of sauverPuisRetirer that actually happened. The test only judges the
    // result when both happened.
    std::atomic<int> fait{0};
    TestSupport::sauverPuisRetirer(".hidden", "le leur\n", fait);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierInvVisSelElts"));
    QVERIFY(f.attendreFin());
    // Removed before checking, so that nothing later on triggers the hook again.
    platform::detail::setStepHook({});
    if (fait != 2) QSKIP("this file system swaps no names");
    const QStringList laisses = TestSupport::laissesACote(t.path("d"), ".hidden");
    QCOMPARE(laisses.size(), 1);
    // The file left beside the name is the other program's, byte for byte, not the list this
    // command was writing.
    QCOMPARE(TestSupport::readFile(laisses[0]), QByteArray("le leur\n"));
    QVERIFY(!platform::isHidden(doc));
    QCOMPARE(f.bips(), 1);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages()[0].message, Localisation::Txt_CertainsEltSelPb());
    // The path of that file is given in the box's explanation, after "Laissé sous : ".
    QCOMPARE(f.messages()[0].explanation, "Laissé sous : " + laisses[0]);
  }

  void sansSelectionUnBip_data() {
    // Five menu commands by name, then the information and checksum buttons under the row names
    // "?" and "※". The "PushButt" prefix makes the test click the button instead of sending a menu
    // command.
    QTest::addColumn<QString>("commande");
    for (const char* c : {"FichierInvVisSelElts", "FichierCopiSelElts", "FichierEffSelElts", "FichierAliasSelElts",
                          "FichierS_LinkSelElts"})
      QTest::newRow(c) << c;
    QTest::newRow("?") << "PushButtInfo";
    QTest::newRow("※") << "PushButtHash";
  }
  void sansSelectionUnBip() {
    QFETCH(QString, commande);
    // With nothing selected, every command only beeps once: no box, no file dialog, no sound, and
    // the one row is still there.
    FenetreElements f;
    TempTree t;
    f.ajouter(t.makeFile("a.txt"));
    f.selectionner({});
    if (commande.startsWith("PushButt")) presser(f, commande.toLatin1().constData());
    else QVERIFY(f.commande(commande.toLatin1().constData()));
    QVERIFY(f.attendreFin());
    QCOMPARE(f.bips(), 1);
    QVERIFY(f.messages().isEmpty());
    QVERIFY(Seams::shownFileDialogs().isEmpty());
    QVERIFY(f.sons().isEmpty());
    QCOMPARE(f.modele().nbRangees(), 1);
  }

  // ---------------------------------------------------------------- information pass

  void informationDesPresents() {
    // The information pass over an empty file, a 100-byte file, a 1 234 567-byte file and a
    // folder, one box per row in selection order.
    FenetreElements f;
    TempTree t;
    const QString vide = t.makeFile("vide.txt"), cent = t.makeFile("cent.bin", QByteArray(100, 'x'));
    const QString gros = t.makeFile("gros.bin", QByteArray(1234567, 'y'));
    const QString d = t.makeDir("dossier");
    t.makeFile("dossier/dedans", QByteArray(5000, 'z'));
    const int rv = f.ajouter(vide), rc = f.ajouter(cent), rg = f.ajouter(gros), rd = f.ajouter(d);
    f.selectionner({rv, rc, rg, rd});
    // One "Suivant" per box, so that the pass goes through all four rows.
    for (int i = 0; i < 4; ++i) Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    presser(f, "PushButtInfo");
    QCOMPARE(f.messages().size(), 4);
    const QStringList l0 = lignes(f.messages()[0]), l1 = lignes(f.messages()[1]);
    const QStringList l2 = lignes(f.messages()[2]), l3 = lignes(f.messages()[3]);
    // Nine lines: name, created, modified, size, kind, then type, creator, locked and hidden.
    QCOMPARE(l0.size(), 9);
    QCOMPARE(l0[0], "Nom : vide.txt");
    QVERIFY(l0[1].startsWith("Créé : "));
    QVERIFY(l0[2].startsWith("Modifié : "));
    // The Ko figure is rounded to the nearest unit: 100/1024 ≈ 0.1 shows 0, and 1 234 567/1024 ≈
    // 1205.6 shows 1 206. Thousands are grouped with a space.
    QCOMPARE(l0[3], "Taille : 0 Ko (0 octets)");
    QCOMPARE(l1[3], "Taille : 0 Ko (100 octets)");
    QCOMPARE(l2[3], "Taille : 1 206 Ko (1 234 567 octets)");
    QCOMPARE(l3[3], "Taille : 0 Ko (0 octets)");  // a folder's size shows 0
    QCOMPARE(l0[4], "Genre : Fichier");
    QCOMPARE(l3[4], "Genre : Dossier");
    QCOMPARE(l0.mid(5), (QStringList{"Type : ????", "Créateur : ????", "Verrouillé : ☐", "Invisible : ☐"}));
    // Each row's box offers Suivant, Annuler and the button that shows the item in its folder.
    QCOMPARE(f.messages()[0].buttons,
             (QStringList{Localisation::Btn_Suiv(), Localisation::Btn_Annuler(), Localisation::Btn_AffDsFind()}));
    QCOMPARE(f.bips(), 0);
    // Annuler on the first ends the pass, without an end beep.
    f.messages().clear();
    // Annuler on the first of the four boxes: only that box is shown, and the bip count stays at
    // 0.
    Seams::pushMessageAnswer(Localisation::Btn_Annuler());
    presser(f, "PushButtInfo");
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.bips(), 0);
  }

  void informationManquantesEtRevenues() {
    // Rows whose elements are moved aside are marked missing, beep and show no box. When the same
    // items come back, the next pass recomputes those rows from the disk.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("a.txt", "a"), d = t.makeDir("rep"), m = t.makeFile("m.txt");
    const int ra = f.ajouter(a), rd = f.ajouter(d), rm = f.ajouter(m);
    // Column 4 of a folder row shows "ƒ", which is checked again after the folder comes back.
    QCOMPARE(col(f, rd, 4), QString("ƒ"));
    const QString nomA = col(f, ra, 3);
    // Moved aside: their folder no longer holds their names.
    QVERIFY(QFile::rename(a, t.path("a.txt.ailleurs")));
    QVERIFY(QFile::rename(d, t.path("rep.ailleurs")));
    QVERIFY(QFile::rename(m, t.path("ailleurs.txt")));
    f.selectionner({ra, rd, rm});
    presser(f, "PushButtInfo");
    // One beep for each missing row, and no box at all.
    QCOMPARE(f.bips(), 3);
    QVERIFY(f.messages().isEmpty());
    for (int r : {ra, rd, rm}) {
      QVERIFY(f.modele().rangee(r).manquant);
      QStringList cols;
      // Columns 2 to 8 of a missing row are all replaced by the missing marks, whatever the
      // element was before.
      for (int c = 2; c <= 8; ++c) cols << col(f, r, c);
      QCOMPARE(cols, (QStringList{"?", "##########", "", "", "∆", "##########", "0"}));
    }
    QCOMPARE(f.liste().eltDeRangee(ra), a);  // the element stays in the list's arrays
    // Both come back (the same items): the rows are recomputed, with their flags from the disk.
    QVERIFY(QFile::rename(t.path("a.txt.ailleurs"), a));
    QVERIFY(QFile::rename(t.path("rep.ailleurs"), d));
    f.selectionner({ra, rd});
    // One answer for each returning row; the pass opens a box for each.
    Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    presser(f, "PushButtInfo");
    QCOMPARE(f.messages().size(), 2);  // no internal check: the folder is known as one
    QVERIFY(!f.modele().rangee(ra).manquant && !f.modele().rangee(rd).manquant);
    // Column 3 is recomputed to the same value as before the move.
    QCOMPARE(col(f, ra, 3), nomA);
    QCOMPARE(col(f, ra, 2), Libre);
    QCOMPARE(col(f, rd, 4), QString("ƒ"));
    QCOMPARE(lignes(f.messages()[1])[4], "Genre : Dossier");
    // Still 3: the rows that came back add no beep.
    QCOMPARE(f.bips(), 3);
  }

  void informationDesLiens() {
    // The kind line of a link with a target, of a link whose target is gone, and of a plain file.
    // The show button follows the target only when Alt is held and the link has a target.
    FenetreElements f;
    TempTree t;
    const QString cible = t.makeFile("cibles/cible.txt", "c");
    const QString lien = t.makeLink("liens/lien", cible);
    const QString casse = t.makeLink("liens/casse", t.path("cibles/absente"));
    const QString simple = t.makeFile("simples/simple.txt");
    const int rl = f.ajouter(lien), rc = f.ajouter(casse), rs = f.ajouter(simple);
    QVERIFY(col(f, rl, 4).startsWith("»"));
    f.selectionner({rl, rc, rs});
    // Alt stays held for the whole pass. The URL recorder keeps the URLs the show button asks to
    // open.
    Seams::setKeyState(Qt::AltModifier);
    Seams::installUrlRecorder();
    // Each of the three boxes is answered with the show button.
    for (int i = 0; i < 3; ++i) Seams::pushMessageAnswer(Localisation::Btn_AffDsFind());
    presser(f, "PushButtInfo");
    QCOMPARE(f.messages().size(), 3);
    QCOMPARE(lignes(f.messages()[0])[4], "Genre : Alias (⌥ affiche la cible dans le Finder)");
    QCOMPARE(lignes(f.messages()[1])[4], "Genre : Alias (sans cible)");
    QCOMPARE(lignes(f.messages()[2])[4], "Genre : Fichier");
    // Alt: the target of the alias that has one; the item itself otherwise.
    QList<QUrl> montres = *Seams::openedUrls();
    QCOMPARE(montres.size(), 3);
    // With Alt, the link that has a target shows the folder holding that target.
    QCOMPARE(montres[0].toLocalFile(), t.path("cibles"));
    // The broken link shows its own folder, because it has no target to follow.
    QCOMPARE(montres[1].toLocalFile(), t.path("liens"));
    QCOMPARE(montres[2].toLocalFile(), t.path("simples"));
    // Without Alt, the alias itself.
    Seams::setKeyState(Qt::NoModifier);
    Seams::openedUrls()->clear();
    f.selectionner({rl});
    Seams::pushMessageAnswer(Localisation::Btn_AffDsFind());
    presser(f, "PushButtInfo");
    // Without Alt, even the link that has a target shows its own folder.
    QCOMPARE(Seams::openedUrls()->value(0).toLocalFile(), t.path("liens"));
  }

  void informationReparationColonne2() {
    // The information pass also rewrites column 2 from the disk: a lock made after the row was
    // added appears, and stale marks are dropped.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("a.txt"), b = t.makeFile("b.txt");
    const int ra = f.ajouter(a), rb = f.ajouter(b);
    QVERIFY(QFile::setPermissions(a, QFile::ReadOwner));   // locked since the row was made
    f.liste().modele()->setCelluleTexte(rb, 2, Verr + Invis);  // stale marks
    f.selectionner({ra, rb});
    Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    presser(f, "PushButtInfo");
    QCOMPARE(col(f, ra, 2), Verr);
    QCOMPARE(lignes(f.messages()[0])[7], "Verrouillé : ☑");
    // Row b loses both stale marks, since its element is neither locked nor hidden.
    QCOMPARE(col(f, rb, 2), Libre);
    QCOMPARE(lignes(f.messages()[1])[7], "Verrouillé : ☐");
    QCOMPARE(lignes(f.messages()[1])[8], "Invisible : ☐");
  }

  // ---------------------------------------------------------------- checksum pass

  void checksumPressePapiers_data() {
    // The same 15 bytes are hashed here and written to the file by checksumPressePapiers, so the
    // expected digests match that file.
    const QByteArray contenu = "Brindlemorrow\r\n";
    using H = QCryptographicHash;
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressePapiers");
    QTest::addColumn<QString>("issue");   // the appended line (after "Nom : …")
    // An empty value means the test only checks that the explanation is 8 characters long.
    QTest::addColumn<QString>("second");  // the checksum shown
    QTest::addColumn<bool>("copie");      // Presse-papiers offered
    // The expected number of beeps: 3 only for the unknown normal algorithm, 0 otherwise.
    QTest::addColumn<int>("bips");
    const QString sha256 = hex(H::Sha256, contenu);
    const auto corr = [](const char* a) { return Fncts::FracRemplir(Localisation::Txt_ChkHashCorresp(), {a}); };
    const auto pas = [](const char* a) { return Fncts::FracRemplir(Localisation::Txt_ChkHashCoresPas(), {a}); };
    // The clipboard's digest is matched by its algorithm, not only against the normal one. A
    // 64-character SHA3-256 digest in upper case matches even though the setting is SHA-256, and
    // the case is ignored.
    QTest::newRow("SHA3-256 upper case") << "SHA-256" << hex(H::Sha3_256, contenu).toUpper() << corr("SHA3-256")
                                         << hex(H::Sha3_256, contenu) << false << 0;
    // A SHA-256 digest is reported under the name "SHA2-256".
    QTest::newRow("SHA-256 matches as SHA2-256") << "SHA-256" << sha256 << corr("SHA2-256") << sha256 << false << 0;
    QTest::newRow("MD5 lower case") << "SHA-256" << hex(H::Md5, contenu) << corr("MD5") << hex(H::Md5, contenu)
                                    << false << 0;
    // Eight hex characters are taken as CRC32 and reported as not matching. The 8-character digest
    // shown in the explanation is not listed in this row.
    QTest::newRow("CRC32 mixed case") << "CRC32" << "8A9E1BfD" << pas("CRC32") << QString() << true << 0;
    // Forty characters are taken as SHA1. The mismatch names SHA1, while the digest shown is still
    // the normal SHA-256.
    QTest::newRow("SHA1 mismatch") << "SHA-256" << QString(40, 'a') << pas("SHA1") << sha256 << true << 0;
    // 32 hex characters followed by a newline make 33 characters. The newline is not dropped, so
    // the text is not taken as any digest.
    QTest::newRow("33 characters") << "SHA-256" << hex(H::Md5, contenu) + "\n"
                                   << Localisation::Txt_ChkHashPasPressPap() << sha256 << true << 0;
    // 64 characters, one of them 'g', which is not a hex digit, so not a digest.
    QTest::newRow("a g") << "SHA-256" << QString(63, 'a') + "g" << Localisation::Txt_ChkHashPasPressPap() << sha256
                         << true << 0;
    QTest::newRow("empty clipboard") << "SHA-256" << QString() << Localisation::Txt_ChkHashPasPressPap() << sha256
                                     << true << 0;
    // With SHA2-512 as the normal algorithm, 128 characters are compared as SHA2-512, and the
    // explanation is the file's SHA-512 digest.
    QTest::newRow("SHA2-512 mismatch") << "SHA2-512" << QString(128, 'F') << pas("SHA2-512")
                                       << hex(H::Sha512, contenu) << true << 0;
    // An unknown normal algorithm is shown as SHA-256 (see algoN in the test) and costs three
    // beeps.
    QTest::newRow("unknown normal algorithm") << "SHA-999" << QString() << Localisation::Txt_ChkHashPasPressPap()
                                              << sha256 << true << 3;
  }
  void checksumPressePapiers() {
    QFETCH(QString, normal);
    QFETCH(QString, pressePapiers);
    QFETCH(QString, issue);
    QFETCH(QString, second);
    QFETCH(bool, copie);
    QFETCH(int, bips);
    // Runs one clipboard check on a one-row selection and compares the box line by line with the
    // row's expectations.
    FenetreElements f;
    TempTree t;
    const QByteArray contenu = "Brindlemorrow\r\n";
    const QString fich = t.makeFile("fichier.txt", contenu);
    f.selectionner({f.ajouter(fich)});
    // The setting read by the pass for its normal algorithm; the rows give it "SHA-256", "CRC32",
    // "SHA2-512" or the unknown "SHA-999".
    App::instance()->reglages().TnrmCryptHash = normal;
    // Set before the click, since the pass reads the clipboard once the button is pressed.
    QGuiApplication::clipboard()->setText(pressePapiers);
    Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    presser(f, "PushButtHash");
    // The checksum is made on a worker while the interface is busy.
    QVERIFY(TravailElement::occupe());
    QVERIFY(f.attendreFin());
    QCOMPARE(f.messages().size(), 1);
    const Seams::ShownMessage& m = f.messages()[0];
    const QStringList l = m.message.split('\n');
    QCOMPARE(l.value(0), "Nom : fichier.txt");
    QCOMPARE(l.value(1), " ");
    QCOMPARE(l.value(2), issue);
    // The name expected in the copy line: "SHA-999" is shown as SHA-256.
    const QString algoN = normal == "SHA-999" ? "SHA-256" : normal;
    if (copie) QCOMPARE(l.value(4), Fncts::FracRemplir(Localisation::Txt_ChkHashCopPressPap(), {algoN}));
    if (!second.isEmpty()) QCOMPARE(m.explanation, second);
    else QCOMPARE(m.explanation.size(), 8);
    // Three buttons when Presse-papiers is offered, two otherwise.
    QCOMPARE(m.buttons.size(), copie ? 3 : 2);
    // Icon 1 (a warning) is expected exactly when the issue line contains "ne correspond pas", 0
    // otherwise.
    QCOMPARE(m.icon, issue.contains("ne correspond pas") ? 1 : 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.bips(), bips, TestSupport::kAttenteMs);  // three beeps come 10 ticks apart
  }

  void checksumCopieEtMemePressePapiers() {
    // Two rows checked in one pass, with the clipboard holding b's MD5. Copying a's digest during
    // the pass does not change what b is compared with.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("a.txt", "a"), b = t.makeFile("b.txt", "b");
    App::instance()->reglages().TnrmCryptHash = "MD5";
    const QString md5b = hex(QCryptographicHash::Md5, "b");
    QGuiApplication::clipboard()->setText(md5b);
    f.selectionner({f.ajouter(a), f.ajouter(b)});
    // With Alt held, the clipboard button copies the file's name, a tab and then the digest.
    Seams::setKeyState(Qt::AltModifier);
    Seams::pushMessageAnswer(Localisation::Btn_PressPap());  // a: mismatch, copy with its name
    Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    presser(f, "PushButtHash");
    QVERIFY(f.attendreFin());
    QCOMPARE(f.messages().size(), 2);
    // After a's box the clipboard holds "a.txt", a tab and a's MD5 digest.
    QCOMPARE(QGuiApplication::clipboard()->text(), "a.txt\t" + hex(QCryptographicHash::Md5, "a"));
    // b is compared with the clipboard as it was when the pass began.
    QCOMPARE(f.messages()[1].message.split('\n').value(2),
             Fncts::FracRemplir(Localisation::Txt_ChkHashCorresp(), {"MD5"}));
    // Without Alt, the checksum alone.
    Seams::setKeyState(Qt::NoModifier);
    // Row 0 is a, so the clipboard button now copies a's digest on its own.
    f.selectionner({0});
    Seams::pushMessageAnswer(Localisation::Btn_PressPap());
    presser(f, "PushButtHash");
    QVERIFY(f.attendreFin());
    QCOMPARE(QGuiApplication::clipboard()->text(), hex(QCryptographicHash::Md5, "a"));
  }

  void checksumDossierPuisAnnuler() {
    // A folder row first: its box says that only files are checked, with a warning icon and no
    // clipboard button. Annuler there means a.txt never gets a box.
    FenetreElements f;
    TempTree t;
    const int rd = f.ajouter(t.makeDir("rep")), ra = f.ajouter(t.makeFile("a.txt"));
    App::instance()->reglages().TnrmCryptHash = "SHA-256";
    f.selectionner({rd, ra});
    Seams::pushMessageAnswer(Localisation::Btn_Annuler());
    presser(f, "PushButtHash");
    QVERIFY(f.attendreFin());
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages()[0].message.split('\n').value(2), Localisation::Txt_ChkHashQueFich());
    QCOMPARE(f.messages()[0].icon, 1);
    QCOMPARE(f.messages()[0].buttons, (QStringList{Localisation::Btn_Suiv(), Localisation::Btn_Annuler()}));
  }

  // The boxes of the information and checksum passes, one per row: only
  // "Annuler" (Escape too, its cancel button) ends the pass, and a box nobody
  // answered; any other answer, a close in the title bar (no button) too,
  // goes on to the next row.
  void boitesDesRangees_data() {
    // "dossier" selects two folder rows with the checksum button, the other two values two file
    // rows.
    QTest::addColumn<QString>("passe");    // "information", "dossier" (checksum of a folder), "checksum"
    QTest::addColumn<QString>("reponse");  // as TestSupport::answerBox takes it
    QTest::addColumn<bool>("suite");
    for (const char* passe : {"information", "dossier", "checksum"}) {
      // Adds a row named "<pass>, <case>" and fills its first column. The callers add the answer
      // and whether the pass goes on.
      const auto ligne = [&](const char* cas) -> QTestData& {
        return QTest::addRow("%s, %s", passe, cas) << QString(passe);
      };
      ligne("Suivant") << Localisation::Btn_Suiv() << true;
      ligne("Annuler") << Localisation::Btn_Annuler() << false;
      // The empty string is how answerBox is told to press Escape, which the text above ties to
      // the box's cancel button.
      ligne("Escape") << "" << false;
      ligne("title bar") << TestSupport::kTitleBar << true;
      ligne("nobody") << TestSupport::kNobody << false;
    }
  }
  void boitesDesRangees() {
    // The first box is answered as the row says, and one Suivant is queued for a second box.
    // Whether that Suivant is used shows whether the pass went on.
    QFETCH(QString, passe);
    QFETCH(QString, reponse);
    QFETCH(bool, suite);
    FenetreElements f;
    TempTree t;
    const bool dossiers = passe == "dossier";
    const int r1 = f.ajouter(dossiers ? t.makeDir("d1") : t.makeFile("a.txt", "a"));
    const int r2 = f.ajouter(dossiers ? t.makeDir("d2") : t.makeFile("b.txt", "b"));
    App::instance()->reglages().TnrmCryptHash = "SHA-256";
    // An empty clipboard, so the checksum pass has nothing to match.
    QGuiApplication::clipboard()->setText(QString());
    f.selectionner({r1, r2});
    TestSupport::answerBox(reponse);
    Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    presser(f, passe == "information" ? "PushButtInfo" : "PushButtHash");
    QVERIFY(f.attendreFin());
    QCOMPARE(f.messages().size(), suite ? 2 : 1);
    // When the pass goes on, the queued Suivant answers the second box. When it stops, that answer
    // is left unused.
    QCOMPARE(Seams::hasMessageAnswer(), !suite);
    QCOMPARE(lignes(f.messages()[0])[0], QString("Nom : ") + (dossiers ? "d1" : "a.txt"));
    if (suite) QCOMPARE(lignes(f.messages()[1])[0], QString("Nom : ") + (dossiers ? "d2" : "b.txt"));
  }

  void checksumImpossible_data() {
    // An object that cannot be hashed: a named pipe, or a file with no permissions at all.
    QTest::addColumn<QString>("genre");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("unreadable file") << "illisible";
  }
  void checksumImpossible() {
    QFETCH(QString, genre);
    // Root can read a file with no permissions, so that case would hash normally.
    if (genre == "illisible" && TestSupport::runningAsRoot()) QSKIP("root reads every file");
    FenetreElements f;
    TempTree t;
    QString chemin = t.path("objet");
    // Mode 0600. The pass is given a longer wait (10000) below than the other tests.
    if (genre == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
    else QVERIFY(QFile::setPermissions(t.makeFile("objet", "secret"), QFile::Permissions()));
    f.selectionner({f.ajouter(chemin)});
    App::instance()->reglages().TnrmCryptHash = "SHA-256";
    // 64 zeros, so that a SHA-256-sized digest is in the clipboard.
    QGuiApplication::clipboard()->setText(QString(64, '0'));
    Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    presser(f, "PushButtHash");
    QVERIFY(f.attendreFin(10000));
    QCOMPARE(f.messages().size(), 1);
    const QStringList l = f.messages()[0].message.split('\n');
    QCOMPARE(l.mid(2), (QStringList{"Error ! Please contact the authors.", "Unable to calculate SHA2-256 Checksum !"}));
    QCOMPARE(f.messages()[0].explanation, QString());  // never the checksum of zero bytes
    QCOMPARE(f.messages()[0].icon, 1);
  }

  // ---------------------------------------------------------------- checksum files

  void reecritureDesFichiersChecksum() {
    // The checksum-file rewrite on four file rows: one stale, one already right, one with no
    // checksum file, and one whose checksum file is a link. Then Reset Liste empties the list.
    FenetreElements f;
    TempTree t;
    const QString dossHash = t.makeDir("hash");
    const QByteArray ca = "contenu a", cb = "contenu b";
    const QString a = t.makeFile("src/a.txt", ca), b = t.makeFile("src/b.txt", cb);
    const QString c = t.makeFile("src/c.txt"), d = t.makeFile("src/d.txt");
    const int ra = f.ajouter(a), rb = f.ajouter(b), rc = f.ajouter(c), rd = f.ajouter(d);
    // Column 3 is the name without its extension ("a" for a.txt), and the checksum file is that
    // name followed by "-cs.txt".
    const QString na = col(f, ra, 3), nb = col(f, rb, 3), nd = col(f, rd, 3);
    QCOMPARE(na, QString("a"));
    const QString sha = hex(QCryptographicHash::Sha256, ca);
    // A stale digest "0000" with LF line ends, which is expected to be rewritten.
    const QString fa = t.makeFile("hash/" + na + "-cs.txt", "SHA-256_Checksum a\n\n0000\n");
    // The right digest in upper case with CRLF line ends, which counts as unchanged: case and line
    // ends do not make it stale.
    const QByteArray contenuB = "SHA-256_Checksum b\r\n\r\n" + hex(QCryptographicHash::Sha256, cb).toUpper().toLatin1() + "\r\n";
    const QString fb = t.makeFile("hash/" + nb + "-cs.txt", contenuB);
    const QString autre = t.makeFile("autre.txt", "ne pas écrire");
    // The checksum file of d is a link to a file outside the hash folder.
    const QString fd = t.makeLink("hash/" + nd + "-cs.txt", autre);
    // Kept to show that b's file is left as it is, not replaced by an equal one.
    const ino_t inodeB = LiensTest::inode(fb);
    // The checksum-file algorithm is a setting of its own, apart from TnrmCryptHash used by the
    // clipboard check.
    App::instance()->reglages().TspcCryptHash = "SHA-256";
    f.selectionner({ra, rb, rc, rd});
    // Alt and Ctrl together choose the checksum-file rewrite. Either key alone runs the clipboard
    // check, as altSeulFaitLaVerification shows.
    Seams::setKeyState(Qt::AltModifier | Qt::ControlModifier);
    // Answers the folder dialog with the hash folder.
    Seams::pushFileAnswer(dossHash);
    // Answers the report box with Reset Liste.
    Seams::pushMessageAnswer(Localisation::Btn_ResetList());
    presser(f, "PushButtHash");
    QVERIFY(f.attendreFin());
    QCOMPARE(Seams::shownFileDialogs().value(0).kind, QString("folder"));
    // The chosen folder is stored with a trailing slash.
    QCOMPARE(App::instance()->reglages().DossHashPath, dossHash + "/");
    // Changed: rewritten exactly; unchanged: the same file; absent: not made; a link: not written through.
    QCOMPARE(TestSupport::readFile(fa), "SHA-256_Checksum a\n\n" + sha.toLatin1() + "\n");
    QCOMPARE(TestSupport::readFile(fb), contenuB);
    QCOMPARE(LiensTest::inode(fb), inodeB);
    QVERIFY(!QFileInfo::exists(t.path("hash/c-cs.txt")));
    QCOMPARE(LiensTest::texteLien(fd), autre);
    QCOMPARE(TestSupport::readFile(autre), QByteArray("ne pas écrire"));
    // Three entries remain: a, b and the link for d. Nothing was created for c.
    QCOMPARE(TestSupport::entryNames(dossHash).size(), 3);
    // The report, then "Reset Liste" empties the list.
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages()[0].message,
             QString("Fichiers Checksum SHA-256 : 1 réécrit(s), 1 inchangé(s), 2 non traité(s)."));
    const QStringList details = f.messages()[0].explanation.split('\n');
    // The rows not processed come first, then those rewritten. Unchanged files get no line.
    QCOMPARE(details, (QStringList{"Non traité : c-cs.txt (fichier Checksum absent)",
                                   "Non traité : d-cs.txt (pas un fichier ordinaire)", "Réécrit : a-cs.txt"}));
    QVERIFY(f.messages()[0].buttons.contains(Localisation::Btn_ResetList()));
    QCOMPARE(f.bips(), 1);
    // Reset Liste empties both the model and the list's own count.
    QCOMPARE(f.modele().nbRangees(), 0);
    QCOMPARE(f.liste().noElt(), 0u);
  }

  // Another program saves its own checksum file just as the new one is
  // swapped in, then removes the name: its file stays beside the name, and
  // the report says where, after the file's line.
  void fichierChecksumLaisseSousUnNomPrive() {
    // Another program's file ends up beside a-cs.txt while the rewrite is swapping it in. The row
    // counts as not processed, and the report gives that file's path.
    FenetreElements f;
    TempTree t;
    const QString dossHash = t.makeDir("hash");
    const int r = f.ajouter(t.makeFile("src/a.txt", "contenu a"));
    t.makeFile("hash/a-cs.txt", "SHA-256_Checksum a\n\n0000\n");
    App::instance()->reglages().TspcCryptHash = "SHA-256";
    f.selectionner({r});
    std::atomic<int> fait{0};
    // "le leur" is what the other program saves under a-cs.txt before removing the name.
    TestSupport::sauverPuisRetirer("a-cs.txt", "le leur", fait);
    Seams::setKeyState(Qt::AltModifier | Qt::ControlModifier);
    Seams::pushFileAnswer(dossHash);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    presser(f, "PushButtHash");
    QVERIFY(f.attendreFin());
    platform::detail::setStepHook({});
    if (fait != 2) QSKIP("this file system swaps no names");
    const QStringList laisses = TestSupport::laissesACote(dossHash, "a-cs.txt");
    QCOMPARE(laisses.size(), 1);
    QCOMPARE(TestSupport::readFile(laisses[0]), QByteArray("le leur"));
    // The left file is the only entry in the folder: the name a-cs.txt itself is gone.
    QCOMPARE(TestSupport::entryNames(dossHash), QStringList{QFileInfo(laisses[0]).fileName()});
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages()[0].message,
             QString("Fichiers Checksum SHA-256 : 0 réécrit(s), 0 inchangé(s), 1 non traité(s)."));
    // The row's reason comes first, then the "Laissé sous : " line with the path.
    QCOMPARE(f.messages()[0].explanation, "Non traité : a-cs.txt (écriture impossible)\nLaissé sous : " + laisses[0]);
    QCOMPARE(f.messages()[0].icon, 1);  // a warning
    QCOMPARE(f.bips(), 1);
  }

  // Names are bytes: the row of "solo\xff.txt" has its checksum file
  // "solo\xff-cs.txt"; the file whose name shows the same ("solo\uFFFD-cs.txt")
  // is neither written nor counted.
  void fichierChecksumDUnNomNonUtf8() {
    // The row's name bytes pick the checksum file, not a decoded look-alike: only the raw-named
    // file is rewritten, and the other keeps its bytes.
    FenetreElements f;
    TempTree t;
    const QString src = t.makeDir("src"), dossHash = t.makeDir("hash");
    // makeRawFile creates the file under exactly these name bytes.
    QVERIFY(TestSupport::makeRawFile(src, "solo\xff.txt", "contenu"));
    QVERIFY(TestSupport::makeRawFile(dossHash, "solo\xff-cs.txt", "SHA-256_Checksum solo\xff\n\n0000\n"));
    // This name's bytes are the character named in the text above, and its content must stay as it
    // is.
    QVERIFY(TestSupport::makeRawFile(dossHash, "solo\xEF\xBF\xBD-cs.txt", "à l'utilisateur"));
    // decodeName gives a QString that encodeName turns back into the same bytes, as the check on
    // column 3 shows.
    const int r = f.ajouter(src + "/" + platform::decodeName("solo\xff.txt"));
    QCOMPARE(platform::encodeName(col(f, r, 3)), QByteArray("solo\xff"));
    App::instance()->reglages().TspcCryptHash = "SHA-256";
    f.selectionner({r});
    Seams::setKeyState(Qt::AltModifier | Qt::ControlModifier);
    Seams::pushFileAnswer(dossHash);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    presser(f, "PushButtHash");
    QVERIFY(f.attendreFin());
    const QByteArray sha = hex(QCryptographicHash::Sha256, "contenu").toLatin1();
    // The raw-named file gets the new digest after its header, and the other file's bytes are
    // unchanged.
    const QMap<QByteArray, QByteArray> attendu{{"solo\xff-cs.txt", "SHA-256_Checksum solo\xff\n\n" + sha + "\n"},
                                               {"solo\xEF\xBF\xBD-cs.txt", "à l'utilisateur"}};
    QCOMPARE(TestSupport::treeState(dossHash), attendu);
    QCOMPARE(f.messages().value(0).message,
             QString("Fichiers Checksum SHA-256 : 1 réécrit(s), 0 inchangé(s), 0 non traité(s)."));
    QVERIFY(parChemin::deleteTree(t.root()));  // QTemporaryDir cannot remove such names
  }

  // Stopped as its worker reaches the first row: the two files left are not
  // done, the two folders among the rows are not counted; each line of the
  // report keeps its reason whole, however long the row's path.
  void fichiersChecksumArretes() {
    // The worker is stopped on its first folder lookup. Both checksum files are left as they were,
    // and the report gives one shortened line per file.
    FenetreElements f;
    TempTree t;
    // Three segments of 90 characters, so that each row's path is longer than a report line can
    // show.
    const QString loin = QString(90, u'l') + "/" + QString(90, u'o') + "/" + QString(90, u'n');
    const QString a = t.makeFile(loin + "/a.txt", "a"), b = t.makeFile(loin + "/b.txt", "b");
    const QString s1 = t.makeDir("s1"), s2 = t.makeDir(loin + "/s2");
    const QString hash = t.makeDir("hash");
    t.makeFile("hash/a-cs.txt", "SHA-256_Checksum a\n\n0000\n");
    t.makeFile("hash/b-cs.txt", "SHA-256_Checksum b\n\n0000\n");
    const QMap<QByteArray, QByteArray> avant = TestSupport::treeState(hash);
    // Selection order a, s1, s2, b. Only a and b, the two files, are counted.
    f.selectionner({f.ajouter(a), f.ajouter(s1), f.ajouter(s2), f.ajouter(b)});
    // The hook only stops the work on a thread other than the application's, so a lookup made by
    // the interface does not stop it.
    platform::detail::setStepHook(platform::detail::Step::FolderHold, [](const platform::detail::StepAt&) {
      if (QThread::currentThread() != qApp->thread()) Occupation::instance().arreterTravail();
    });
    Seams::setKeyState(Qt::AltModifier | Qt::ControlModifier);
    Seams::pushFileAnswer(hash);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    presser(f, "PushButtHash");
    QVERIFY(f.attendreFin());
    platform::detail::setStepHook({});
    // The hash folder is byte for byte as before: neither file was written.
    QCOMPARE(TestSupport::treeState(hash), avant);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages()[0].message,
             QString("Fichiers Checksum SHA-256 : 0 réécrit(s), 0 inchangé(s), 2 non traité(s)."));
    // Each path is longer than the box: one line shows, its path shortened in
    // the middle, its start and its name kept, then the marker.
    const QString raison = QStringLiteral(" (arrêté avant d'être traité)");
    const QString explication = f.messages()[0].explanation;
    // The marker closes the explanation and is cut off before the line is checked.
    QVERIFY2(explication.endsWith(RapportFin::marque()), qPrintable(explication));
    const QString ligne = explication.chopped(RapportFin::marque().size());
    QVERIFY2(ligne.endsWith("/a.txt" + raison), qPrintable(ligne));
    QVERIFY(ligne.startsWith("Non traité : " + t.root() + "/"));
    QVERIFY(ligne.contains(u'…') && !ligne.contains(u'\n'));
    // The line's length is exactly the shown length: the middle of the path was cut so that the
    // line fits.
    QCOMPARE(ligne.size(), RapportFin::LongueurMontree);
    QCOMPARE(f.bips(), 1);
  }

  void checksumArreteParEchap() {
    // Escape pressed while a large file is being hashed stops the pass. Neither that file nor the
    // next one gets a box, and a "Zoum" sound and one beep are given.
    FenetreElements f;
    TempTree t;
    // 48 << 20 is 50 331 648 bytes, enough for the hash to still be running when Escape arrives.
    const QString a = t.makeFile("gros.bin", QByteArray(48 << 20, 'x')), b = t.makeFile("b.txt");
    f.selectionner({f.ajouter(a), f.ajouter(b)});
    QGuiApplication::clipboard()->setText(QString(64, 'a'));
    presser(f, "PushButtHash");
    // Sent right after the click, while the worker is on the first file.
    QVERIFY(f.win().Event_KeyDown(Qt::Key_Escape));
    QVERIFY(f.attendreFin());
    // The stop flag is cleared again once the pass is over.
    QVERIFY(!Fncts::ArretUrg);
    // Neither the stopped file nor the next one gets a dialog.
    QVERIFY(f.messages().isEmpty());
    QCOMPARE(f.sons(), QStringList{"Zoum"});
    QCOMPARE(f.bips(), 1);
  }

  void altSeulFaitLaVerification() {
    // Alt alone, then Ctrl alone: each runs the clipboard check, with no folder dialog and one box
    // each.
    FenetreElements f;
    TempTree t;
    f.selectionner({f.ajouter(t.makeFile("a.txt"))});
    App::instance()->reglages().TnrmCryptHash = "SHA-256";
    for (auto touches : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
      Seams::setKeyState(touches);
      Seams::pushMessageAnswer(Localisation::Btn_Suiv());
      presser(f, "PushButtHash");
      QVERIFY(f.attendreFin());
    }
    QVERIFY(Seams::shownFileDialogs().isEmpty());
    QCOMPARE(f.messages().size(), 2);
  }


  // ---------------------------------------------------------------- a row acts only on what it added

  // Rows d/a.txt and d/sub; then another program puts a link to a victim
  // folder holding the same names in the place of d, or new items of the same
  // names in the place of a.txt and sub, before the command or from the seam
  // just before a row's folder is looked up. Nothing of the victim, the
  // newcomers or anything else changes, the command says it failed and the
  // delete keeps the rows; without a swap, the command does its work.
  void rangeesAgissentSurCeQuEllesOntAjoute_data() {
    // 8 commands, each with no swap and with each of the two swaps made before or at the seam: 8 ×
    // 5 = 40 rows.
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("echange");  // "dossier", "element" or "" (none)
    // True: the swap is made from the step hook during the command. False: it is made before the
    // command starts.
    QTest::addColumn<bool>("crochet");     // the swap made from the seam, else before the command
    for (const char* c : {"delete", "hidden", "copy", "shortcut", "link", "checksum", "checksum file", "information"}) {
      QTest::addRow("%s, no swap", c) << c << QString() << false;
      for (const char* e : {"dossier", "element"}) {
        QTest::addRow("%s, %s swapped before", c, e) << c << e << false;
        QTest::addRow("%s, %s swapped at the seam", c, e) << c << e << true;
      }
    }
  }
  void rangeesAgissentSurCeQuEllesOntAjoute() {
    QFETCH(QString, commande);
    QFETCH(QString, echange);
    QFETCH(bool, crochet);
    // A swap of d, or of the items, must leave every item of the tree as it was and make the
    // command fail. With no swap, the same command must do its normal work.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("d/a.txt", "a"), sub = t.makeDir("d/sub");
    // sub has content of its own, so a copy or a delete of the folder is visible.
    t.makeFile("d/sub/in.txt", "in");
    // The victim folder holds the same names as d, so a path followed through the link would land
    // there.
    t.makeFile("victim/a.txt", "victime");
    t.makeFile("victim/sub/precious.txt", "précieux");
    const QString dest = t.makeDir("dest"), hash = t.makeDir("hash");
    const QString fichierHash = t.makeFile("hash/a-cs.txt", "SHA-256_Checksum a\n\n0000\n");
    const int ra = f.ajouter(a), rs = f.ajouter(sub);
    // The checksum, checksum-file and information commands select a.txt alone; the others select
    // both rows.
    const bool seulA = commande == "checksum" || commande == "checksum file" || commande == "information";
    f.selectionner(seulA ? std::vector<int>{ra} : std::vector<int>{ra, rs});

    QMap<QByteArray, QByteArray> avant;
    // Either d becomes a link to victim, with the real folder kept as d.orig, or a.txt and sub are
    // moved aside and new items of the same names are made. Then the whole tree is recorded.
    const auto echanger = [&] {
      if (echange == "dossier") {
        QVERIFY(QFile::rename(t.path("d"), t.path("d.orig")));
        t.makeLink("d", t.path("victim"));
      } else {
        QVERIFY(QFile::rename(a, a + ".orig") && QFile::rename(sub, sub + ".orig"));
        t.makeFile("d/a.txt", "nouveau");
        t.makeFile("d/sub/nouveau.txt", "nouveau");
      }
      // Recorded right after the swap. An equal state after the command shows that it changed
      // nothing, not even a mode or an inode.
      avant = etat(t.root());
    };
    // The checksum pass checks its row on the interface first: the seam's
    // swap comes between that check and the worker's read.
    int appels = 0;
    // Which FolderHold call makes the swap: the second for the checksum pass (the first is its
    // check on the interface), the first for the others.
    const int appelEchange = commande == "checksum" ? 2 : 1;
    if (!echange.isEmpty() && crochet)
      platform::detail::setStepHook(platform::detail::Step::FolderHold, [&](const platform::detail::StepAt&) {
        if (++appels == appelEchange) echanger();
      });
    else if (!echange.isEmpty())
      echanger();

    const QByteArray contenuA = "a";
    const QString shaA = hex(QCryptographicHash::Sha256, contenuA);
    // True for the rows without a swap, which check that the command did its work.
    const bool controle = echange.isEmpty();
    if (commande == "delete") {
      // Answers the delete confirmation, plus a failure box when a swap is made.
      Seams::pushMessageAnswer(Localisation::Btn_Supp());
      if (!controle) Seams::pushMessageAnswer(Localisation::Btn_Ok());
      QVERIFY(f.commande("FichierEffSelElts"));
    } else if (commande == "hidden") {
      if (!controle) Seams::pushMessageAnswer(Localisation::Btn_Ok());
      QVERIFY(f.commande("FichierInvVisSelElts"));
    } else if (commande == "copy" || commande == "shortcut" || commande == "link") {
      Seams::pushFileAnswer(dest);
      if (!controle) Seams::pushMessageAnswer(Localisation::Btn_Ok());
      QVERIFY(f.commande(commande == "copy" ? "FichierCopiSelElts"
                         : commande == "shortcut" ? "FichierAliasSelElts" : "FichierS_LinkSelElts"));
    } else if (commande == "checksum") {
      App::instance()->reglages().TnrmCryptHash = "SHA-256";
      QGuiApplication::clipboard()->setText(shaA);
      // Only the run without a swap opens a box. With a swap the pass marks the row missing and
      // shows none.
      if (controle) Seams::pushMessageAnswer(Localisation::Btn_Suiv());
      presser(f, "PushButtHash");
    } else if (commande == "checksum file") {
      App::instance()->reglages().TspcCryptHash = "SHA-256";
      Seams::setKeyState(Qt::AltModifier | Qt::ControlModifier);
      Seams::pushFileAnswer(hash);
      Seams::pushMessageAnswer(Localisation::Btn_Ok());
      presser(f, "PushButtHash");
    } else {
      if (controle) Seams::pushMessageAnswer(Localisation::Btn_Suiv());
      presser(f, "PushButtInfo");
    }
    QVERIFY(f.attendreFin());
    platform::detail::setStepHook({});

    if (!controle) {
      QVERIFY(!avant.isEmpty());  // the swap was made
      // Compared with etat, so a replaced or re-moded item would show as a difference.
      QCOMPARE(etat(t.root()), avant);
      if (commande == "checksum" || commande == "information") {
        // The pass marks the row missing, as for an element gone.
        QVERIFY(f.modele().rangee(ra).manquant);
        QCOMPARE(f.bips(), 1);
        QVERIFY(f.messages().isEmpty());
      } else if (commande == "checksum file") {
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.messages()[0].message,
                 QString("Fichiers Checksum SHA-256 : 0 réécrit(s), 0 inchangé(s), 1 non traité(s)."));
        // The report names a.txt's path with the reason that the element could not be found.
        QCOMPARE(f.messages()[0].explanation, "Non traité : " + a + " (élément introuvable)");
      } else {
        QCOMPARE(f.messages().last().message, Localisation::Txt_CertainsEltSelPb());
        // The delete beeps once before its question and once for the failure; the other commands
        // only for the failure.
        QCOMPARE(f.bips(), commande == "delete" ? 2 : 1);
        QCOMPARE(f.modele().nbRangees(), 2);  // the delete keeps the rows
      }
      return;
    }

    QCOMPARE(f.bips(), commande == "delete" ? 1 : 0);  // the delete beeps before its question
    if (commande == "delete") {
      QVERIFY(!QFileInfo::exists(a) && !QFileInfo::exists(sub));
      QCOMPARE(f.modele().nbRangees(), 0);
    } else if (commande == "hidden") {
      // Without a swap, the hidden command writes d/.hidden with both names, each followed by a
      // newline.
      QCOMPARE(TestSupport::readFile(t.path("d/.hidden")), QByteArray("a.txt\nsub\n"));
    } else if (commande == "copy") {
      QCOMPARE(TestSupport::readFile(dest + "/a.txt"), contenuA);
      QCOMPARE(TestSupport::readFile(dest + "/sub/in.txt"), QByteArray("in"));
    } else if (commande == "shortcut") {
      // A shortcut is named after the element without its extension, plus ".lnk", and its text is
      // the element's path.
      QCOMPARE(LiensTest::texteLien(dest + "/a.lnk"), a);
      QCOMPARE(LiensTest::texteLien(dest + "/sub.lnk"), sub);
    } else if (commande == "link") {
      // A symbolic link keeps the element's full name.
      QCOMPARE(LiensTest::texteLien(dest + "/a.txt"), a);
      QCOMPARE(LiensTest::texteLien(dest + "/sub"), sub);
    } else if (commande == "checksum") {
      QCOMPARE(f.messages().size(), 1);
      QCOMPARE(f.messages()[0].explanation, shaA);
    } else if (commande == "checksum file") {
      QCOMPARE(TestSupport::readFile(fichierHash), "SHA-256_Checksum a\n\n" + shaA.toLatin1() + "\n");
    } else {
      QCOMPARE(f.messages().size(), 1);
      // The one-byte file shows "0 Ko (1 octets)".
      QCOMPARE(lignes(f.messages()[0]).value(3), "Taille : 0 Ko (1 octets)");
    }
  }

  // ---------------------------------------------------------------- copy, delete, links of the rows

  void suppressionDesSelectionnes() {
    // Deletes three selected rows, one of whose elements was moved away. The moved file is left
    // alone and its row stays with the unselected one. Then deleting the last two rows empties the
    // list.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("a.txt"), d = t.makeDir("rep");
    t.makeFile("rep/dedans/x", "x");
    const QString m = t.makeFile("m.txt", "déplacé"), k = t.makeFile("k.txt");
    const int ra = f.ajouter(a), rd = f.ajouter(d), rm = f.ajouter(m), rk = f.ajouter(k);
    // Moved before the command, so that this row's element is not found.
    QVERIFY(QFile::rename(m, t.path("ailleurs.txt")));
    // k's row is never selected; it only has to survive the delete.
    Q_UNUSED(rk);
    f.selectionner({ra, rd, rm});
    // Supp answers the confirmation, and Ok the failure box about the moved element.
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierEffSelElts"));
    QCOMPARE(f.messages().value(0).message, Localisation::Txt_SurEffEltsSel());
    QVERIFY(f.attendreFin());
    QVERIFY(!QFileInfo::exists(a) && !QFileInfo::exists(d));
    // The moved file is untouched under its new name.
    QCOMPARE(TestSupport::readFile(t.path("ailleurs.txt")), QByteArray("déplacé"));
    // The moved element's row stays, and so does the unselected one.
    QCOMPARE(f.modele().nbRangees(), 2);
    // The rows left are packed together: m's row is now row 0 and k's row is row 1.
    QCOMPARE(f.modele().rangee(0).chemin, m);
    QCOMPARE(f.modele().rangee(1).chemin, k);
    QCOMPARE(f.liste().elts()[0], QString());
    // Afterwards the selection is row 0, the row that was selected and kept.
    QCOMPARE(f.liste().rangeesSelectionnees(), std::vector<int>{0});
    QCOMPARE(f.bips(), 2);  // before the question, then the failure
    QCOMPARE(f.messages().value(1).message, Localisation::Txt_CertainsEltSelPb());
    // The last rows: the list's arrays are emptied.
    QVERIFY(QFile::rename(t.path("ailleurs.txt"), m));
    f.selectionner({0, 1});
    // Only the confirmation is answered: this delete shows no failure box.
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    QVERIFY(f.commande("FichierEffSelElts"));
    QVERIFY(f.attendreFin());
    QCOMPARE(f.modele().nbRangees(), 0);
    QCOMPARE(f.liste().noElt(), 0u);
    QVERIFY(f.liste().elts().empty());
    // The final delete ends with a "Whit" sound.
    QCOMPARE(f.sons(), QStringList{"Whit"});
  }

  void suppressionRefusee() {
    // Answering the delete confirmation with NePasSupp keeps the file and its row. The single beep
    // is the one given before the question.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("a.txt");
    f.selectionner({f.ajouter(a)});
    Seams::pushMessageAnswer(Localisation::Btn_NePasSupp());
    QVERIFY(f.commande("FichierEffSelElts"));
    QVERIFY(f.attendreFin());
    QVERIFY(QFileInfo::exists(a));
    QCOMPARE(f.modele().nbRangees(), 1);
    QCOMPARE(f.bips(), 1);
  }

  void copieEtLiensDesSelectionnes() {
    // Copy, shortcut and symbolic link of a file and a folder into chosen folders. Then a copy
    // onto names that already exist replaces nothing and says so.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("src/a.txt", "a"), d = t.makeDir("src/rep.d");
    t.makeFile("src/rep.d/x", "x");
    const QString dest = t.makeDir("dest"), liens = t.makeDir("liens");
    f.selectionner({f.ajouter(a), f.ajouter(d)});
    Seams::pushFileAnswer(dest);
    QVERIFY(f.commande("FichierCopiSelElts"));
    // The destination is asked with a file dialog under the Txt_ChoisirDossDest title.
    QCOMPARE(Seams::shownFileDialogs().value(0).title, Localisation::Txt_ChoisirDossDest());
    QVERIFY(f.attendreFin());
    QCOMPARE(TestSupport::readFile(dest + "/a.txt"), QByteArray("a"));
    QCOMPARE(TestSupport::readFile(dest + "/rep.d/x"), QByteArray("x"));
    Seams::pushFileAnswer(liens);
    QVERIFY(f.commande("FichierAliasSelElts"));
    QVERIFY(f.attendreFin());
    QCOMPARE(LiensTest::texteLien(liens + "/a.lnk"), a);
    // For "rep.d" the shortcut is "rep.lnk": the part after the last dot is dropped, as for a
    // file.
    QCOMPARE(LiensTest::texteLien(liens + "/rep.lnk"), d);
    Seams::pushFileAnswer(liens);
    QVERIFY(f.commande("FichierS_LinkSelElts"));
    QVERIFY(f.attendreFin());
    QCOMPARE(LiensTest::texteLien(liens + "/a.txt"), a);
    // One "Bop" per command, and no beep.
    QCOMPARE(f.sons(), (QStringList{"Bop", "Bop", "Bop"}));
    QCOMPARE(f.bips(), 0);
    // A second copy onto the same names: nothing replaced, the failure told.
    QVERIFY(QFile::remove(a));
    Seams::pushFileAnswer(dest);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierCopiSelElts"));
    QVERIFY(f.attendreFin());
    QCOMPARE(f.bips(), 1);
    QCOMPARE(f.messages().value(0).message, Localisation::Txt_CertainsEltSelPb());
    QCOMPARE(TestSupport::readFile(dest + "/a.txt"), QByteArray("a"));
  }

  // The chosen folder swapped for a link to another one during the first
  // copy: every element still goes into the folder as chosen.
  void copieDesSelectionnesDansLeDossierChoisi() {
    // The hook replaces the chosen folder with a link to dehors during the first copy. Both
    // elements still land in the folder as it was chosen, which is now named dest.old, and dehors
    // stays empty.
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("src/a.txt", "a"), d = t.makeDir("src/rep.d");
    t.makeFile("src/rep.d/x", "x");
    const QString dest = t.makeDir("dest"), dehors = t.makeDir("dehors");
    f.selectionner({f.ajouter(a), f.ajouter(d)});
    std::atomic<int> echanges = 0;
    platform::detail::setStepHook(platform::detail::Step::CopyFinal, [&](const platform::detail::StepAt&) {
      // echanges counts the replacements, and exactly one is expected.
      FenetreElements::remplacerParLien(dest, dehors, echanges);
    });
    Seams::pushFileAnswer(dest);
    QVERIFY(f.commande("FichierCopiSelElts"));
    QVERIFY(f.attendreFin());
    platform::detail::setStepHook({});
    QCOMPARE(echanges.load(), 1);
    QCOMPARE(f.bips(), 0);
    QCOMPARE(TestSupport::entryNames(dest + ".old"), (QStringList{"a.txt", "rep.d"}));
    QCOMPARE(TestSupport::readFile(dest + ".old/rep.d/x"), QByteArray("x"));
    QCOMPARE(TestSupport::entryNames(dehors), QStringList{});
  }

  // The chosen folder replaced by a link to another one before the run
  // starts: nothing is copied or linked anywhere.
  void versUnDossierRemplaceApresLeChoix_data() {
    // The same check for copy, shortcut and symbolic link.
    QTest::addColumn<QString>("entree");
    QTest::newRow("copy") << "FichierCopiSelElts";
    QTest::newRow("shortcut") << "FichierAliasSelElts";
    QTest::newRow("symbolic link") << "FichierS_LinkSelElts";
  }
  void versUnDossierRemplaceApresLeChoix() {
    // The chosen folder is replaced with a link to dehors at the folder lookup, before any element
    // is handled. Nothing is created in either folder, and the failure costs one beep and one box.
    QFETCH(QString, entree);
    FenetreElements f;
    TempTree t;
    const QString a = t.makeFile("src/a.txt", "a"), b = t.makeFile("src/b.txt", "b");
    const QString dest = t.makeDir("dest"), dehors = t.makeDir("dehors");
    f.selectionner({f.ajouter(a), f.ajouter(b)});
    std::atomic<int> echanges = 0;
    platform::detail::setStepHook(platform::detail::Step::FolderHold, [&](const platform::detail::StepAt&) {
      FenetreElements::remplacerParLien(dest, dehors, echanges);
    });
    Seams::pushFileAnswer(dest);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande(qPrintable(entree)));
    QVERIFY(f.attendreFin());
    platform::detail::setStepHook({});
    QCOMPARE(echanges.load(), 1);
    QCOMPARE(f.bips(), 1);
    QCOMPARE(TestSupport::entryNames(dest + ".old"), QStringList{});
    QCOMPARE(TestSupport::entryNames(dehors), QStringList{});
  }
};

// Creates the application object and runs every private slot in order. The .moc include after it
// builds the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TstElementopsLignes)
#include "tst_elementops_lignes.moc"
