#include "register/DateEdit.h"

#include "common/Clock.h"
#include "common/Formats.h"
#include "register/StandardIcon.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <algorithm>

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
    const QDate t = CurrentDate();
    setSelectedDate(t);
    emit clicked(t);  // the date field takes the day and closes the calendar
  });
}

QSize EstonianCalendar::minimumSizeHint() const {
  // The widget counts only its month bar and its grid. The today button below
  // would take its room from the grid: the last week hid behind it, and a
  // click there scrolled the grid under the pointer and picked a week later.
  QSize size = QCalendarWidget::minimumSizeHint();
  const int spacing = layout() ? std::max(0, layout()->spacing()) : 0;
  size.rheight() += today_->sizeHint().height() + spacing;
  size.setWidth(std::max(size.width(), today_->sizeHint().width()));
  return size;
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

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
  setLocale(estonian());
  // Digits and dots only; whether they make a date is the save's to say.
  setValidator(new QRegularExpressionValidator(QRegularExpression("^\\s*[0-9.]{0,10}\\s*$"), this));
  dropDown_ = addAction(StandardIcon(style(), QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  // The text names the picture's button for a screen reader; it shows none.
  dropDown_->setText("Kalender");
  dropDown_->setToolTip("Kalender");
  connect(dropDown_, &QAction::triggered, this, &DateEdit::showCalendar);
  connect(this, &QLineEdit::editingFinished, this, [this] {
    const QDate d = date();
    if (d.isValid()) settle(d);
  });
  setDate(CurrentDate());
}

QDate DateEdit::date() const {
  QDate d;
  return ParseDate(text(), d) ? d : QDate();
}

void DateEdit::setDate(const QDate& date) {
  setText(FormatDate(date));
  settle(date.isValid() ? date : QDate());
}

void DateEdit::settle(const QDate& date) {
  if (date == settled_) return;
  settled_ = date;
  emit dateChanged(date);
}

// A calendar costs more to make than the rest of the field, and most
// entries are typed.
EstonianCalendar* DateEdit::calendar() {
  if (calendar_) return calendar_;
  calendar_ = new EstonianCalendar(this);
  calendar_->setWindowFlags(Qt::Popup);
  calendar_->hide();
  connect(calendar_, &QCalendarWidget::clicked, this, &DateEdit::picked);
  connect(calendar_, &QCalendarWidget::activated, this, &DateEdit::picked);
  return calendar_;
}

void DateEdit::showCalendar() {
  calendar();
  const QDate shown = date();
  calendar_->setSelectedDate(shown.isValid() ? shown : CurrentDate());
  calendar_->adjustSize();
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* s = screen()) {
    const QRect room = s->availableGeometry();
    if (at.y() + calendar_->height() > room.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - calendar_->height());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - calendar_->width())));
  }
  calendar_->move(at);
  calendar_->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

void DateEdit::picked(const QDate& date) {
  calendar_->hide();
  setDate(date);
  setFocus(Qt::PopupFocusReason);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
  // A readable date is shown in full ("1.3.26" reads "01.03.2026"); anything
  // else stays as typed for the save to refuse.
  const QDate d = date();
  if (d.isValid() && text() != FormatDate(d)) setDate(d);
  QLineEdit::focusOutEvent(event);
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
  // As a drop-down list opens: F4 or Alt+Down.
  if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
    showCalendar();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace sentor
