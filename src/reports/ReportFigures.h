#pragma once
// What the monthly report and the annual summary compute, apart from any
// window: one figure per row of the category tree (CategoryRows), the
// roll-ups up the tree and the red rules.

#include "common/Money.h"
#include "core/CategoryRows.h"

#include <array>
#include <optional>
#include <vector>

namespace sentor {

class CategoryTree;

// Report figures keep the budget's four decimals, so that months of a
// budget sum to what was planned; they are shown and compared in cents.
using Figure = BudgetMoney;

// An amount booked or budgeted on one category (or group) id.
struct IdAmount {
  int id = 0;
  Figure amount;
};

// The same for one month (1..12).
struct MonthAmount {
  int month = 0;
  int id = 0;
  Figure amount;
};

// One figure per grid row; empty where nothing was loaded or computed.
using Figures = std::vector<std::optional<Figure>>;

// How a group that has categories gets its figure.
enum class GroupSum {
  OwnAndCategories,  // lines booked on the group itself plus its categories
  Categories,        // the sum of its categories only
  Own,               // its own figure as loaded
};

// A year's budget as kBudgetSql reads it (month, id, amount) answers the two
// narrower budget queries without going back to the database:
// one month's rows (kMonthBudgetSql), and the amounts of the months below
// monthBelow summed per id (kYearBudgetSql), ids in ascending order.
std::vector<IdAmount> MonthBudget(const std::vector<MonthAmount>& year, int month);
std::vector<IdAmount> BudgetBelow(const std::vector<MonthAmount>& year, int monthBelow);

// Puts each amount into the first row with its id; unknown ids are dropped.
Figures Place(const CategoryRows& layout, const std::vector<IdAmount>& amounts);

// Fills the summary rows: groups with categories by the rule, roots as the
// sum of their groups, the total row as income root minus expense root.
// Computed cells always get a value (0 when nothing lies below).
void RollUp(const CategoryRows& layout, Figures& figures, GroupSum groups);

// a > b and a < b compared in whole cents; an empty figure counts as 0.
bool MoreThan(const std::optional<Figure>& a, const std::optional<Figure>& b);
bool LessThan(const std::optional<Figure>& a, const std::optional<Figure>& b);

// "1 234,56" in cents; empty for an empty figure.
QString FigureText(const std::optional<Figure>& v);

// One month beside its budget.
struct MonthlyFigures {
  Figures budget;
  Figures actual;
  // Expense rows: spent more than budgeted; the total row: the balance came
  // out below the budgeted balance. Income rows never.
  bool red(const CategoryRows& layout, int row) const;
};

MonthlyFigures ComputeMonthly(const CategoryRows& layout, const std::vector<IdAmount>& actual,
                              const std::vector<IdAmount>& budget);

// A year, month by month.
class AnnualFigures {
 public:
  explicit AnnualFigures(const CategoryRows& layout);

  // The actual amounts of the year; rolls them up, finds the last month with
  // figures and sums the year per row.
  void setActuals(const std::vector<MonthAmount>& amounts);
  // The last month whose income or expense total is more than a cent in
  // magnitude; 0 when no month has figures.
  int lastMonth() const { return lastMonth_; }
  // The budget summed over months 1..lastMonth() per id.
  void setBudgetTotals(const std::vector<IdAmount>& amounts);
  // The budget of every month, for comparing each month with its own plan.
  void setMonthBudgets(const std::vector<MonthAmount>& amounts);

  const Figures& month(int month) const { return months_.at(static_cast<size_t>(month - 1)); }
  const Figures& monthBudget(int month) const { return monthBudget_.at(static_cast<size_t>(month - 1)); }
  const Figures& budgetTotal() const { return budgetTotal_; }
  const Figures& actualTotal() const { return actualTotal_; }

  // Expense rows: the month's amount is above that row's budget for the
  // month; the total row: the month's balance is below zero.
  bool redMonth(int row, int month) const;
  // Expense rows: the year's actual above the budget total; the total row:
  // the actual balance below the budgeted balance.
  bool redTotal(int row) const;

 private:
  CategoryRows layout_;
  std::array<Figures, 12> months_;
  std::array<Figures, 12> monthBudget_;
  Figures budgetTotal_;
  Figures actualTotal_;
  int lastMonth_ = 0;
};

}  // namespace sentor
