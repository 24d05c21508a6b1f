/*
 * Turns lists of id and amount into one figure per row of a CategoryRows layout and decides which
 * cells show red. Place puts each amount on the row with its id, and RollUp then fills the group,
 * root and total rows from those. ComputeMonthly does both for one month's actuals and budget.
 * AnnualFigures holds twelve months of actuals and budgets plus yearly totals, which its set
 * methods fill after construction. Red marks compare figures in rounded money, with an empty cell
 * counting as zero.
 */
#include "reports/ReportFigures.h"

#include "core/CategoryTree.h"

#include <algorithm>

namespace sentor {

namespace {

// An empty cell counts as zero, and both sides are rounded by RoundToMoney, so figures that round
// alike compare equal in MoreThan and LessThan.
Money InCents(const std::optional<Figure>& v) { return RoundToMoney(v.value_or(Figure())); }

// The amounts of each month, January first; amounts of no month are passed over.
std::array<std::vector<IdAmount>, 12> ByMonth(const std::vector<MonthAmount>& amounts) {
  std::array<std::vector<IdAmount>, 12> perMonth;
  for (const MonthAmount& a : amounts)
    if (a.month >= 1 && a.month <= 12) perMonth[static_cast<size_t>(a.month - 1)].push_back({a.id, a.amount});
  return perMonth;
}

}  // namespace

// No figure gives an empty string rather than zero.
QString FigureText(const std::optional<Figure>& v) { return v ? RoundToMoney(*v).toText() : QString(); }

std::vector<IdAmount> MonthBudget(const std::vector<MonthAmount>& year, int month) {
  std::vector<IdAmount> out;
  for (const MonthAmount& a : year)
    if (a.month == month) out.push_back({a.id, a.amount});
  return out;
}

std::vector<IdAmount> BudgetBelow(const std::vector<MonthAmount>& year, int monthBelow) {
  std::vector<IdAmount> out;
  // Only months strictly before monthBelow: 4 keeps January to March, 1 keeps nothing.
  for (const MonthAmount& a : year)
    if (a.month < monthBelow) out.push_back({a.id, a.amount});
  // Sorting by id puts repeats side by side: (5, 10), (3, 2), (5, 7) become (3, 2), (5, 10), (5,
  // 7), which then sum to (3, 2), (5, 17).
  std::stable_sort(out.begin(), out.end(), [](const IdAmount& a, const IdAmount& b) { return a.id < b.id; });
  // One figure per id, as the query's group by gives it.
  std::vector<IdAmount> summed;
  for (const IdAmount& a : out) {
    if (!summed.empty() && summed.back().id == a.id) summed.back().amount += a.amount;
    else summed.push_back(a);
  }
  return summed;
}

Figures Place(const CategoryRows& layout, const std::vector<IdAmount>& amounts) {
  // Every row starts empty, and rows that no amount reaches stay std::nullopt.
  Figures f(static_cast<size_t>(layout.numRows()));
  // Ids repeat only in the two root rows (-1), so the first row wins as the
  // reports have always done; a map keeps a large result fast.
  std::vector<std::pair<int, int>> index;
  // Only rows 1 to total − 1 are indexed, so row 0, the total row and any rows after it never take
  // an amount.
  for (int r = layout.numRows() - 1; r >= 1; --r)
    if (r < layout.total()) index.emplace_back(layout.row(r).id, r);
  // Sorting the (id, row) pairs puts the lowest row first among equal ids, and lower_bound with
  // row 0 lands on it.
  std::sort(index.begin(), index.end());
  for (const IdAmount& a : amounts) {
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(a.id, 0));
    if (it == index.end() || it->first != a.id) continue;
    // An id not in the layout is skipped; a repeated id in amounts overwrites the earlier amount
    // rather than adding to it.
    f[static_cast<size_t>(it->second)] = a.amount;
  }
  return f;
}

void RollUp(const CategoryRows& layout, Figures& figures, GroupSum groups) {
  const int n = layout.numRows();
  figures.resize(static_cast<size_t>(n));
  std::vector<Figure> below(static_cast<size_t>(n));
  for (int r = 1; r < n; ++r) {
    const GridRow& row = layout.row(r);
    // Each category row passes its figure, or zero, to its parent.
    if (row.kind == GridRow::Category && row.parent > 0)
      below[static_cast<size_t>(row.parent)] += figures[static_cast<size_t>(r)].value_or(Figure());
  }
  for (int r = 1; r < n; ++r) {
    const GridRow& row = layout.row(r);
    if (row.kind != GridRow::Group) continue;
    auto& cell = figures[static_cast<size_t>(r)];
    // A group with no children keeps its own cell, which may stay empty.
    if (row.children != 0) {
      const Figure own = cell.value_or(Figure());
      const Figure cats = below[static_cast<size_t>(r)];
      // With own 50 and categories 30: Own gives 50, Categories gives 30, OwnAndCategories gives
      // 80.
      cell = groups == GroupSum::Own ? own : groups == GroupSum::Categories ? cats : own + cats;
    }
    // The group's result, or zero if empty, is passed on to its parent.
    if (row.parent > 0) below[static_cast<size_t>(row.parent)] += cell.value_or(Figure());
  }
  for (int r = 1; r < n; ++r)
    if (layout.row(r).kind == GridRow::Root) figures[static_cast<size_t>(r)] = below[static_cast<size_t>(r)];
  const int total = layout.total();
  // The total row is income root minus expense root, e.g. 1200 − 900 = 300; expense counts as zero
  // when its root is not between 1 and total − 1.
  if (total > 0 && total < n) {
    const Figure income = figures[static_cast<size_t>(layout.incomeRoot())].value_or(Figure());
    const int er = layout.expenseRoot();
    const Figure expense = er > 0 && er < total ? figures[static_cast<size_t>(er)].value_or(Figure()) : Figure();
    figures[static_cast<size_t>(total)] = income - expense;
  }
}

