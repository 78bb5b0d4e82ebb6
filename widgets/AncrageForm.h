#pragma once
// Keeps the controls of a form at their anchored frames: each registered
// control is placed again whenever its container is resized. Frames are
// given in design units; a form grown to the desktop's font (EchelleForme)
// places them grown.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class AncrageForm : public QObject {
  Q_OBJECT
 public:
  explicit AncrageForm(QObject* parent = nullptr);
  // `frame` is relative to the container, whose design size is `containerDesign`.
  void ancrer(QWidget* w, const QRect& frame, Qt::Edges locks, const QSize& containerDesign);
  // The form these controls belong to: its content widget and design size.
  void setForme(QWidget* contenu, const QSize& design);
  // `frame` in the form's coordinates: a control on the content is anchored
  // there, one in a group box relative to the box's own design frame.
  void ancrerEnForme(QWidget* w, const QRect& frame, Qt::Edges locks);
  // Moves a registered control's design frame (the frame the anchors start from).
  void deplacerDesign(QWidget* w, const QRect& frame);
  QRect cadreDesign(QWidget* w) const;
  // Controls moved by code since they were placed keep that move as part of
  // their design frame.
  void resynchroniser();
  Qt::Edges ancres(QWidget* w) const;
  bool contient(QWidget* w) const { return entrees_.contains(w); }
  // Places every control again, its design frame and its container's grown
  // by `kx` across and `ky` down.
  void mettreAEchelle(double kx, double ky);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entree {
    QPointer<QWidget> w;
    QRect frame;
    Qt::Edges locks;
    QSize containerDesign;
  };
  void placer(const Entree& e);
  // The design frame and its container's size, grown.
  void grandi(const Entree& e, QRect& cadre, QSize& conteneur) const;
  QHash<QWidget*, Entree> entrees_;
  QPointer<QWidget> contenu_;
  QSize design_;
  double kx_ = 1, ky_ = 1;
};
