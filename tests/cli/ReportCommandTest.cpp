// sentor-cli report: the lists and reports printed from a real database,
// one tab-separated line per row; wrong arguments end with status 2.
#include <gtest/gtest.h>

#include "CliRun.h"

#include <QTemporaryDir>

#include "TestDb.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sentor {
namespace {

// The constructor builds a small family book. Account 1 has groupid 0, and account 2 belongs to
// group 1 ('Mari'). Expense type 21 'Toit' has master 20, so it sits under 'Kodu'; a type whose
// master is its own id is a top level. inout is 1 for income and -1 for expense.
class ReportCommand : public ::testing::Test {
 protected:
  ReportCommand() {
    db.exec("insert into accgroups (id, name) values (1, 'Mari')");
    db.exec("insert into accounts (id, name, atype, balance, groupid) values (1, 'Pangakonto', 1, 0, 0)");
    db.exec("insert into accounts (id, name, atype, balance, groupid) values (2, 'Mari kaart', 2, 0, 1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (10, 10, 'Palk', 1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (20, 20, 'Kodu', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (21, 20, 'Toit', -1)");
    entry(1, "2009-03-02", "Rimi", -1, 21, 150.2);
    entry(2, "2009-03-20", "Rimi", -1, 21, 7.5);
    // The tab in the payee name must come out as a space, so that the tab-separated output keeps
    // its columns.
    entry(1, "2009-03-05", "Selver\tKristiine", -1, 20, 12345.67);
    entry(1, "2009-04-01", "Prisma", -1, 21, 40);
    entry(1, "2009-03-10", "Tööandja", 1, 10, 1500);
    // March 2009 has a budget of 200 for Toit only; it appears again under Kodu and in the totals.
    db.exec("insert into budget (byear, mon, expense, amount) values (2009, 3, 21, 200)");
    db.disconnect();
  }
  ~ReportCommand() override { db.reconnect(); }

  // Each entry writes one movement with the signed income ttype*amount and one detail with the
  // unsigned amount. The detail id is the movement id plus 500. Example: the first call gives
  // movement 1 with income -150.20 and detail 501 with amount 150.20 on expense 21.
  void entry(int acc, const char* date, const char* name, int ttype, int expense, double amount) {
    ++id_;
    db.exec(QString("insert into movements (id, accid, mdate, benname, income, ttype, pair) "
                    "values (%1, %2, '%3', '%4', %5, %6, 0)")
                .arg(id_)
                .arg(acc)
                .arg(date, QString::fromUtf8(name))
                .arg(ttype * amount, 0, 'f', 2)
                .arg(ttype));
    db.exec(QString("insert into movement_details (expense, id, master_id, amount) values (%1, %2, %3, %4)")
                .arg(expense)
                .arg(id_ + 500)
                .arg(id_)
                .arg(amount, 0, 'f', 2));
  }

  // An empty dir means the fixture's book; the missing-database case passes a folder of its own.
  test::CliRun report(const QStringList& args, const QString& dir = QString()) {
    return test::RunCli(QStringList{"--dir", dir.isEmpty() ? db.dir() : dir, "report"} + args);
  }

  test::TestDb db;

