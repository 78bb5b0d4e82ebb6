// Qt's own texts in French: standard buttons, the edit menu of a text field
// and a message box's details button.
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "app/TraductionsQt.h"

class TstTraductionsQt : public QObject {
  Q_OBJECT
 private slots:
  void textesDeQtEnFrancais() {
    QDialogButtonBox avant(QDialogButtonBox::Cancel);
    QCOMPARE(avant.button(QDialogButtonBox::Cancel)->text().remove('&'), QString("Cancel"));
    QVERIFY(TraductionsQt::installer(*qApp));
    QDialogButtonBox boutons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    QCOMPARE(boutons.button(QDialogButtonBox::Cancel)->text().remove('&'), QString("Annuler"));
    QCOMPARE(boutons.button(QDialogButtonBox::Open)->text().remove('&'), QString("Ouvrir"));
    QLineEdit champ;
    std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
    QStringList textes;
    for (QAction* a : menu->actions()) textes << a->text().remove('&').section('\t', 0, 0);
    QVERIFY2(textes.contains("Annuler") && textes.contains("Coller"), qPrintable(textes.join('|')));
    // The button that opens a long box's details (widgets/Dialogs.cpp).
    QMessageBox boite;
    boite.setDetailedText("tout");
    QStringList details;
    for (QAbstractButton* b : boite.buttons())
      if (boite.buttonRole(b) == QMessageBox::ActionRole) details << b->text().remove('&');
    QVERIFY2(details.size() == 1 && details[0].contains("détails"), qPrintable(details.join('|')));
  }
};

QTEST_MAIN(TstTraductionsQt)
#include "tst_traductionsqt.moc"
