/*
 * Produces the monthly and annual reports as text without a window. Each reads the category tree,
 * lays out rows with CategoryRows and a "Kokku" total, queries actuals and budget, computes the
 * figures through ComputeMonthly or AnnualFigures, and formats one line per row. Row 0 of the
 * layout is the heading, so the loops start at row 1 and the names, which lack that row, are taken
 * at r - 1.
 */
#include "reports/ReportSheet.h"

#include "common/Money.h"
#include "core/CategoryTree.h"

namespace sentor {

namespace {

// Rounded from the four budget decimals to cents before formatting; an empty figure gives an empty
// cell.
QString PlainFigure(const std::optional<Figure>& v) { return v ? RoundToMoney(*v).toPlain() : QString(); }

// The row names as the report grids show them: the category tree's nodes
// indented by their level, then "Kokku".
QStringList RowNames(const CategoryTree& tree) {
  QStringList names;
  // Two blanks per level: a node on level 2 gets four in front.
  for (const CategoryNode& n : tree.nodes()) names << QString(qsizetype{2} * n.level, QLatin1Char(' ')) + n.label;
  names << "Kokku";
  return names;
}

CategoryTree ReadTree(db::Connection& conn, db::Transaction& tra) {
  db::Query q(conn, tra, CategoryTree::kSql);
  // The query is opened before reading and closed after it, as ReadMonthAmounts does.
  q.open();
  const CategoryTree tree = CategoryTree::read(q);
  q.close();
  return tree;
}

}  // namespace

Sheet MonthlySheet(db::Connection& conn, db::Transaction& tra, int year, int month, const OwnerRange& owners) {
  const CategoryTree tree = ReadTree(conn, tra);
  const CategoryRows layout = CategoryRows::fromTree(tree, "Kokku");
  const QStringList names = RowNames(tree);
  db::Query movements(conn, tra, kMovementsRepSql);
  std::vector<IdAmount> actual;
  // Within one month the month field carries nothing new, so only id and amount are kept.
  for (const MonthAmount& a : ReadMovements(movements, MonthStart(year, month), MonthEnd(year, month), owners))
    actual.push_back({a.id, a.amount});
  db::Query budget(conn, tra, kMonthBudgetSql);
  budget.setParam("MON", month);
  budget.setParam("YEAR", year);
  const MonthlyFigures f = ComputeMonthly(layout, actual, ReadIdAmounts(budget));

  Sheet sheet;
  sheet.columns = QStringList{"Eelarve", MonthTitle(year, month)};
  for (int r = 1; r < layout.numRows(); ++r) {
    const auto i = static_cast<size_t>(r);
    // value() gives an empty name where the names list is shorter than the layout.
    sheet.rows.push_back({names.value(r - 1), PlainFigure(f.budget[i]), PlainFigure(f.actual[i])});
  }
  return sheet;
}

Sheet AnnualSheet(db::Connection& conn, db::Transaction& tra, int year, const OwnerRange& owners) {
  const CategoryTree tree = ReadTree(conn, tra);
  const CategoryRows layout = CategoryRows::fromTree(tree, "Kokku");
  const QStringList names = RowNames(tree);
  AnnualFigures f(layout);
  db::Query movements(conn, tra, kMovementsRepSql);
  f.setActuals(ReadMovements(movements, QDate(year, 1, 1), QDate(year, 12, 31), owners));
  db::Query yearBudget(conn, tra, kYearBudgetSql);
  // kYearBudgetSql sums months below :MON, so lastMonth() + 1 totals months 1 to lastMonth(): data
  // up to June gives 7 and months 1 to 6; with no data at all it gives 1 and nothing is summed.
  yearBudget.setParam("MON", f.lastMonth() + 1);
  yearBudget.setParam("YEAR", year);
  f.setBudgetTotals(ReadIdAmounts(yearBudget));
  db::Query budget(conn, tra, kBudgetSql);
  budget.setParam("YEAR", year);
  // The whole year's budget as well, so each month can be set against its own plan.
  f.setMonthBudgets(ReadMonthAmounts(budget));

  Sheet sheet;
  // Fourteen figure columns: the twelve months, then the budget and actual totals.
  for (int m = 1; m <= 12; ++m) sheet.columns << MonthName(m);
  sheet.columns << "Eelarve kokku"
                << "Tulemused kokku";
  for (int r = 1; r < layout.numRows(); ++r) {
    const auto i = static_cast<size_t>(r);
    QStringList line{names.value(r - 1)};
    for (int m = 1; m <= 12; ++m) line << PlainFigure(f.month(m)[i]);
    line << PlainFigure(f.budgetTotal()[i]) << PlainFigure(f.actualTotal()[i]);
    sheet.rows.push_back(line);
  }
  return sheet;
}

}  // namespace sentor
