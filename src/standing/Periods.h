#pragma once
// The periods of standing orders: what the chooser shows, the code PERIOD
// stores, and the step from one due date to the next.

#include <QDate>
#include <QString>
#include <array>

namespace sentor {

struct Period {
  const char* text;  // as the chooser shows it
  int code;          // as PERIOD stores it
};

// In the chooser's order; a new order starts on the first.
extern const std::array<Period, 8> kPeriods;

// The due date after a payment on due. Days are counted for 1, 7 and 14;
// months for the others (a day past the end of a shorter month becomes its
// last day). An unknown code leaves the date as it is.
QDate NextDueDate(const QDate& due, int code);

}  // namespace sentor
