/*
 * Turns spending query rows into what the charts draw. ReadSpending runs one of the two SQL texts
 * and collects its rows, largest first. BudgetBars and PieShares take the first kMaxChartItems
 * rows and round exact amounts with DivRound, to whole units or tenths of a per cent. BudgetBars
 * gets each category's budget through budgetOf, for which ReadBudgetValue reads one row. Every
 * reader closes its query before binding and after reading, also when an exception passes through.
 */
#include "reports/ChartData.h"

#include <QStringList>

#include <algorithm>

namespace sentor {

namespace {

// a / b rounded half away from zero; b > 0.
qint64 DivRound(qint64 a, qint64 b) {
  // Doubling a and b turns the half into a whole step: a = 299, b = 2 gives (598 + 2) / 4 = 150,
  // and a = -3, b = 2 gives -2.
  const qint64 q = (2 * (a < 0 ? -a : a) + b) / (2 * b);
  return a < 0 ? -q : q;
}

}  // namespace

// Only outgoing lines (inout < 0) are counted. Ordering by the total, descending, is what lets
// BudgetBars and PieShares keep the first 17 rows as the largest.
const char* const kSpendingSql =
    "SELECT mmonth,expensetypes.id,expensetypes.NAME,v_movements.master,sum(amount) as total from v_movements "
    "join expensetypes on expensetypes.ID=expense join accounts on accounts.id=accid "
    "where mdate between :DATE1 and :DATE2 and inout<0 and groupid between :GR1 and :GR2 "
    "group by mmonth,expensetypes.id,expensetypes.NAME,v_movements.master order by 5 desc";
const char* const kGroupSpendingSql =
    "SELECT mmonth,v_movements.master,sum(amount) as total from v_movements "
    "join expensetypes on expensetypes.ID=expense join accounts on accounts.id=accid "
    "where mdate between :DATE1 and :DATE2 and inout<0 and groupid between :GR1 and :GR2 "
    "group by mmonth,v_movements.master order by 3 desc";

std::vector<Spending> ReadSpending(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners) {
  std::vector<Spending> out;
  q.close();
  BindPeriod(q, date1, date2, owners);
  try {
    q.open();
    // Only the category query returns an ID column; with the group query id stays 0 and name stays
    // empty.
    const bool categories = q.fieldIndex("ID") >= 0;
    for (; !q.eof(); q.next()) {
      Spending s;
      if (categories) {
        s.id = static_cast<int>(q.field("ID").asInt());
        s.name = q.field("NAME").asString();
      }
      s.master = q.field("MASTER").asString();
      s.total = q.field("TOTAL").asMoney();
      out.push_back(std::move(s));
    }
  } catch (...) {
    // Closed before rethrowing, so the next call finds q ready to bind again.
    q.close();
    throw;
  }
  q.close();
  return out;
}

qint64 WholeUnits(Money amount) { return DivRound(amount.units(), Money::kUnitsPerWhole); }
qint64 WholeUnits(BudgetMoney amount) { return DivRound(amount.units(), BudgetMoney::kUnitsPerWhole); }

QString BarLabel(const Spending& s) { return s.master != s.name ? s.master + " " + s.name : s.name; }

QString BreakAtBlanks(const QString& label) {
  // SkipEmptyParts keeps doubled blanks from making empty lines.
  return label.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
}

std::vector<BudgetBar> BudgetBars(const std::vector<Spending>& rows,
                                  const std::function<std::optional<BudgetMoney>(int id)>& budgetOf) {
  std::vector<BudgetBar> bars;
  for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kMaxChartItems); ++i) {
    const std::optional<BudgetMoney> budget = budgetOf(rows[i].id);
    // A category without a budget row gets a budget bar of 0.
    bars.push_back({BarLabel(rows[i]), budget ? WholeUnits(*budget) : 0, WholeUnits(rows[i].total)});
  }
  return bars;
}

std::optional<BudgetMoney> ReadBudgetValue(db::Query& q, int year, int month, int expense) {
  q.close();
  q.setParam("MONTH", month);
  q.setParam("YEAR", year);
  q.setParam("EXPENSE", expense);
  std::optional<BudgetMoney> amount;
  try {
    q.open();
    // A missing row leaves amount empty, which BudgetBars counts as 0.
    if (!q.eof()) amount = q.field(0).asBudgetMoney();
  } catch (...) {
    q.close();
    throw;
  }
  q.close();
  return amount;
}

QString PieLabel(const Spending& s, bool groups) {
  if (groups) return s.master;
  return s.master != s.name ? s.master + ", " + s.name : s.name;
}

std::vector<PieShare> PieShares(const std::vector<Spending>& rows, bool groups) {
  const size_t n = std::min(rows.size(), static_cast<size_t>(kMaxChartItems));
  // Totals 300, 100 and -50 give month 350 and drawn 400. The slices are then 300 * 1000 / 400 =
  // 750 (75,0 %) and 250; -50 has no slice.
  qint64 month = 0;  // refunds included
  qint64 drawn = 0;  // the slices only
  for (size_t i = 0; i < n; ++i) {
    month += rows[i].total.units();
    if (rows[i].total.units() > 0) drawn += rows[i].total.units();
  }
  std::vector<PieShare> shares;
  if (month <= 0) return shares;
  for (size_t i = 0; i < n; ++i)
    if (rows[i].total.units() > 0)
      shares.push_back({PieLabel(rows[i], groups), static_cast<int>(DivRound(rows[i].total.units() * 1000, drawn))});
  return shares;
}

QString PercentText(int tenths) {
  const int a = tenths < 0 ? -tenths : tenths;
  // The sign is written apart, as -5 would otherwise lose it in a / 10 = 0; -5 gives "-0,5".
  return QString("%1%2,%3").arg(tenths < 0 ? "-" : "").arg(a / 10).arg(a % 10);
}

}  // namespace sentor
