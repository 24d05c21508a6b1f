#include "reports/ReportQuery.h"

namespace sentor {

const char* const kMovementsRepSql =
    "SELECT mmonth,expense,sum(amount) as total from v_movements join accounts on accid=accounts.id "
    "where mdate between :DATE1 and :DATE2 and groupid between :GR1 and :GR2 "
    "group by mmonth,expense order by expense,mmonth";

QDate MonthStart(int year, int month) { return QDate(year, month, 1); }
QDate MonthEnd(int year, int month) { return MonthStart(year, month).addMonths(1).addDays(-1); }
QDateTime EndOfDay(const QDate& d) { return QDateTime(d, QTime(23, 59, 59)); }

void BindPeriod(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners) {
  q.setParam("DATE1", QDateTime(date1, QTime(0, 0)));
  q.setParam("DATE2", EndOfDay(date2));
  q.setParam("GR1", owners.low);
  q.setParam("GR2", owners.high);
}

std::vector<MonthAmount> ReadMovements(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners) {
  std::vector<MonthAmount> out;
  q.close();
  BindPeriod(q, date1, date2, owners);
  try {
    for (q.open(); !q.eof(); q.next())
      out.push_back({static_cast<int>(q.field(0).asInt()), static_cast<int>(q.field(1).asInt()), q.field(2).asBudgetMoney()});
  } catch (...) {
    q.close();
    throw;
  }
  q.close();
  return out;
}

QStringList ReportYears(int currentYear) {
  QStringList years;
  for (int y = currentYear; y >= currentYear - 20; --y) years << QString::number(y);
  return years;
}

int YearFromText(const QString& text) {
  bool ok = false;
  const int y = text.trimmed().toInt(&ok);
  return ok ? y : 2000;
}

QString MonthName(int month) {
  static const char* const names[] = {"Jaanuar", "Veebruar", "Märts",     "Aprill",  "Mai",      "Juuni",
                                      "Juuli",   "August",   "September", "Oktoober", "November", "Detsember"};
  return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString MonthTitle(int year, int month) { return MonthName(month) + ", " + QString::number(year); }

}  // namespace sentor