bool MoreThan(const std::optional<Figure>& a, const std::optional<Figure>& b) { return InCents(a) > InCents(b); }
bool LessThan(const std::optional<Figure>& a, const std::optional<Figure>& b) { return InCents(a) < InCents(b); }

bool MonthlyFigures::red(const CategoryRows& layout, int row) const {
  // Rows outside either vector are never red.
  if (row < 0 || row >= static_cast<int>(actual.size()) || row >= static_cast<int>(budget.size())) return false;
  const auto r = static_cast<size_t>(row);
  // The total row is red when the result falls below plan, an expense row when spending exceeds
  // plan, and any other row never.
  if (row == layout.total()) return LessThan(actual[r], budget[r]);
  if (layout.isExpense(row)) return MoreThan(actual[r], budget[r]);
  return false;
}

MonthlyFigures ComputeMonthly(const CategoryRows& layout, const std::vector<IdAmount>& actual,
                              const std::vector<IdAmount>& budget) {
  MonthlyFigures m;
  m.actual = Place(layout, actual);
  // Actual groups add their own amount to their categories', while budget groups count only their
  // categories.
  RollUp(layout, m.actual, GroupSum::OwnAndCategories);
  m.budget = Place(layout, budget);
  RollUp(layout, m.budget, GroupSum::Categories);
  return m;
}

AnnualFigures::AnnualFigures(const CategoryRows& layout) : layout_(layout) {
  const auto n = static_cast<size_t>(layout.numRows());
  // Every vector starts with one empty cell per layout row, so each row index below numRows() has
  // a cell even before the set methods run.
  for (auto& f : months_) f.assign(n, std::nullopt);
  for (auto& f : monthBudget_) f.assign(n, std::nullopt);
  budgetTotal_.assign(n, std::nullopt);
  actualTotal_.assign(n, std::nullopt);
}

void AnnualFigures::setActuals(const std::vector<MonthAmount>& amounts) {
  const std::array<std::vector<IdAmount>, 12> perMonth = ByMonth(amounts);
  for (size_t m = 0; m < 12; ++m) {
    months_[m] = Place(layout_, perMonth[m]);
    RollUp(layout_, months_[m], GroupSum::OwnAndCategories);
  }
  lastMonth_ = 0;
  // Scans from December down for the last month whose income or expense root exceeds one cent in
  // absolute value; lastMonth_ stays 0 when no month does.
  for (int m = 12; m >= 1 && lastMonth_ == 0; --m) {
    const Figures& f = month(m);
    for (int r : {layout_.incomeRoot(), layout_.expenseRoot()}) {
      if (r > 0 && r < static_cast<int>(f.size()) && InCents(f[static_cast<size_t>(r)]).abs() > Cents(1))
        lastMonth_ = m;
    }
  }
  // Yearly actual totals cover rows 1 to total and sum all twelve months, empty cells counting as
  // zero; rows after total keep no value.
  for (int r = 1; r <= layout_.total() && r < layout_.numRows(); ++r) {
    Figure sum;
    for (const Figures& f : months_) sum += f[static_cast<size_t>(r)].value_or(Figure());
    actualTotal_[static_cast<size_t>(r)] = sum;
  }
}

void AnnualFigures::setBudgetTotals(const std::vector<IdAmount>& amounts) {
  budgetTotal_ = Place(layout_, amounts);
  // Yearly budget groups keep only their own placed amount.
  RollUp(layout_, budgetTotal_, GroupSum::Own);
}

void AnnualFigures::setMonthBudgets(const std::vector<MonthAmount>& amounts) {
  const std::array<std::vector<IdAmount>, 12> perMonth = ByMonth(amounts);
  // Each month's plan as the monthly report shows it, so that both reports
  // mark the same month red.
  for (size_t m = 0; m < 12; ++m) {
    monthBudget_[m] = Place(layout_, perMonth[m]);
    RollUp(layout_, monthBudget_[m], GroupSum::Categories);
  }
}

bool AnnualFigures::redMonth(int row, int month) const {
  if (month < 1 || month > 12 || row < 1 || row >= layout_.numRows()) return false;
  const auto r = static_cast<size_t>(row);
  // Within one month the total row is red whenever it is negative, regardless of budget, while an
  // expense row is red when it exceeds that month's plan.
  if (row == layout_.total()) return LessThan(this->month(month)[r], Figure());
  if (layout_.isExpense(row)) return MoreThan(this->month(month)[r], monthBudget(month)[r]);
  return false;
}

bool AnnualFigures::redTotal(int row) const {
  if (row < 1 || row >= layout_.numRows()) return false;
  const auto r = static_cast<size_t>(row);
  // Same rule as MonthlyFigures::red, applied to the yearly totals.
  if (row == layout_.total()) return LessThan(actualTotal_[r], budgetTotal_[r]);
  if (layout_.isExpense(row)) return MoreThan(actualTotal_[r], budgetTotal_[r]);
  return false;
}

}  // namespace sentor
