#pragma once
// What every report query takes and what the report lists offer, apart from
// any window (sentor-cli reads reports through these too): the owner range,
// the period bounds, the year and month lists, and the query over the split
// lines of a period.

#include "common/Formats.h"
#include "db/FbDatabase.h"
#include "reports/ReportFigures.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <map>
#include <vector>

namespace sentor {

// The owner range a report selects: "groupid between :GR1 and :GR2".
struct OwnerRange {
  int low = 0;
  int high = 9999999;
  bool operator==(const OwnerRange& o) const { return low == o.low && high == o.high; }
};

// First and last day of a month.
QDate MonthStart(int year, int month);
QDate MonthEnd(int year, int month);
// The end of a day as a query bound, so entries with a time of day count too.
QDateTime EndOfDay(const QDate& d);
// Sets DATE1 (the first day's start), DATE2 (the last day's end), GR1 and GR2.
void BindPeriod(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners);

// The report query over the split lines of a period: "SELECT mmonth,expense,
// sum(amount) as total from v_movements ...". Opens, reads and closes q.
std::vector<MonthAmount> ReadMovements(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners);
// The text of that query.
extern const char* const kMovementsRepSql;

// The budget: every month of :YEAR (mon, expense, amount, byear), one month
// (:MON; expense, amount) and the months below :MON summed (expense, amount).
extern const char* const kBudgetSql;
extern const char* const kMonthBudgetSql;
extern const char* const kYearBudgetSql;

// The budget of each year read so far (kBudgetSql), so that turning the
// pages of a report does not read an unchanged budget again. Whoever keeps
// one calls forget() when the book announces a change of the budget or of
// the categories.
class BudgetYears {
 public:
  BudgetYears(db::Connection& conn, db::Transaction& tra) : q_(conn, tra, kBudgetSql) {}
  // Every budget row of the year; throws DbError.
  const std::vector<MonthAmount>& of(int year);
  void forget() { years_.clear(); }

 private:
  db::Query q_;
  std::map<int, std::vector<MonthAmount>> years_;
};

// Opens q and reads its rows to the end: (id, amount) or (month, id, amount).
std::vector<IdAmount> ReadIdAmounts(db::Query& q);
std::vector<MonthAmount> ReadMonthAmounts(db::Query& q);

// The year list of the reports: this year down to 20 years back, newest first.
QStringList ReportYears(int currentYear);
// "Märts, 2009": the heading of a month in reports and chart titles.
QString MonthTitle(int year, int month);

}  // namespace sentor
