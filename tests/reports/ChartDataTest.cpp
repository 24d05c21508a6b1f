// What the charts compute from the month's spending: whole-unit bars, shares
// in tenths of a per cent, the 17 largest, and the labels.
#include "reports/ChartData.h"
#include "reports/PieMarks.h"

#include <gtest/gtest.h>

using namespace sentor;

namespace {

// The Spending braces take the id, the category name, the group name and the amount in cents. The
// id matters only where a budget is looked up by it.
Spending Row(const char* master, const char* name, qint64 cents, int id = 0) {
  return Spending{id, QString::fromUtf8(name), QString::fromUtf8(master), Cents(cents)};
}

// Keeps only the tenths, so each case compares against a plain list of ints in slice order.
std::vector<int> Tenths(const std::vector<PieShare>& shares) {
  std::vector<int> out;
  for (const PieShare& s : shares) out.push_back(s.tenths);
  return out;
}

}  // namespace

TEST(ChartRounding, HalvesGoAwayFromZero) {
  struct Case {
    qint64 cents;
    qint64 whole;
  };
  // 14960 cents is 149.60 and rounds to 150. 14950 is exactly a half and also goes up, while 14949
  // goes down. -50 gives -1, so a negative half rounds away from zero, not towards plus infinity.
  for (const Case c : {Case{14960, 150}, Case{14950, 150}, Case{14949, 149}, Case{20040, 200}, Case{50, 1}, Case{49, 0},
                       Case{-50, -1}, Case{-14950, -150}, Case{0, 0}})
    EXPECT_EQ(WholeUnits(Cents(c.cents)), c.whole) << c.cents;
  // The budget keeps four decimals: only a true half rounds up.
  EXPECT_EQ(WholeUnits(BudgetMoney::fromUnits(1495000)), 150);
  // At four decimals 149.4999 must give 149. Rounding to cents first would make it 149.50 and then
  // 150.
  EXPECT_EQ(WholeUnits(BudgetMoney::fromUnits(1494999)), 149);
  EXPECT_EQ(WholeUnits(BudgetMoney::fromUnits(-5000)), -1);
}

TEST(ChartBars, SeventeenLargestWithTheirOwnBudget) {
  std::vector<Spending> rows;
  // Amounts fall by one unit per row from 1000.00. The two rows overwritten below are far smaller,
  // yet they stay at the front, and the last bar is the 17th row. So the bars keep the order the
  // rows come in and stop after seventeen.
  for (int i = 0; i < 25; ++i)
    rows.push_back(Row("Kodu", QString("K%1").arg(i).toUtf8().constData(), 100000 - i * 100, i));
  rows[0] = Row("Kodu", "Toit", 14960, 100);
  rows[1] = Row("Kodu", "Kodu", 5000, 101);  // booked on the group itself
  std::vector<int> asked;
  // 2004000 units at four decimals is 200.40, drawn as 200. Every other id has no budget and draws
  // 0.
  const std::vector<BudgetBar> bars = BudgetBars(rows, [&](int id) -> std::optional<BudgetMoney> {
    asked.push_back(id);
    if (id == 100) return BudgetMoney::fromUnits(2004000);
    return std::nullopt;
  });
  ASSERT_EQ(bars.size(), 17u);
  EXPECT_EQ(asked.size(), 17u);  // the rest are not even read
  EXPECT_EQ(bars[0].label, "Kodu Toit");
  EXPECT_EQ(bars[0].actual, 150);
  EXPECT_EQ(bars[0].budget, 200);
  EXPECT_EQ(bars[1].label, "Kodu");
  EXPECT_EQ(bars[1].budget, 0);
  EXPECT_EQ(bars[16].label, "Kodu K16");
}

