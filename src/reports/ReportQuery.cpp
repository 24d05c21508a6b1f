/*
 * Holds the report SQL texts and the helpers around them: period bounds, binding of dates and
 * owner range, and readers that turn query rows into IdAmount or MonthAmount vectors. Both readers
 * open the query, read to the end and close it, closing it also when reading throws and then
 * rethrowing. BudgetYears reads kBudgetSql once per year and answers later calls from its map
 * until forget().
 */
#include "reports/ReportQuery.h"

namespace sentor {

const char* const kMovementsRepSql =
    "SELECT mmonth,expense,sum(amount) as total from v_movements join accounts on accid=accounts.id "
    "where mdate between :DATE1 and :DATE2 and groupid between :GR1 and :GR2 "
    "group by mmonth,expense order by expense,mmonth";
const char* const kBudgetSql = "select mon,expense,amount,byear from budget where byear=:year order by mon,expense";
const char* const kMonthBudgetSql = "select expense,amount from budget where mon=:MON and byear=:year order by expense";
const char* const kYearBudgetSql =
    "select expense,sum(amount) as amount from budget where mon<:MON and byear=:year group by expense";

QDate MonthStart(int year, int month) { return QDate(year, month, 1); }
// The next month's first day less one: February 2024 gives 1 March minus one, 29 February.
QDate MonthEnd(int year, int month) { return MonthStart(year, month).addMonths(1).addDays(-1); }
QDateTime EndOfDay(const QDate& d) { return QDateTime(d, QTime(23, 59, 59)); }

void BindPeriod(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners) {
  // The first day from 00:00 and the last to 23:59:59, so BETWEEN takes both whole days.
  q.setParam("DATE1", QDateTime(date1, QTime(0, 0)));
  q.setParam("DATE2", EndOfDay(date2));
  q.setParam("GR1", owners.low);
  q.setParam("GR2", owners.high);
}

std::vector<MonthAmount> ReadMovements(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners) {
  // Closed first so that a query still open from an earlier run can be rebound and opened again.
  q.close();
  BindPeriod(q, date1, date2, owners);
  return ReadMonthAmounts(q);
}

const std::vector<MonthAmount>& BudgetYears::of(int year) {
  auto it = years_.find(year);
  // A cached year is returned by reference; the reference stays valid across later years but not
  // across forget().
  if (it != years_.end()) return it->second;
  q_.close();
  q_.setParam("YEAR", year);
  // The entry is stored only after the read succeeded, so a throwing read leaves no entry and the
  // next call tries again.
  return years_.emplace(year, ReadMonthAmounts(q_)).first->second;
}

std::vector<IdAmount> ReadIdAmounts(db::Query& q) {
  std::vector<IdAmount> out;
  try {
    for (q.open(); !q.eof(); q.next())
      out.push_back({static_cast<int>(q.field(0).asInt()), q.field(1).asBudgetMoney()});
  } catch (...) {
    q.close();
    throw;
  }
  q.close();
  return out;
}

std::vector<MonthAmount> ReadMonthAmounts(db::Query& q) {
  std::vector<MonthAmount> out;
  try {
    for (q.open(); !q.eof(); q.next())
      out.push_back(
          {static_cast<int>(q.field(0).asInt()), static_cast<int>(q.field(1).asInt()), q.field(2).asBudgetMoney()});
  } catch (...) {
    q.close();
    throw;
  }
  q.close();
  return out;
}

QStringList ReportYears(int currentYear) {
  QStringList years;
  // Twenty-one entries, the current year included.
  for (int y = currentYear; y >= currentYear - 20; --y) years << QString::number(y);
  return years;
}

QString MonthTitle(int year, int month) { return MonthName(month) + ", " + QString::number(year); }

}  // namespace sentor
