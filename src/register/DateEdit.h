#pragma once
// Date field with a drop-down calendar in Estonian: day initials E T K N R L P,
// Estonian month names, weeks from Monday and a "Täna" button. The calendar
// closes after a pick.

#include <QCalendarWidget>
#include <QDateEdit>

class QPushButton;

namespace sentor {

class EstonianCalendar : public QCalendarWidget {
  Q_OBJECT
 public:
  explicit EstonianCalendar(QWidget* parent = nullptr);
  QPushButton* todayButton() const { return today_; }
  // Texts of the day header, Monday first.
  QStringList dayInitials() const;

 private:
  QPushButton* today_;
};

class DateEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit DateEdit(QWidget* parent = nullptr);
  EstonianCalendar* calendar() const { return calendar_; }

 private:
  EstonianCalendar* calendar_;
};

}  // namespace sentor
