// The report figures without windows or database: rows as the category tree
// lays them out, roll-ups, the last month with figures and the red rules.
#include "core/CategoryTree.h"
#include "reports/ReportFigures.h"

#include <gtest/gtest.h>

using namespace sentor;

namespace {

// The rows of a small tree:
//  1 Sissetulekud           5 Väljaminekud
//  2   Palk (10)            6   Auto (30)     no categories
//  3     Põhipalk (11)      7   Kodu (20)
//  4     Preemia (12)       8     Elekter (21)
//                           9     Vesi (22)
//                          10 Kokku
// The reserved row 0 is in the table but has no row.
const std::vector<CategoryRow> kRows = {{10, 10, "Palk", 1},     {11, 10, "Põhipalk", 1}, {12, 10, "Preemia", 1},
                                        {0, 0, "0", 0},          {30, 30, "Auto", -1},    {20, 20, "Kodu", -1},
                                        {21, 20, "Elekter", -1}, {22, 20, "Vesi", -1}};
// Amounts written as they are read: 12.5_eur is exactly 12,5000.
Figure operator""_eur(const char* text) { return *Figure::parse(QString::fromLatin1(text), ExtraDecimals::Refuse); }

constexpr int kIncome = 1, kPalk = 2, kPohipalk = 3, kPreemia = 4, kExpense = 5, kAuto = 6, kKodu = 7, kElekter = 8,
              kVesi = 9, kTotal = 10;

class ReportFigures : public ::testing::Test {
 protected:
  CategoryRows layout = CategoryRows::fromTree(CategoryTree::fromRows(kRows), "Kokku");
};

}  // namespace

