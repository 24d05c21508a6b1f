#include "reports/ReportSheet.h"

#include "common/Money.h"

namespace sentor {

namespace {

// The data module's statements (QExpenseTypes, CMonBudget, CYearBudget,
// CBudget), run on a connection of the caller's.
const char* const kTypesSql =
    "SELECT ID, MASTER, (select name from expensetypes e where e.id=ex.master) as mname, NAME, INOUT "
    "FROM EXPENSETYPES ex order by inout desc,3,id,name";
const char* const kMonthBudgetSql = "select expense,amount from budget where mon=:MON and byear=:year order by expense";
const char* const kYearBudgetSql =
    "select expense,sum(amount) as amount from budget where mon<:MON and byear=:year group by expense";
const char* const kBudgetSql = "select mon,expense,amount,byear from budget where byear=:year order by mon,expense";

struct Node {
  QString name;
  int id = 0;
  int level = 0;
  std::vector<Node> children;
};

std::vector<IdAmount> ReadIdAmounts(db::Query& q) {
  std::vector<IdAmount> out;
  for (const auto& r : q.fetchAll()) out.push_back({static_cast<int>(r[0].asInt()), r[1].asDouble()});
  return out;
}

QString Figure(const std::optional<double>& v) {
  if (!v) return QString();
  return Money::fromDouble(*v).value_or(Money()).toPlain();
}

QString Indented(const SheetRow& r) { return QString(2 * r.level, QLatin1Char(' ')) + r.name; }

}  // namespace

std::vector<SheetRow> ReadSheetRows(db::Connection& conn, db::Transaction& tra) {
  // The tree as the data module's FillExpenseTree builds it with filter 0.
  Node roots[2] = {{"Sissetulekud", 1, 0, {}}, {"Väljaminekud", -1, 0, {}}};
  db::Query q(conn, tra, kTypesSql);
  QString groupName, categoryName;
  Node* group = nullptr;
  const Node* groupParent = nullptr;
  bool first = true;
  for (q.open(); !q.eof(); q.next()) {
    Node* parent = q.field("INOUT").asInt() == -1 ? &roots[1] : &roots[0];
    const QString mname = q.field("MNAME").asString();
    const QString name = q.field("NAME").asString();
    if (first || mname != groupName || parent != groupParent) {
      first = false;
      groupParent = parent;
      groupName = mname;
      categoryName.clear();
      parent->children.push_back({mname, static_cast<int>(q.field("MASTER").asInt()), 1, {}});
      group = &parent->children.back();
    }
    if (name != categoryName && name != mname) {
      categoryName = name;
      group->children.push_back({name, static_cast<int>(q.field("ID").asInt()), 2, {}});
    }
  }
  q.close();

  // Rows in tree order, as FillExpenseGrid lays them out.
  std::vector<SheetRow> rows(1);
  for (const Node& root : roots) {
    const int rootRow = static_cast<int>(rows.size());
    rows.push_back({0, root.name, {ReportRow::Root, -1, static_cast<int>(root.children.size()), -1}});
    for (const Node& g : root.children) {
      const int groupRow = static_cast<int>(rows.size());
      rows.push_back({1, g.name, {ReportRow::Group, g.id, static_cast<int>(g.children.size()), rootRow}});
      for (const Node& c : g.children) rows.push_back({2, c.name, {ReportRow::Category, c.id, 0, groupRow}});
    }
  }
  rows.push_back({0, "Kokku", {ReportRow::Total, -1, 1, -1}});
  return rows;
}

ReportLayout SheetLayout(const std::vector<SheetRow>& rows) {
  std::vector<ReportRow> layout;
  int expenseRoot = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    layout.push_back(rows[i].row);
    if (i > 1 && rows[i].row.kind == ReportRow::Root) expenseRoot = static_cast<int>(i);
  }
  return ReportLayout::FromRows(layout, expenseRoot, static_cast<int>(rows.size()) - 1);
}

Sheet MonthlySheet(db::Connection& conn, db::Transaction& tra, int year, int month, const OwnerRange& owners) {
  const std::vector<SheetRow> rows = ReadSheetRows(conn, tra);
  const ReportLayout layout = SheetLayout(rows);
  db::Query movements(conn, tra, kMovementsRepSql);
  std::vector<IdAmount> actual;
  for (const MonthAmount& a : ReadMovements(movements, MonthStart(year, month), MonthEnd(year, month), owners))
    actual.push_back({a.id, a.amount});
  db::Query budget(conn, tra, kMonthBudgetSql);
  budget.setParam("MON", month);
  budget.setParam("YEAR", year);
  const MonthlyFigures f = ComputeMonthly(layout, actual, ReadIdAmounts(budget));

  Sheet sheet;
  sheet.columns = QStringList{"Eelarve", MonthTitle(year, month)};
  for (size_t r = 1; r < rows.size(); ++r) sheet.rows.push_back({Indented(rows[r]), Figure(f.budget[r]), Figure(f.actual[r])});
  return sheet;
}

Sheet AnnualSheet(db::Connection& conn, db::Transaction& tra, int year, const OwnerRange& owners) {
  const std::vector<SheetRow> rows = ReadSheetRows(conn, tra);
  AnnualFigures f(SheetLayout(rows));
  db::Query movements(conn, tra, kMovementsRepSql);
  f.SetActuals(ReadMovements(movements, QDate(year, 1, 1), QDate(year, 12, 31), owners));
  db::Query yearBudget(conn, tra, kYearBudgetSql);
  yearBudget.setParam("MON", f.LastMonth() + 1);
  yearBudget.setParam("YEAR", year);
  f.SetBudgetTotals(ReadIdAmounts(yearBudget));
  db::Query budget(conn, tra, kBudgetSql);
  budget.setParam("YEAR", year);
  std::vector<MonthAmount> months;
  for (const auto& r : budget.fetchAll())
    months.push_back({static_cast<int>(r[0].asInt()), static_cast<int>(r[1].asInt()), r[2].asDouble()});
  f.SetMonthBudgets(months);

  Sheet sheet;
  for (int m = 1; m <= 12; ++m) sheet.columns << MonthName(m);
  sheet.columns << "Eelarve kokku" << "Tulemused kokku";
  for (size_t r = 1; r < rows.size(); ++r) {
    QStringList line{Indented(rows[r])};
    for (int m = 1; m <= 12; ++m) line << Figure(f.Month(m)[r]);
    line << Figure(f.BudgetTotal()[r]) << Figure(f.ActualTotal()[r]);
    sheet.rows.push_back(line);
  }
  return sheet;
}

}  // namespace sentor
