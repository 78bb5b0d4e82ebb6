#pragma once
// The date chooser's date-time picker (DateTimePickT): a calendar face over a
// date and time kept to the whole second. A click on a day moves the date to
// that day at the same time; the program sets any date (the chooser itself
// pulls it back into the range), the calendar face only offers the days of
// the range. Every change of the date, by the user or by the program, is
// reported by dateChanged. The weekday header takes the palette's window
// colours, and the weekend days a red made from the palette, so any palette,
// a dark one included, keeps them readable.

#include <QDateTime>
#include <QWidget>

class QCalendarWidget;

class SelecteurDateHeure : public QWidget {
  Q_OBJECT
 public:
  // Display modes: date and time, date only, time only (the days cannot be
  // picked, the face still shows the date).
  enum Mode : qint16 { DateEtHeure = 0, DateSeule = 1, HeureSeule = 2 };

  explicit SelecteurDateHeure(QWidget* parent = nullptr);

  QDateTime dateTime() const { return date_; }
  // Keeps the date to the whole second; reports a change.
  void setDateTime(const QDateTime& date);

  QDateTime minimumDateTime() const { return min_; }
  QDateTime maximumDateTime() const { return max_; }
  void setDateRange(const QDateTime& min, const QDateTime& max);

  qint16 mode() const { return mode_; }
  void setMode(qint16 mode);

  QCalendarWidget* calendrier() const { return calendrier_; }

 signals:
  void dateChanged(const QDateTime& date);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void jourChoisi();
  void couleursEntete();
  void montrerDate();

  QCalendarWidget* calendrier_ = nullptr;
  QDateTime date_;
  QDateTime min_;
  QDateTime max_;
  qint16 mode_ = DateEtHeure;
  bool ecriture_ = false;  // the face is being set by this class
};
