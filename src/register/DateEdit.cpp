#include "register/DateEdit.h"

#include <QAbstractItemModel>
#include <QLayout>
#include <QPushButton>
#include <QTableView>

namespace sentor {

namespace {
const QLocale& estonian() {
  static const QLocale l(QLocale::Estonian, QLocale::Estonia);
  return l;
}
}  // namespace

EstonianCalendar::EstonianCalendar(QWidget* parent) : QCalendarWidget(parent), today_(new QPushButton("Täna", this)) {
  setLocale(estonian());
  setFirstDayOfWeek(Qt::Monday);
  setGridVisible(false);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
  // The header takes its initials from the locale; Estonian ones are
  // E T K N R L P, which the widget shows as they are.
  today_->setAutoDefault(false);
  if (layout()) layout()->addWidget(today_);
  connect(today_, &QPushButton::clicked, this, [this] {
    const QDate t = QDate::currentDate();
    setSelectedDate(t);
    emit clicked(t);  // the date field takes the day and closes the calendar
  });
}

QStringList EstonianCalendar::dayInitials() const {
  QStringList out;
  auto* view = findChild<QTableView*>();
  if (!view || !view->model()) return out;
  QAbstractItemModel* m = view->model();
  for (int c = 0; c < m->columnCount(); ++c) {
    const QString t = m->data(m->index(0, c)).toString();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent), calendar_(new EstonianCalendar(this)) {
  setLocale(estonian());
  setDisplayFormat("dd.MM.yyyy");
  setCalendarPopup(true);
  setCalendarWidget(calendar_);
  setDate(QDate::currentDate());
}

}  // namespace sentor