TEST(ChartLabels, WordsOnLinesOfTheirOwn) {
  struct Case {
    const char* label;
    const char* lines;
  };
  // Each run of blanks becomes one line break, and blanks at either end are dropped, as ' Auto
  // Kütus ' shows.
  for (const Case c : {Case{"Kodu Toit", "Kodu\nToit"}, Case{"Vaba aeg Reisid", "Vaba\naeg\nReisid"},
                       Case{"Kodu", "Kodu"}, Case{" Auto  Kütus ", "Auto\nKütus"}})
    EXPECT_EQ(BreakAtBlanks(QString::fromUtf8(c.label)), QString::fromUtf8(c.lines)) << c.label;
  EXPECT_EQ(PieLabel(Row("Kodu", "Toit", 1), false), "Kodu, Toit");
  EXPECT_EQ(PieLabel(Row("Kodu", "Kodu", 1), false), "Kodu");
  // With the second argument true and an empty category, only the group name is shown.
  EXPECT_EQ(PieLabel(Row("Kodu", "", 1), true), "Kodu");
}

TEST(ChartShares, TenthsOfAPerCentOfWhatIsDrawn) {
  struct Case {
    const char* what;
    std::vector<qint64> cents;
    std::vector<int> tenths;
  };
  std::vector<qint64> many(20, 100);
  many[0] = 300;
  std::vector<int> manyShares(17, 53);  // shares of 19.00: 300 + 16 * 100 cents
  // 300 of 1900 is 15.79 % and 100 of 1900 is 5.26 %. The three rows past the seventeenth are left
  // out of the total.
  manyShares[0] = 158;
  // 1999 of 2000 is 99.95 % and 1 of 2000 is 0.05 %, and both halves round up, so the tenths add
  // to 1001: each share is rounded on its own, not forced to 1000. In the refund cases a net total
  // of -200 or 0 gives no slices. With 300, 100 and -100, the negative row is dropped and the
  // other two share 400 as 750 and 250.
  const Case cases[] = {
      {"50/30/20", {5000, 3000, 2000}, {500, 300, 200}},
      {"2/1", {200, 100}, {667, 333}},
      {"a share of exactly x.x5 rounds up", {1999, 1}, {1000, 1}},
      {"one category", {4242}, {1000}},
      {"nothing spent", {}, {}},
      {"spending of zero", {0}, {}},
      {"refunds above the spending", {100, -300}, {}},
      {"refunds as large as the spending", {300, -300}, {}},
      {"a refunded category has no slice", {300, 100, -100}, {750, 250}},
      {"only the 17 largest count", many, manyShares},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Spending> rows;
    for (qint64 v : c.cents) rows.push_back(Row("Kodu", "Toit", v));
    EXPECT_EQ(Tenths(PieShares(rows, false)), c.tenths);
  }
  // Tenths are written with one decimal and a comma, keeping the 0 in front: 5 gives 0,5.
  EXPECT_EQ(PercentText(667), "66,7");
  EXPECT_EQ(PercentText(1000), "100,0");
  EXPECT_EQ(PercentText(5), "0,5");
}

TEST(PieMarkHeights, PushedApartAsLittleAsRoomAllows) {
  struct Case {
    const char* what;
    std::vector<double> wanted;
    std::vector<double> placed;
  };
  // Marks that are too close are pushed downwards by just the gap. At the bottom of the range they
  // are pushed upwards instead, and marks above the top are moved down to start at 0.
  const Case cases[] = {
      {"apart already", {10, 40, 70}, {10, 40, 70}},
      {"two on one height", {50, 50}, {50, 60}},
      {"a crowd pushed down", {20, 22, 24}, {20, 30, 40}},
      {"a crowd at the bottom pushed up", {96, 98, 99}, {80, 90, 100}},
      {"above the top", {-5, 3}, {0, 10}},
      {"no room: evenly over the height", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> y = SpreadApart(c.wanted, 10, 0, 100);
    // Twelve marks 10 apart need 110 of a height of 100, while eleven fit exactly from 0 to 100.
    // So only a longer list is checked by its two ends alone.
    if (c.wanted.size() > 11) {
      ASSERT_EQ(y.size(), c.wanted.size());
      EXPECT_DOUBLE_EQ(y.front(), 0);
      EXPECT_DOUBLE_EQ(y.back(), 100);
      continue;
    }
    ASSERT_EQ(y.size(), c.placed.size());
    for (size_t i = 0; i < y.size(); ++i) EXPECT_DOUBLE_EQ(y[i], c.placed[i]) << i;
  }
}
