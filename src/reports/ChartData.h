#pragma once
// What the budget fulfilment chart and the expense distribution chart draw,
// apart from any chart: one month's spending per expense category (or
// group), the 17 largest, as whole-unit bars beside the budget or as shares
// in tenths of a per cent. Amounts stay exact; the charts turn them into
// doubles only to draw them.

#include "common/Money.h"
#include "db/FbDatabase.h"
#include "reports/ReportQuery.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace sentor {

// The charts show at most this many categories (or groups).
constexpr int kMaxChartItems = 17;

// One row of the spending query: a category's (or, with the group query, a
// group's) spending in the period, largest first. master is the group's
// name, the same as name for lines booked on the group itself; the group
// query leaves id 0 and name empty.
struct Spending {
  int id = 0;
  QString name;
  QString master;
  Money total;
};

// Spending per month and category (with its name and group), largest first,
// and per month and group only; parameters DATE1, DATE2, GR1, GR2.
extern const char* const kSpendingSql;
extern const char* const kGroupSpendingSql;

// Runs a spending query (kSpendingSql or kGroupSpendingSql) for the period
// and owners. Opens, reads and closes q.
std::vector<Spending> ReadSpending(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners);

// Half away from zero: 149.50 gives 150, -0.50 gives -1.
qint64 WholeUnits(Money amount);
qint64 WholeUnits(BudgetMoney amount);

// One pair of bars.
struct BudgetBar {
  QString label;  // "Kodu Toit" for the category Toit of Kodu, "Kodu" on the group
  qint64 budget = 0;
  qint64 actual = 0;
};

// "Toit", or "Kodu Toit" when the group's name differs.
QString BarLabel(const Spending& s);
// Each word on its own line: "Kodu Toit" gives "Kodu\nToit".
QString BreakAtBlanks(const QString& label);
// The bars of the first 17 rows in order; budgetOf gives a category's own
// budget row for the month (none counts as 0).
std::vector<BudgetBar> BudgetBars(const std::vector<Spending>& rows,
                                  const std::function<std::optional<BudgetMoney>(int id)>& budgetOf);

// QBudgetValue prepared for one month: the budget row of a category.
std::optional<BudgetMoney> ReadBudgetValue(db::Query& q, int year, int month, int expense);

// One slice of the pie.
struct PieShare {
  QString label;
  int tenths = 0;  // per cent in tenths: 667 is 66.7 %
};

// "Toit", or "Kodu, Toit" when the group's name differs; the group's name
// alone with the group query.
QString PieLabel(const Spending& s, bool groups);
// Shares of the first 17 rows, rounded half away from zero. When those rows
// add up to zero or less (refunds) the pie is empty; otherwise rows of zero
// or less have no slice, and the shares are of the slices drawn, so they
// add up to about 100.
std::vector<PieShare> PieShares(const std::vector<Spending>& rows, bool groups);
// "66,7"
QString PercentText(int tenths);

}  // namespace sentor
