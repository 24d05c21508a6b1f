#pragma once
// What every report query takes and what the report lists offer, apart from
// any window (sentor-cli reads reports through these too): the owner range,
// the period bounds, the year and month lists, and the query over the split
// lines of a period.

#include "db/FbDatabase.h"
#include "reports/ReportModel.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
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

// The year list of the reports: this year down to 20 years back, newest first.
QStringList ReportYears(int currentYear);
// The year text as a number; 2000 for text that is not a number.
int YearFromText(const QString& text);
// "Jaanuar" to "Detsember".
QString MonthName(int month);
// "Märts, 2009": the heading of a month in reports and chart titles.
QString MonthTitle(int year, int month);

}  // namespace sentor
