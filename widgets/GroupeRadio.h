#pragma once
// A vertical group of radio buttons handled as one control: its items are set
// as one text (one item per line), it has one selected index, and it reports
// every change of selection, whether the user or the program made it.

#include <QList>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

class QButtonGroup;

class GroupeRadio : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY SelectionChanged)
 public:
  explicit GroupeRadio(QWidget* parent = nullptr);

  // Items separated by CR LF, LF or CR. The selected index is kept when it still exists.
  void setItems(const QString& itemsText);
  void setItems(const QStringList& items);
  QStringList items() const;
  int count() const { return int(boutons_.size()); }
  int selectedIndex() const { return index_; }
  void setSelectedIndex(int index);  // -1 selects nothing
  QRadioButton* bouton(int index) const { return boutons_.value(index); }

  // Items are PasItems apart and HauteurItem high in the design; a form grown
  // to the desktop's font sets how much taller they are.
  static constexpr int PasItems = 22, HauteurItem = 20;
  void setEchelle(double ky);

 signals:
  void SelectionChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout();
  QList<QRadioButton*> boutons_;
  QButtonGroup* groupe_;
  int index_ = -1;
  double echelle_ = 1;
};
