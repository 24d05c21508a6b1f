/*
 * Keeps a day set by tests in a function-local static; while that day is invalid, the system's
 * date is used.
 */
#include "common/Clock.h"

namespace sentor {

namespace {
QDate& setDay() {
  static QDate day;
  return day;
}
}  // namespace

QDate CurrentDate() { return setDay().isValid() ? setDay() : QDate::currentDate(); }

void SetCurrentDate(const QDate& day) { setDay() = day; }

}  // namespace sentor