TEST_F(ReportFigures, LayoutReadsKindsParentsAndIds) {
  ASSERT_EQ(layout.numRows(), kTotal + 1);
  EXPECT_EQ(layout.expenseRoot(), kExpense);
  EXPECT_EQ(layout.total(), kTotal);
  struct Row {
    int row;
    GridRow::Kind kind;
    int parent, id;
    bool summary, expense, entry;
  };
  const Row rows[] = {
      {kIncome, GridRow::Root, -1, -1, true, false, false},
      {kPalk, GridRow::Group, kIncome, 10, true, false, false},
      {kPreemia, GridRow::Category, kPalk, 12, false, false, true},
      {kExpense, GridRow::Root, -1, -1, true, true, false},
      {kAuto, GridRow::Group, kExpense, 30, false, true, true},
      {kVesi, GridRow::Category, kKodu, 22, false, true, true},
      {kTotal, GridRow::Total, -1, -1, true, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(layout.row(r.row).kind, r.kind);
    EXPECT_EQ(layout.row(r.row).parent, r.parent);
    EXPECT_EQ(layout.row(r.row).id, r.id);
    EXPECT_EQ(layout.isSummary(r.row), r.summary);
    EXPECT_EQ(layout.isExpense(r.row), r.expense);
    EXPECT_EQ(layout.isEntry(r.row), r.entry);
  }
  EXPECT_EQ(layout.findRow(22), kVesi);
  EXPECT_EQ(layout.findRow(0), -1);   // the reserved row is no row
  EXPECT_EQ(layout.findRow(99), -1);  // nor is a removed category
}

// A book whose names the tree once hid: a category named like its group,
// twins and an empty name. Each has its own row, so every amount is counted.
TEST(ReportFiguresNames, EveryCategoryCountsWhateverItsName) {
  const CategoryTree tree = CategoryTree::fromRows({{20, 20, "Auto", -1},
                                                    {21, 20, "Auto", -1},
                                                    {22, 20, "Kütus", -1},
                                                    {23, 20, "Kütus", -1},
                                                    {24, 20, "", -1},
                                                    {10, 10, "Palk", 1}});
  const CategoryRows l = CategoryRows::fromTree(tree, "Kokku");
  const MonthlyFigures m = ComputeMonthly(
      l, {{21, 1.0_eur}, {22, 10.0_eur}, {23, 100.0_eur}, {24, 1000.0_eur}, {20, 10000.0_eur}, {10, 20000.0_eur}}, {});
  for (int id : {21, 22, 23, 24}) EXPECT_NE(l.findRow(id), -1) << id;
  EXPECT_EQ(m.actual[static_cast<size_t>(l.findRow(20))], 11111.0_eur);
  EXPECT_EQ(m.actual[static_cast<size_t>(l.expenseRoot())], 11111.0_eur);
  EXPECT_EQ(m.actual[static_cast<size_t>(l.total())], 20000.0_eur - 11111.0_eur);
}

TEST_F(ReportFigures, MonthlyRollUp) {
  // 40.00 on a category and 10.00 booked on its group itself; the group's
  // own budget row is replaced by the sum of its categories.
  const MonthlyFigures m = ComputeMonthly(
      layout, {{21, 40.0_eur}, {20, 10.0_eur}, {11, 1500.0_eur}, {99, 1000.0_eur}},
      {{21, 30.0_eur}, {22, 25.5_eur}, {20, 999.0_eur}, {11, 1400.0_eur}, {30, 80.0_eur}, {99, 500.0_eur}});
  struct Expect {
    int row;
    std::optional<Figure> actual, budget;
  };
  const Expect rows[] = {
      {kKodu, 50.0_eur, 55.5_eur},
      {kElekter, 40.0_eur, 30.0_eur},
      {kVesi, std::nullopt, 25.5_eur},
      {kAuto, std::nullopt, 80.0_eur},
      {kExpense, 50.0_eur, 135.5_eur},
      {kPalk, 1500.0_eur, 1400.0_eur},
      {kPreemia, std::nullopt, std::nullopt},
      {kIncome, 1500.0_eur, 1400.0_eur},
      {kTotal, 1450.0_eur, 1264.5_eur},  // income - expense; the removed category 99 counts nowhere
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(m.actual[static_cast<size_t>(e.row)], e.actual);
    EXPECT_EQ(m.budget[static_cast<size_t>(e.row)], e.budget);
  }
}

// A group's budget sums its categories' four decimals before it is shown in
// cents: three thirds of 100 show 100,00, not 99,99.
TEST_F(ReportFigures, BudgetSumsKeepFourDecimalsUntilShown) {
  const MonthlyFigures m = ComputeMonthly(layout, {}, {{21, 33.3333_eur}, {22, 33.3333_eur}, {30, 33.3334_eur}});
  EXPECT_EQ(FigureText(m.budget[kElekter]), "33,33");
  EXPECT_EQ(FigureText(m.budget[kKodu]), "66,67");
  EXPECT_EQ(FigureText(m.budget[kExpense]), "100,00");
  EXPECT_EQ(FigureText(m.budget[kPreemia]), "");
  EXPECT_EQ(FigureText(m.budget[kTotal]), "-100,00");
}

TEST_F(ReportFigures, EmptyMonthGivesZeroSummaryRowsOnly) {
  const MonthlyFigures m = ComputeMonthly(layout, {}, {});
  for (int r = 1; r <= kTotal; ++r) {
    SCOPED_TRACE(r);
    const auto expected = layout.isSummary(r) ? std::optional<Figure>(0.0_eur) : std::nullopt;
    EXPECT_EQ(m.actual[static_cast<size_t>(r)], expected);
    EXPECT_EQ(m.budget[static_cast<size_t>(r)], expected);
    EXPECT_FALSE(m.red(layout, r));
  }
}

TEST_F(ReportFigures, MonthlyRedRules) {
  struct Case {
    const char* what;
    std::vector<IdAmount> actual, budget;
    int row;
    bool red;
  };
  const Case cases[] = {
      {"over by a cent", {{21, 100.01_eur}}, {{21, 100.0_eur}}, kElekter, true},
      {"exactly the budget", {{21, 100.0_eur}}, {{21, 100.0_eur}}, kElekter, false},
      {"a budget of four decimals met in cents", {{21, 33.33_eur}}, {{21, 33.3333_eur}}, kElekter, false},
      {"a budget of four decimals passed by a cent", {{21, 33.34_eur}}, {{21, 33.3333_eur}}, kElekter, true},
      {"spent without a budget", {{30, 5.0_eur}}, {}, kAuto, true},
      {"the group over its categories' budget", {{21, 60.0_eur}}, {{21, 50.0_eur}, {22, 5.0_eur}}, kKodu, true},
      {"the expense root", {{21, 60.0_eur}}, {{21, 50.0_eur}}, kExpense, true},
      {"income over its budget is never red", {{11, 2000.0_eur}}, {{11, 1000.0_eur}}, kPohipalk, false},
      {"income under its budget is never red", {{11, 10.0_eur}}, {{11, 1000.0_eur}}, kIncome, false},
      {"balance below the budgeted balance", {{11, 900.0_eur}}, {{11, 1000.0_eur}}, kTotal, true},
      {"balance above the budgeted balance", {{11, 1100.0_eur}}, {{11, 1000.0_eur}}, kTotal, false},
  };
  for (const Case& c : cases) {
    const MonthlyFigures m = ComputeMonthly(layout, c.actual, c.budget);
    EXPECT_EQ(m.red(layout, c.row), c.red) << c.what;
  }
}

TEST_F(ReportFigures, AnnualLastMonthAndTotals) {
  AnnualFigures a(layout);
  // Entries up to June; December holds only a cent, which is no figure.
  a.setActuals({{1, 11, 1500.0_eur},
                {1, 21, 40.0_eur},
                {3, 20, 10.0_eur},
                {6, 22, 12.5_eur},
                {12, 21, 0.01_eur},
                {12, 11, 0.01_eur}});
  EXPECT_EQ(a.lastMonth(), 6);
  EXPECT_EQ(a.month(3)[kKodu], 10.0_eur);
  EXPECT_EQ(a.month(6)[kExpense], 12.5_eur);
  EXPECT_EQ(a.month(1)[kTotal], 1460.0_eur);
  EXPECT_EQ(a.month(2)[kTotal], 0.0_eur);
  EXPECT_EQ(a.month(2)[kElekter], std::nullopt);
  EXPECT_EQ(*a.actualTotal()[kElekter], 40.01_eur);
  EXPECT_EQ(a.actualTotal()[kPreemia], 0.0_eur);  // every row gets its year total
  EXPECT_EQ(*a.actualTotal()[kTotal], 1500.01_eur - 62.51_eur);

  // The budget total keeps each row's own stored figure; roots sum their groups.
  a.setBudgetTotals(
      {{21, 240.0_eur}, {22, 60.0_eur}, {20, 300.0_eur}, {30, 100.0_eur}, {11, 9000.0_eur}, {10, 9000.0_eur}});
  EXPECT_EQ(a.budgetTotal()[kKodu], 300.0_eur);
  EXPECT_EQ(a.budgetTotal()[kExpense], 400.0_eur);
  EXPECT_EQ(a.budgetTotal()[kIncome], 9000.0_eur);
  EXPECT_EQ(a.budgetTotal()[kTotal], 8600.0_eur);
  EXPECT_EQ(a.budgetTotal()[kPreemia], std::nullopt);

  AnnualFigures empty(layout);
  empty.setActuals({{5, 21, 0.01_eur}});
  EXPECT_EQ(empty.lastMonth(), 0);
  empty.setBudgetTotals({});
  EXPECT_EQ(empty.budgetTotal()[kElekter], std::nullopt);
  EXPECT_EQ(empty.budgetTotal()[kKodu], 0.0_eur);
  EXPECT_EQ(empty.budgetTotal()[kTotal], 0.0_eur);
}

TEST_F(ReportFigures, AnnualRedRules) {
  AnnualFigures a(layout);
  a.setActuals({{1, 21, 100.01_eur},
                {2, 21, 100.0_eur},
                {3, 21, 50.0_eur},
                {1, 11, 50.0_eur},
                {2, 11, 500.0_eur},
                {2, 12, 900.0_eur}});
  a.setMonthBudgets({{1, 21, 100.0_eur}, {2, 21, 100.0_eur}, {1, 11, 10.0_eur}});
  a.setBudgetTotals({{21, 200.0_eur}, {20, 200.0_eur}, {11, 2000.0_eur}, {10, 2000.0_eur}});
  struct Case {
    const char* what;
    int row, month;
    bool red;
  };
  const Case months[] = {
      {"over its own month's budget by a cent", kElekter, 1, true},
      {"equal to the month's budget", kElekter, 2, false},
      {"a month without budget", kElekter, 3, true},
      {"an empty month", kElekter, 4, false},
      {"the group, over its categories' plan", kKodu, 1, true},
      {"income is never red", kPohipalk, 1, false},
      {"the balance below zero", kTotal, 1, true},
      {"the balance above zero", kTotal, 2, false},
      {"a month without anything", kTotal, 5, false},
  };
  for (const Case& c : months) EXPECT_EQ(a.redMonth(c.row, c.month), c.red) << c.what;
  // The year: expense rows over the budget total; the balance under the budgeted balance.
  EXPECT_TRUE(a.redTotal(kElekter));  // 250.01 against 200.00
  EXPECT_TRUE(a.redTotal(kTotal));    // 1450 - 250.01 against 2000 - 200
  EXPECT_FALSE(a.redTotal(kPohipalk));
}
