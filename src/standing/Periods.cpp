/*
 * Holds the periods of standing orders and turns a period code into the step to the next due date.
 * Codes 1, 7 and 14 are counts of days used as they stand; the other known codes map to whole
 * months.
 */
#include "standing/Periods.h"

namespace sentor {

// "Iga kvartal" keeps the code 400 that existing books store, but a quarter
// is three months.
const std::array<Period, 8> kPeriods{{{"Iga päev", 1},
                                      {"Iga nädal", 7},
                                      {"Üle nädala", 14},
                                      {"Iga kuu", 100},
                                      {"Üle kuu", 200},
                                      {"Iga kvartal", 400},
                                      {"Iga poolaasta", 600},
                                      {"Iga aasta", 1000}}};

QDate NextDueDate(const QDate& due, int code) {
  switch (code) {
    case 1:
    case 7:
    case 14: return due.addDays(code);
    // QDate::addMonths keeps the day where it can and otherwise takes the month's last day, so 31
    // January with code 100 gives 28 or 29 February.
    case 100: return due.addMonths(1);
    case 200: return due.addMonths(2);
    case 400: return due.addMonths(3);
    case 600: return due.addMonths(6);
    case 1000: return due.addMonths(12);
    default: return due;
  }
}

}  // namespace sentor
