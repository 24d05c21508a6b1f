// The demo book seen through the reports: budgets as the budget window
// writes them and near what the family spends and earns, and no account
// below zero that a family could not overdraw.
#include "TestDb.h"
#include "common/Money.h"
#include "core/DemoBook.h"
#include "reports/ReportSheet.h"

#include <gtest/gtest.h>

#include <map>

using namespace sentor;

namespace {

// Level of a sheet row: two blanks in front per level.
int levelOf(const QString& name) {
  int blanks = 0;
  while (blanks < name.size() && name[blanks] == ' ') ++blanks;
  return blanks / 2;
}

Money figure(const QString& text) { return Money::parse(text).value_or(Money()); }

}  // namespace

TEST(DemoBook, BudgetsFitTheFamilyAndItsAccountsStayAboveZero) {
  for (quint32 seed : {2008u, 5u}) {
    SCOPED_TRACE(seed);
    test::TestDb db;
    DemoOptions o;
    o.years = 2;
    o.lastDay = QDate(2009, 12, 31);
    o.seed = seed;
    FillDemoBook(db.conn(), o);

    // A group with categories holds the sum of its categories, every month.
    const QString isGroup =
        "g.id=g.master and exists "
        "(select 1 from expensetypes c where c.master=g.id and c.id<>g.id)";
    const QString groupRows = "budget b join expensetypes g on g.id=b.expense";
    const qint64 groupCount = db.count("expensetypes g", isGroup);
    ASSERT_GT(groupCount, 0);
    EXPECT_EQ(db.count(groupRows, isGroup), groupCount * 12 * 2);
    EXPECT_EQ(db.count(groupRows, isGroup + " and abs(b.amount - (select coalesce(sum(x.amount), 0) from budget x "
                                            "join expensetypes c on c.id=x.expense where c.master=g.id and "
                                            "c.id<>g.id and x.byear=b.byear and x.mon=b.mon)) > 0.001"),
              0);

    for (int year : {2008, 2009}) {
      SCOPED_TRACE(year);
      const Sheet s = AnnualSheet(db.conn(), db.tra(), year, OwnerRange{});
      const int budgetCol = 13, actualCol = 14;  // after the name and twelve months
      // Each root's budget is the sum of the rows that take entries in its branch.
      std::map<QString, Money> rootBudget, entryBudget, rootActual;
      QString root;
      for (size_t r = 0; r < s.rows.size(); ++r) {
        const QStringList& row = s.rows[r];
        const int level = levelOf(row[0]);
        if (level == 0) {
          root = row[0];
          rootBudget[root] = figure(row[budgetCol]);
          rootActual[root] = figure(row[actualCol]);
          continue;
        }
        const bool hasCategories = level == 1 && r + 1 < s.rows.size() && levelOf(s.rows[r + 1][0]) == 2;
        if (!hasCategories) entryBudget[root] += figure(row[budgetCol]);
      }
      for (const char* name : {"Sissetulekud", "Väljaminekud"}) {
        const QString n = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        ASSERT_TRUE(rootBudget.count(n));
        EXPECT_EQ(rootBudget[n], entryBudget[n]);
        // A whole year: the plan within a fifth of what happened.
        const qint64 budget = rootBudget[n].units(), actual = rootActual[n].units();
        EXPECT_GT(budget, 0);
        EXPECT_LE(std::llabs(actual - budget) * 5, budget) << actual << " against " << budget;
      }
    }

    // Day by day, only the credit card may be below zero.
    db::Query q(db.conn(), db.tra(),
                "select a.id, a.balance, m.mdate, sum(m.income) from accounts a join movements m on m.accid=a.id "
                "where a.atype<>3 group by a.id, a.balance, m.mdate order by a.id, m.mdate");
    std::map<qint64, Money> balance;
    QStringList below;
    for (const auto& row : q.fetchAll()) {
      const qint64 id = row[0].asInt();
      if (!balance.count(id)) balance[id] = row[1].asMoney();
      balance[id] += row[3].asMoney();
      if (balance[id] < Money()) below << QString("%1 %2 %3").arg(id).arg(row[2].asString(), balance[id].toPlain());
    }
    EXPECT_EQ(balance.size(), 4u);
    EXPECT_EQ(below, QStringList());
  }
}
