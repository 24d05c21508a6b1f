#pragma once
// Today's date for the program's own decisions (what is due, what is past),
// with a seam so that tests can set the day.

#include <QDate>

namespace sentor {

// The set day when one is set, else the system's date.
QDate CurrentDate();
// An invalid date goes back to the system's date.
void SetCurrentDate(const QDate& day);

}  // namespace sentor
