#pragma once
// A form laid out in pixels for one font size, grown to the desktop's font:
// every caption shows whole. The controls keep the desktop's font (a desktop
// at 11 points shows the program at 11 points); the form's frames grow by one
// factor across and one down, the least that gives each caption the room it
// needs in its control's own font, so the layout keeps its proportions.
// A fixed-size window stays fixed at its grown size; a resizable one grows its
// design and minimum sizes. The form adapts again when the desktop's font or
// style changes while the program runs.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class AncrageForm;
class QWidget;

class EchelleForme : public QObject {
  Q_OBJECT
 public:
  // `forme` holds the controls at their design frames: its children and the
  // children of its group boxes (the window itself, or its central widget).
  // `ancrage`, when the form anchors its controls, places those.
  static EchelleForme* installer(QWidget* forme, AncrageForm* ancrage = nullptr);
  static EchelleForme* de(const QWidget* forme);

  // A control whose caption does not set the growth: data rather than a
  // caption, or a text laid out by its own rule (the path labels).
  static void sansMesure(QWidget* controle);

  // Measures every caption and applies the growth; again after the captions
  // change (the localised items set at opening).
  void adapter();

  double facteurX() const { return kx_; }
  double facteurY() const { return ky_; }

 signals:
  // The form has been laid out at a new growth.
  void adaptee();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EchelleForme(QWidget* forme, AncrageForm* ancrage);
  QList<QWidget*> controles() const;
  void noterDessins();
  void appliquer(double kx, double ky);
  QRect grandi(QWidget* controle, const QRect& dessin, double kx, double ky) const;

  QPointer<QWidget> forme_;
  QPointer<AncrageForm> ancrage_;
  QHash<QWidget*, QRect> dessins_;  // design frames of the controls placed here
  QSize tailleDessin_, minDessin_, maxDessin_;
  bool fixe_ = false;
  bool premiere_ = true;  // the form has not been laid out grown yet
  double kx_ = 1, ky_ = 1;
  bool enCours_ = false;
  bool differe_ = false;
};
