/*
 * Provides a date field that may be left empty, with a drop-down calendar. The line edit takes
 * only digits and dots; date() reads its text with ParseDate, and on focus-out a readable date is
 * rewritten as FormatDate gives it. The calendar is made on first use as a popup. A pick through
 * click or activation writes the date into the field, hides the popup and returns focus with a
 * popup reason. showCalendar places the popup under the field, or above it when the screen has no
 * room below.
 */
#include "register/OptionalDateEdit.h"

#include "common/Clock.h"
#include "common/Formats.h"
#include "register/DateEdit.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>

namespace sentor {

OptionalDateEdit::OptionalDateEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), drop_(new QToolButton(this)) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(1);
  // Ten characters fit "dd.mm.yyyy"; the validator allows only digits and dots, so letters and
  // separators other than a dot are refused while typing.
  edit_->setMaxLength(10);
  edit_->setPlaceholderText("pp.kk.aaaa");
  edit_->setValidator(new QRegularExpressionValidator(QRegularExpression("^[0-9.]*$"), edit_));
  edit_->installEventFilter(this);
  drop_->setArrowType(Qt::DownArrow);
  // The arrow button takes no focus, so clicking it does not count as leaving the field.
  drop_->setFocusPolicy(Qt::NoFocus);
  drop_->setToolTip("Kalender");
  drop_->setAccessibleName("Kalender");
  lay->addWidget(edit_, 1);
  lay->addWidget(drop_);
  setFocusProxy(edit_);
  connect(drop_, &QToolButton::clicked, this, &OptionalDateEdit::showCalendar);
  connect(edit_, &QLineEdit::textChanged, this, &OptionalDateEdit::changed);
}

// Made when first opened: the filter dialog has two, seldom both used.
EstonianCalendar* OptionalDateEdit::calendar() {
  if (calendar_) return calendar_;
  calendar_ = new EstonianCalendar(this);
  // As a Popup window it closes when the user clicks elsewhere.
  calendar_->setWindowFlags(Qt::Popup);
  calendar_->hide();
  const auto pick = [this](const QDate& d) {
    setDate(d);
    calendar_->hide();
    // The popup focus reason tells focus handlers that the field is being returned to, not entered
    // afresh.
    edit_->setFocus(Qt::PopupFocusReason);
  };
  connect(calendar_, &QCalendarWidget::clicked, this, pick);
  connect(calendar_, &QCalendarWidget::activated, this, pick);
  return calendar_;
}

QString OptionalDateEdit::text() const { return edit_->text(); }
void OptionalDateEdit::setText(const QString& text) { edit_->setText(text); }
void OptionalDateEdit::clear() { edit_->clear(); }

std::optional<QDate> OptionalDateEdit::date() const {
  QDate d;
  // Surrounding spaces are ignored; an empty or unreadable text gives no date.
  if (!ParseDate(edit_->text().trimmed(), d)) return std::nullopt;
  return d;
}

void OptionalDateEdit::setDate(const QDate& date) { edit_->setText(FormatDate(date)); }

void OptionalDateEdit::showCalendar() {
  calendar();
  // With no readable date in the field, the calendar opens on the current date.
  calendar_->setSelectedDate(date().value_or(CurrentDate()));
  // Sized before placing, so the height used for the screen check is the real one.
  calendar_->adjustSize();
  QPoint pos = mapToGlobal(QPoint(0, height()));
  if (QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    // Flipped above the field when the popup would run past the bottom of the available screen
    // area.
    if (pos.y() + calendar_->height() > area.bottom()) pos.setY(mapToGlobal(QPoint(0, 0)).y() - calendar_->height());
  }
  calendar_->move(pos);
  calendar_->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

bool OptionalDateEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::FocusOut) {
    // "5.3.2008" reads "05.03.2008" once the user moves on.
    const std::optional<QDate> d = date();
    // The text is rewritten only when it differs from the canonical form.
    if (d && FormatDate(*d) != edit_->text()) setDate(*d);
  } else if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_F4 || (ke->key() == Qt::Key_Down && (ke->modifiers() & Qt::AltModifier))) {
      showCalendar();
      // F4 or Alt+Down is consumed here, so the line edit never sees the key.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sentor
