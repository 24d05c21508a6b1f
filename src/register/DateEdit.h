#pragma once
// Date field: a whole date is typed or pasted as text ("dd.MM.yyyy", also
// "d.M.yy"), or picked from a drop-down calendar in Estonian (day initials
// E T K N R L P, Estonian month names, weeks from Monday, a "Täna" button;
// the calendar closes after a pick). The text is kept as typed until it is
// read, so that an impossible date (31.02.2026) reaches the save's check
// instead of quietly becoming another day.

#include <QCalendarWidget>
#include <QLineEdit>

class QAction;
class QPushButton;

namespace sentor {

class EstonianCalendar : public QCalendarWidget {
  Q_OBJECT
 public:
  explicit EstonianCalendar(QWidget* parent = nullptr);
  QPushButton* todayButton() const { return today_; }
  // Texts of the day header, Monday first.
  QStringList dayInitials() const;
  // The month bar, the day initials, six weeks and the today button.
  QSize minimumSizeHint() const override;

 private:
  QPushButton* today_;
};

class DateEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DateEdit(QWidget* parent = nullptr);

  // The date the text holds; invalid when it holds none (empty, impossible).
  QDate date() const;
  // Shows the date as "dd.MM.yyyy"; an invalid date empties the field.
  void setDate(const QDate& date);
  // The date the field last settled on (see dateChanged); typing alone does
  // not change it.
  QDate settledDate() const { return settled_; }

  // The drop-down calendar, made when first asked for.
  EstonianCalendar* calendar();
  QAction* calendarAction() const { return dropDown_; }
  // Opens the calendar under the field, on the date shown (today without one).
  void showCalendar();

 signals:
  // The field settled on another date: set by code, picked from the
  // calendar, or typed and confirmed (Enter, leaving the field) as a
  // readable date. Half-typed text never raises it.
  void dateChanged(const QDate& date);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void picked(const QDate& date);
  void settle(const QDate& date);
  EstonianCalendar* calendar_ = nullptr;
  QAction* dropDown_;
  QDate settled_;
};

}  // namespace sentor
