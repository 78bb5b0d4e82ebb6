#include "windows/SelecteurDateHeure.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QTableView>
#include <QVBoxLayout>

#include "windows/CalendCouleurs.h"
#include "windows/CalendDates.h"

SelecteurDateHeure::SelecteurDateHeure(QWidget* parent) : QWidget(parent) {
  calendrier_ = new QCalendarWidget(this);
  calendrier_->setObjectName(QStringLiteral("CalendrierDateTimePickT"));
  // The window's own pop-ups choose the month and the year.
  calendrier_->setNavigationBarVisible(false);
  calendrier_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendrier_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  calendrier_->setGridVisible(false);
  couleursEntete();
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(calendrier_);
  setFocusProxy(calendrier_);
  connect(calendrier_, &QCalendarWidget::selectionChanged, this, &SelecteurDateHeure::jourChoisi);
  // Return in the day grid is the window's key (it validates there), not the
  // calendar's own.
  if (auto* vue = calendrier_->findChild<QTableView*>()) vue->installEventFilter(this);
}

void SelecteurDateHeure::setDateTime(const QDateTime& date) {
  const QDateTime d = date.isValid() ? date.addMSecs(-date.time().msec()) : date;
  if (d == date_ && d.timeSpec() == date_.timeSpec()) return;
  date_ = d;
  montrerDate();
  emit dateChanged(date_);
}

void SelecteurDateHeure::setDateRange(const QDateTime& min, const QDateTime& max) {
  min_ = min;
  max_ = max;
  ecriture_ = true;
  calendrier_->setDateRange(min.date(), max.date());
  ecriture_ = false;
  montrerDate();
}

void SelecteurDateHeure::setMode(qint16 mode) {
  mode_ = mode;
  calendrier_->setEnabled(mode != HeureSeule);
  couleursEntete();
}

void SelecteurDateHeure::couleursEntete() {
  // Left to itself, the calendar draws the header in Text on AlternateBase, a
  // role many dark palettes leave light; Window and WindowText always go
  // together. The weekend days keep their own colour over this one.
  const QPalette::ColorGroup groupe = calendrier_->isEnabled() ? QPalette::Active : QPalette::Disabled;
  QTextCharFormat f;
  f.setBackground(palette().brush(groupe, QPalette::Window));
  f.setForeground(palette().brush(groupe, QPalette::WindowText));
  calendrier_->setHeaderTextFormat(f);
  // The weekend's red, read on the header (Window) and on the days (Base).
  const QColor rouge = CalendCouleurs::rougeFinDeSemaine(
      {palette().color(QPalette::Active, QPalette::Window), palette().color(QPalette::Active, QPalette::Base)});
  for (int j = Qt::Monday; j <= Qt::Sunday; ++j) {
    const auto jour = Qt::DayOfWeek(j);
    QTextCharFormat fj = calendrier_->weekdayTextFormat(jour);
    if (!fj.hasProperty(QTextFormat::ForegroundBrush)) continue;  // not a day the calendar marks
    fj.setForeground(rouge);
    calendrier_->setWeekdayTextFormat(jour, fj);
  }
}

void SelecteurDateHeure::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) couleursEntete();
}

void SelecteurDateHeure::montrerDate() {
  if (!date_.isValid()) return;
  ecriture_ = true;
  calendrier_->setSelectedDate(date_.date());
  ecriture_ = false;
}

void SelecteurDateHeure::jourChoisi() {
  if (ecriture_ || !date_.isValid()) return;
  const QDate jour = calendrier_->selectedDate();
  if (jour == date_.date()) return;
  setDateTime(CalendDates::memeHeureAutreJour(date_, jour));
}

bool SelecteurDateHeure::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(event)->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && parentWidget()) {
      QCoreApplication::sendEvent(parentWidget(), event);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