 private:
  // Numbers the movements 1, 2, … in the order entry is called.
  int id_ = 0;
};

TEST_F(ReportCommand, PrintsWhatTheWindowsShow) {
  struct Case {
    const char* what;
    QStringList args;
    QStringList out;
  };
  // Payees are summed by name, so Rimi in March is 150.20 + 7.50 = 157.70. An end date of
  // 2009-04-01 includes Prisma on that day. --owner 1 keeps only account 2, and --owner 0 keeps
  // only account 1, whose groupid is 0. --owner works before or after the report name. The monthly
  // columns are budget then actual: Kodu is 12345.67 + 157.70 = 12503.37 and Kokku is 1500 -
  // 12503.37 = -11003.37.
  const Case cases[] = {
      {"payees of March", {"payees", "2009-03-01", "2009-03-31"}, {"Selver Kristiine\t12345.67", "Rimi\t157.70"}},
      {"dates as the program writes them",
       {"payees", "01.03.2009", "31.03.2009"},
       {"Selver Kristiine\t12345.67", "Rimi\t157.70"}},
      {"one owner", {"payees", "2009-03-01", "2009-04-01", "--owner", "1"}, {"Rimi\t7.50"}},
      {"the whole family",
       {"--owner", "0", "payees", "2009-03-01", "2009-04-01"},
       {"Selver Kristiine\t12345.67", "Rimi\t150.20", "Prisma\t40.00"}},
      {"payers", {"payers", "2009-03-01", "2009-03-31"}, {"Tööandja\t1500.00"}},
      {"nothing in the period", {"payers", "2009-04-01", "2009-04-30"}, {}},
      {"a month",
       {"monthly", "2009-03"},
       {"Sissetulekud\t0.00\t1500.00", "  Palk\t\t1500.00", "Väljaminekud\t200.00\t12503.37",
        "  Kodu\t200.00\t12503.37", "    Toit\t200.00\t157.70", "Kokku\t-200.00\t-11003.37"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::CliRun r = report(c.args);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines, c.out);
  }
  const test::CliRun annual = report({"annual", "2009", "--owner", "1"});
  EXPECT_EQ(annual.status, 0) << annual.err.toStdString();
  // The six lines are Sissetulekud, Palk, Väljaminekud, Kodu, Toit and Kokku, so index 4 is Toit.
  ASSERT_EQ(annual.lines.size(), 6);
  const QStringList toit = annual.lines[4].split('\t');
  // A Toit line has 15 fields: the name, then months 1 to 12 in fields 1 to 12, then the budget
  // and the total.
  ASSERT_EQ(toit.size(), 15);
  EXPECT_EQ(toit[0], "    Toit");
  EXPECT_EQ(toit[3], "7.50");     // March
  EXPECT_EQ(toit[4], "");         // April: nothing of Mari's
  EXPECT_EQ(toit[13], "200.00");  // the budget of the months with figures
  EXPECT_EQ(toit[14], "7.50");
}

TEST_F(ReportCommand, WrongArgumentsAndMissingDatabase) {
  struct Case {
    QStringList args;
    int status;
    const char* message;
  };
  // Status 2 is for what does not parse, including years 0, -2026 and 999. Status 1 is for what is
  // checked against the book: a reversed period and an owner number with no group.
  const Case cases[] = {
      {{"payees", "2009-02-30", "2009-03-31"}, 2, "Vigane kuupäev: 2009-02-30"},
      {{"payees", "2009-03-01"}, 2, "vale arv argumente"},
      {{"monthly", "2009-13"}, 2, "Vigane kuu: 2009-13"},
      {{"annual", "kaks"}, 2, "Vigane aasta: kaks"},
      {{"payees", "2009-03-01", "2009-03-31", "--owner", "Mari"}, 2, "Vigane omaniku number: Mari"},
      {{"budget", "2009"}, 2, "Tundmatu aruanne"},
      {{"payees", "2009-03-31", "2009-03-01"}, 1, "Periood on vigane.\n"},  // as export says it
      {{"payees", "-2026-01-01", "2009-03-31"}, 2, "Vigane kuupäev: -2026-01-01"},
      {{"payers", "2009-03-01", "31.12.20260"}, 2, "Vigane kuupäev: 31.12.20260"},
      {{"annual", "-2026"}, 2, "Vigane aasta: -2026"},
      {{"annual", "0"}, 2, "Vigane aasta: 0"},
      {{"monthly", "0999-03"}, 2, "Vigane kuu: 0999-03"},
      {{"payees", "2009-03-01", "2009-03-31", "--owner", "999"}, 1, "Omanikku numbriga 999 ei ole.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const test::CliRun r = report(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    // No refusal prints anything on stdout.
    EXPECT_TRUE(r.lines.isEmpty());
  }
  QTemporaryDir empty;
  // A folder with no DATA makes the report fail with status 1; the report does not create a book
  // there.
  const test::CliRun r = report({"annual", "2009"}, empty.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.startsWith("Andmebaasi ei leitud")) << r.err.toStdString();
}

}  // namespace
}  // namespace sentor
