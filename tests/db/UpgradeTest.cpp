/*
 * Tests the numbered upgrade scripts and UpgradeDatabase, which runs them one after another from
 * the version the VERSION table holds and returns the numbers of the scripts it ran. Each test
 * opens a TestDb at some version, writes rows in the shape that version had, runs the upgrade and
 * then checks the data and the server's rdb$ system tables. A script moves the version itself with
 * its own "update version" statement, so the tests that pass their own script map end each script
 * with one. The Schema fixture starts at the current version and checks the rules its triggers and
 * procedures keep.
 */
#include "TestDb.h"
#include "db/ScriptRunner.h"
#include "db/Upgrade.h"

#include <gtest/gtest.h>
#include <set>

using namespace sentor;
using namespace sentor::db;

namespace {

// The scripts from a version to the last one, as UpgradeDatabase reports them.
std::vector<int> scriptsFrom(int version) {
  // Lists version up to CurrentVersion()-1; with 16 as the current version, scriptsFrom(7) gives 7
  // to 15, nine numbers.
  std::vector<int> out;
  for (int n = version; n < CurrentVersion(); ++n) out.push_back(n);
  return out;
}

// Keeps only the shipped scripts numbered below version, so running with scriptsBelow(7) uses
// scripts 1 to 6 and stops at version 7.
std::map<int, UpgradeScript> scriptsBelow(int version) {
  std::map<int, UpgradeScript> m;
  for (const auto& [n, s] : UpgradeScripts())
    if (n < version) m[n] = s;
  return m;
}

}  // namespace

// Pins the shipped set: exactly scripts 1 to 15, and which of them go on past a failing statement.
TEST(Upgrade, ScriptsAsShipped) {
  const auto& s = UpgradeScripts();
  ASSERT_EQ(s.size(), 15u);
  for (int n = 1; n <= 15; ++n) {
    ASSERT_TRUE(s.count(n)) << n;
    // Only scripts 2, 4, 8 and 9 have skipErrors set; every other one stops at its first error.
    EXPECT_EQ(s.at(n).skipErrors, n == 2 || n == 4 || n == 8 || n == 9) << n;
  }
  // The copy of a budget keeps its cents: the amount variable has the column's type.
  EXPECT_TRUE(s.at(7).text.contains("declare variable AMOUNT Numeric(15,4);"));
}

TEST(Upgrade, Version1ReachesCurrentVersionInOneStart) {
  // The database TestDb(false) builds reads as version 1, so every shipped script has work to do.
  test::TestDb db(false);
  EXPECT_EQ(ReadVersion(db.conn(), db.tra()), 1);
  db.exec("insert into accounts (id, name, atype, number) values (1, 'Palgakonto', 1, '221012345678')");
  db.exec("insert into accounts (id, name, atype, number) values (2, 'Rahakott', 4, '')");

  // One call runs the whole chain in order, 1 to 15, and returns those numbers.
  const auto ran = UpgradeDatabase(db.conn(), db.tra());
  EXPECT_EQ(ran, scriptsFrom(1));
  EXPECT_EQ(ReadVersion(db.conn(), db.tra()), CurrentVersion());
  EXPECT_EQ(CurrentVersion(), 16);
  // CurrentVersion of a map is one past its scripts: scripts 1 and 2 give 3, and an empty map
  // gives 1.
  EXPECT_EQ(CurrentVersion({{1, {}}, {2, {}}}), 3);
  EXPECT_EQ(CurrentVersion({}), 1);
  // The version table ends with two rows, both at the current number and with no password.
  EXPECT_EQ(db.count("version"), 2);
  EXPECT_EQ(db.count("version", QString("num=%1 and (passw is null or passw='')").arg(CurrentVersion())), 2);
  EXPECT_EQ(db.count("accgroups"), 1);
  EXPECT_EQ(db.value("select name from accgroups where id=0").asString(), "Kogu pere");
  // Accounts written at version 1 get group 0 and a balance of 0 from the upgrade.
  EXPECT_EQ(db.count("accounts", "groupid=0 and balance=0"), 2);
  EXPECT_EQ(db.count("expensetypes", "id=0 and name='0' and inout=0 and master=0"), 1);
  // Objects the later scripts add are all there.
  EXPECT_EQ(db.count("rdb$relations", "rdb$relation_name='IMPORTCOMPANIES'"), 1);
  EXPECT_EQ(db.count("rdb$procedures", "rdb$procedure_name in ('COPY_BUDGET','ADD_IMPCORRESP','ADD_CORRESP')"), 3);
  EXPECT_EQ(db.count("rdb$relation_fields", "rdb$relation_name='MOVEMENTS' and rdb$field_name='BREF'"), 1);
  EXPECT_EQ(db.count("rdb$relation_constraints", "rdb$constraint_name='IMPCOMP_FK'"), 1);

  // A second start runs nothing.
  EXPECT_TRUE(UpgradeDatabase(db.conn(), db.tra()).empty());
}

// Old books hold budget rows, entries and split lines; every one of them must
// come through the whole chain of scripts, and the budget must end up with
// its month, year and key.
TEST(Upgrade, BooksWithDataReachTheCurrentVersionWithEveryRowKept) {
  // The same data is upgraded from version 1 and from version 2, each in a fresh database.
  for (const int from : {1, 2}) {
    SCOPED_TRACE(from);
    test::TestDb db(test::AtVersion{from});
    ASSERT_EQ(ReadVersion(db.conn(), db.tra()), from);
    db.exec("insert into accounts (id, name, atype) values (1, 'Palgakonto', 1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (10, 10, 'Kodu', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (11, 10, 'Elekter', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (12, 10, 'Vesi', -1)");
    db.exec("insert into budget (expense, amount) values (11, 45.5)");
    db.exec("insert into budget (expense, amount) values (12, 12.3456)");
    db.exec(
        "insert into movements (id, accid, mdate, benname, income, ttype) values (100, 1, '2007-03-05', 'Eesti "
        "Energia', -60, -1)");
    db.exec("insert into movement_details (expense, id, master_id, amount) values (11, 101, 100, 40)");
    db.exec("insert into movement_details (expense, id, master_id, amount) values (12, 102, 100, 20)");

    UpgradeDatabase(db.conn(), db.tra());
    // The highest script number plus one is 15 + 1 = 16, the value CurrentVersion() gives.
    EXPECT_EQ(ReadVersion(db.conn(), db.tra()), UpgradeScripts().rbegin()->first + 1);
    EXPECT_EQ(db.count("movements", "id=100 and income=-60"), 1);
    EXPECT_EQ(db.count("movement_details", "master_id=100"), 2);
    EXPECT_EQ(db.count("v_movements"), 2);
    // The register's kept count and balance start from the entries there are.
    EXPECT_EQ(db.value("select sum(entries) from account_totals where accid=1").asInt(), 1);
    EXPECT_EQ(db.value("select sum(cents) from account_totals where accid=1").asInt(), -6000);
    EXPECT_EQ(db.count("budget"), 2);
    // Old budget rows get month 1 and year 0; 12.3456 survives with all four decimals.
    EXPECT_EQ(db.count("budget", "mon=1 and byear=0 and expense=11 and amount=45.5"), 1);
    EXPECT_EQ(db.count("budget", "mon=1 and byear=0 and expense=12 and amount=12.3456"), 1);
    // The month is required and the key covers year, category and month.
    EXPECT_EQ(db.count("rdb$relation_fields",
                       "rdb$relation_name='BUDGET' and rdb$field_name='MON' and rdb$null_flag=1"),
              1);
    EXPECT_EQ(
        db.count(
            "rdb$relation_constraints",
            "rdb$relation_name='BUDGET' and rdb$constraint_name='BUDGET_PK' and rdb$constraint_type='PRIMARY KEY'"),
        1);
    // The first row for year 0, category 11, month 2 goes in; a second with the same three values
    // breaks the key and throws.
    db.exec("insert into budget (byear, expense, mon, amount) values (0, 11, 2, 1)");
    EXPECT_THROW(db.exec("insert into budget (byear, expense, mon, amount) values (0, 11, 2, 5)"), DbError);
    // Rolls back the failed statement's transaction before the next check.
    db.tra().rollback();
    // A row without a month is refused, since MON is NOT NULL.
    EXPECT_THROW(db.exec("insert into budget (byear, expense, amount) values (2008, 11, 5)"), DbError);
    db.tra().rollback();
  }
}

TEST(Upgrade, Version7RunsOnlyTheScriptsFromS7On) {
  test::TestDb db(false);
  // Runs scripts 1 to 6 only, six of them, to leave a database at version 7.
  EXPECT_EQ(UpgradeDatabase(db.conn(), db.tra(), scriptsBelow(7)).size(), 6u);
  ASSERT_EQ(ReadVersion(db.conn(), db.tra()), 7);
  // At version 7 the budget already has a month, so the row names one.
  db.exec("insert into budget (expense, amount, mon) values (5, 100.25, 1)");

  // The default map now runs only 7 to 15, the scripts not yet applied.
  const auto ran = UpgradeDatabase(db.conn(), db.tra());
  EXPECT_EQ(ran, scriptsFrom(7));
  EXPECT_EQ(ReadVersion(db.conn(), db.tra()), CurrentVersion());
  // S8's second attempt at BREF fails quietly and the rest of it still runs.
  EXPECT_EQ(db.count("rdb$relations", "rdb$relation_name='IMPORTCOMPANIES'"), 1);
  // After S7 the budget has no year until the year question.
  EXPECT_EQ(db.count("budget", "byear=0"), 1);
}

TEST(Upgrade, Version11WidensTheBankReferenceKeepingTheStoredOnes) {
  test::TestDb db(test::AtVersion{11});
  ASSERT_EQ(ReadVersion(db.conn(), db.tra()), 11);
  db.exec("insert into accounts (id, name, atype) values (1, 'Konto', 1)");
  db.exec(
      "insert into movements (id, accid, mdate, income, ttype, pair, bref) "
      "values (1, 1, '2008-01-05', -25, -1, 0, '20080105000000000001')");
  // A 64-character reference: too long before the upgrade, accepted after it.
  const QString longRef = QString(64, 'R');
  const QString insert2 =
      "insert into movements (id, accid, mdate, income, ttype, pair, bref) "
      "values (2, 1, '2024-01-05', -5, -1, 0, '" +
      longRef + "')";
  EXPECT_THROW(db.exec(insert2), DbError);  // 20 characters were the limit

  // The widening keeps the stored 20-character reference unchanged.
  EXPECT_EQ(UpgradeDatabase(db.conn(), db.tra()), scriptsFrom(11));
  EXPECT_EQ(ReadVersion(db.conn(), db.tra()), CurrentVersion());
  EXPECT_EQ(db.value("select bref from movements where id=1").asString(), "20080105000000000001");
  db.exec(insert2);
  EXPECT_EQ(db.value("select bref from movements where id=2").asString(), longRef);
  // One character more than 64 is still refused, so the new width is exactly 64.
  EXPECT_THROW(db.exec("update movements set bref='" + longRef + "X' where id=2"), DbError);
}

// The step that adds payee keys: the pairs learned before get the key of
// their name, as the bank wrote it; recording keeps working with or without
// a key.
TEST(Upgrade, PayeeKeysAreMadeForThePairsLearnedBefore) {
  // At version 14 IMPORTCOMPANIES has no PAYKEY column; script 14 adds it.
  const int keyStep = 14;
  test::TestDb db(test::AtVersion{keyStep});
  db.exec("insert into expensetypes (id, master, name, inout) values (10, 10, 'Toit', -1)");
  // The doubled backslash reaches the server as one backslash in the name.
  db.exec("EXECUTE PROCEDURE ADD_IMPCORRESP 'MUSTAMAE SELVERI ISETEEN\\SOPRUSE PST 201\\TALLINN', 10");
  db.exec("EXECUTE PROCEDURE ADD_IMPCORRESP 'ELEKTRILEVI OÜ', 10");
  // Selecting the missing column throws; the rollback clears the failed transaction.
  EXPECT_THROW(db.exec("select paykey from importcompanies"), DbError);
  db.tra().rollback();

  EXPECT_EQ(UpgradeDatabase(db.conn(), db.tra()), scriptsFrom(keyStep));
  // Every pair learned before the upgrade gets a key, none is left null.
  EXPECT_EQ(db.count("importcompanies", "paykey is null"), 0);
  EXPECT_EQ(db.value("select paykey from importcompanies where name starting 'MUSTAMAE'").asString(), "SELVER");
  EXPECT_EQ(db.value("select paykey from importcompanies where name='ELEKTRILEVI OÜ'").asString(), "ELEKTRILEVI");

  // A third argument gives the key; the second call for the same name and category counts use 2
  // and keeps the key.
  db.exec("EXECUTE PROCEDURE ADD_IMPCORRESP 'KRISTIINE SELVER', 10, 'SELVER'");
  db.exec("EXECUTE PROCEDURE ADD_IMPCORRESP 'KRISTIINE SELVER', 10");
  db.exec("EXECUTE PROCEDURE ADD_IMPCORRESP 'RIMI', 10");
  EXPECT_EQ(db.value("select used from importcompanies where name='KRISTIINE SELVER'").asInt(), 2);
  EXPECT_EQ(db.value("select paykey from importcompanies where name='KRISTIINE SELVER'").asString(), "SELVER");
  // Without a key argument the row is stored with a null key.
  EXPECT_EQ(db.count("importcompanies", "name='RIMI' and paykey is null"), 1);  // made when read
  // MakePayeeKeys fills null keys and returns how many rows it filled; here only RIMI's, so 1.
  EXPECT_EQ(MakePayeeKeys(db.conn(), db.tra()), 1);
  EXPECT_EQ(db.value("select paykey from importcompanies where name='RIMI'").asString(), "RIMI");
}

// What the old program left behind, mended from whatever version a book is
// at. It gave every payment of a standing transfer order the order's PAIR:
// the upgrade gives each payment a PAIR of its own, pairing legs by date,
// opposite amount and the accounts they name, and lists the legs it cannot
// pair. Its COPY_BUDGET (from version 8 on) copied whole numbers only.
// One case per version, so that the cases run side by side.
class OldBooks : public ::testing::TestWithParam<int> {};

// The step that mends them is the one with a report after it.
int MendingStep() {
  // The first script in number order with an afterRun report is the mending step; with none, -1
  // makes the range below empty.
  for (const auto& [n, s] : UpgradeScripts())
    if (s.afterRun) return n;
  return -1;
}

// Range's end is exclusive, so versions 1 up to the mending step itself each get a case, named
// From1, From2 and so on.
INSTANTIATE_TEST_SUITE_P(Upgrade, OldBooks, ::testing::Range(1, MendingStep() + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "From" + std::to_string(info.param); });

TEST_P(OldBooks, AreMendedFromEveryOlderVersion) {
  const int from = GetParam();
  // Each case builds a fresh database at its own version.
  test::TestDb db(test::AtVersion{from});
  ASSERT_EQ(ReadVersion(db.conn(), db.tra()), from);
  db.exec("insert into accounts (id, name, atype) values (1, 'Pere arvelduskonto', 1)");
  db.exec("insert into accounts (id, name, atype) values (2, 'Sularaha', 4)");
  db.exec("insert into accounts (id, name, atype) values (3, 'Hoius', 1)");
  const QString leg =
      "insert into movements (id, accid, mdate, benname, income, ttype, pair) values (%1, %2, '%3', '%4', %5, 0, %6)";
  // Three monthly payments of one order under PAIR 7777.
  for (int month = 1; month <= 3; ++month) {
    const QString date = QString("2008-%1-20").arg(month);
    // Month m writes ids 8+2m and 9+2m: months 1, 2 and 3 give the legs 10/11, 12/13 and 14/15;
    // arg(date, name) fills %3 and %4 in one call.
    db.exec(leg.arg(8 + 2 * month).arg(1).arg(date, "Sularaha").arg(-100).arg(7777));
    db.exec(leg.arg(9 + 2 * month).arg(2).arg(date, "Pere arvelduskonto").arg(100).arg(7777));
  }
  // Same PAIR, date and amount, to another account: the names tell them apart.
  db.exec(leg.arg(17).arg(1).arg("2008-1-20", "Hoius").arg(-100).arg(7777));
  // Legs 17 and 18 share PAIR, date and amount with 10 and 11; only the account names in BENNAME
  // tell them apart.
  db.exec(leg.arg(18).arg(3).arg("2008-1-20", "Pere arvelduskonto").arg(100).arg(7777));
  // A receiving leg whose sending leg is gone.
  db.exec(leg.arg(16).arg(2).arg("2008-4-20", "Pere arvelduskonto").arg(100).arg(7777));
  // An ordinary transfer and a plain expense stay as they are.
  db.exec(leg.arg(20).arg(1).arg("2008-1-5", "Hoius").arg(-50).arg(40));
  // An ordinary transfer keeps its own PAIR 40 through the upgrade.
  db.exec(leg.arg(21).arg(3).arg("2008-1-5", "Pere arvelduskonto").arg(50).arg(40));
  db.exec(
      "insert into movements (id, accid, mdate, benname, income, ttype) values (30, 1, '2008-01-06', 'Selver', -9, "
      "-1)");
  // From version 8 on the old COPY_BUDGET is put back: script 7's text with an Integer amount
  // variable, CREATE turned into ALTER because the procedure exists, cut down to the block between
  // the SET TERM markers and wrapped in them again.
  if (from >= 8) {
    // ScriptRunner needs a started transaction; the commit after it makes the altered procedure
    // take effect before it is called.
    db.tra().ensureStarted();
    ScriptRunner(db.conn(), db.tra())
        .run(QString(UpgradeScripts().at(7).text)
                 .replace("declare variable AMOUNT Numeric(15,4);", "declare variable AMOUNT Integer;")
                 .replace("CREATE PROCEDURE", "ALTER PROCEDURE")
                 .section("SET TERM ^ ;", 1)
                 .section("SET TERM ; ^", 0, 0)
                 .prepend("SET TERM ^ ;\n")
                 .append("SET TERM ; ^\n"));
    db.tra().commit();
    db.exec("insert into budget (byear, expense, mon, amount) values (2007, 11, 1, 45.67)");
    db.exec("EXECUTE PROCEDURE COPY_BUDGET 2007");
    // The Integer variable rounds 45.67 to 46, the cents the upgrade must mend.
    EXPECT_EQ(db.count("budget", "byear=2008 and amount=46"), 1);  // the cents were lost
  }

  // The upgrade's report of unpaired legs goes to stderr, so it is captured for the checks below.
  testing::internal::CaptureStderr();
  UpgradeDatabase(db.conn(), db.tra());
  const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
  ASSERT_EQ(ReadVersion(db.conn(), db.tra()), CurrentVersion());

  // No row is lost: six monthly legs, 17 and 18, the orphan 16, the transfer 20/21 and expense 30
  // make 12.
  EXPECT_EQ(db.count("movements"), 12);
  const auto pairOf = [&](int id) {
    return db.value(QString("select pair from movements where id=%1").arg(id)).asInt();
  };
  std::set<qint64> pairs;
  // Each matched couple gets a PAIR shared only by the two of them, and the four PAIRs differ from
  // each other and from 7777.
  for (const auto& [a, b] : std::vector<std::pair<int, int>>{{10, 11}, {12, 13}, {14, 15}, {17, 18}}) {
    SCOPED_TRACE(a);
    EXPECT_EQ(pairOf(a), pairOf(b));
    EXPECT_EQ(db.count("movements", QString("pair=%1").arg(pairOf(a))), 2);
    pairs.insert(pairOf(a));
  }
  EXPECT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs.count(7777), 0u);
  // Only leg 16, which has no partner, keeps 7777, and it is reported exactly once.
  EXPECT_EQ(db.count("movements", "pair=7777"), 1);
  EXPECT_EQ(pairOf(16), 7777);
  EXPECT_EQ(db.count("movements", "pair=40 and id in (20, 21)"), 2);
  EXPECT_EQ(db.count("movements", "id=30 and pair is null"), 1);
  EXPECT_EQ(log.count("transfer leg without a partner of its own"), 1) << log.toStdString();
  // The report writes the date as day.month.year and the amount with two decimals.
  EXPECT_TRUE(log.contains("ID 16, ACCID 2, MDATE 20.04.2008, INCOME 100.00, PAIR 7777")) << log.toStdString();

  // After the upgrade COPY_BUDGET replaces next year's rows with exact copies: the month-1 row
  // written earlier returns as 45.67, not 46.
  db.exec("insert into budget (byear, expense, mon, amount) values (2007, 12, 2, 12.3456)");
  db.exec("EXECUTE PROCEDURE COPY_BUDGET 2007");
  EXPECT_EQ(db.count("budget", "byear=2008"), from >= 8 ? 2 : 1);
  EXPECT_EQ(db.count("budget", "byear=2008 and mon=2 and amount=12.3456"), 1);
  EXPECT_EQ(db.count("budget", "byear=2008 and mon=1 and amount=45.67"), from >= 8 ? 1 : 0);
}

// Builds a database at the current version and runs one extra script numbered v.
TEST(Upgrade, FailingScriptStopsWithTheServerErrorAndKeepsTheVersion) {
  test::TestDb db;
  const int v = CurrentVersion();
  // The script, not UpgradeDatabase, moves the version; this line is the last step before its
  // commit.
  const QString nextVersion = QString("update version set num=%1;\n").arg(v + 1);
  std::map<int, UpgradeScript> scripts;
  scripts[v] = {
      "SET AUTODDL ON;\nCREATE TABLE EXTRA1 (A Integer);\ninsert into nosuchtable values (1);\n" + nextVersion +
          "commit;\n",
      false,
      {}};
  // The failing insert stops the script with the server's error, whose text names the missing
  // table.
  try {
    UpgradeDatabase(db.conn(), db.tra(), scripts);
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.text().contains("NOSUCHTABLE", Qt::CaseInsensitive)) << e.what();
  }
  // The version update after the failing statement never ran, so the version stays at v.
  EXPECT_EQ(ReadVersion(db.conn(), db.tra()), v);
  // DDL under AUTODDL was committed as it ran.
  EXPECT_EQ(db.count("rdb$relations", "rdb$relation_name='EXTRA1'"), 1);

  // The same script with errors skipped goes on to its version update.
  scripts[v].skipErrors = true;
  // A new table name, so the create step itself does not fail on the table left by the first run.
  scripts[v].text.replace("EXTRA1", "EXTRA2");
  // With skipErrors the failing insert is passed over, the version update runs and the script
  // counts as run.
  EXPECT_EQ(UpgradeDatabase(db.conn(), db.tra(), scripts), std::vector<int>{v});
  EXPECT_EQ(ReadVersion(db.conn(), db.tra()), v + 1);
}

// A step that fails takes back what it wrote and had not committed yet: the
// script's own rows, and the rows of a report that failed after it.
TEST(Upgrade, FailingStepTakesBackItsUncommittedWork) {
  test::TestDb db;
  const int v = CurrentVersion();
  const QString nextVersion = QString("update version set num=%1;\n").arg(v + 1);
  std::map<int, UpgradeScript> scripts;
  // The version update comes first here, so the check below shows that even it is taken back when
  // a later statement fails.
  scripts[v] = {
      nextVersion +
          "insert into accgroups (id, name) values (5, 'Mari');\ninsert into nosuchtable values (1);\ncommit;\n",
      false,
      {}};
  EXPECT_THROW(UpgradeDatabase(db.conn(), db.tra(), scripts), DbError);
  // After the failure no transaction is left open.
  EXPECT_FALSE(db.tra().active());
  EXPECT_EQ(ReadVersion(db.conn(), db.tra()), v);
  EXPECT_EQ(db.count("accgroups", "id=5"), 0);

  scripts[v].text = nextVersion + "commit;\n";
  // The script commits the new version; the report after it writes a row and then fails.
  scripts[v].afterRun = [](Connection& c, Transaction& t) {
    ExecSql(c, t, "insert into accgroups (id, name) values (6, 'Jaan')");
    ExecSql(c, t, "insert into nosuchtable values (1)");
  };
  testing::internal::CaptureStderr();
  // A failing report does not fail the step: the script still counts as run and the failure is
  // written to stderr naming S<v>.
  EXPECT_EQ(UpgradeDatabase(db.conn(), db.tra(), scripts), std::vector<int>{v});
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(QString("report after script S%1").arg(v).toStdString()), std::string::npos) << log;
  EXPECT_EQ(ReadVersion(db.conn(), db.tra()), v + 1);
  // The report's uncommitted row is taken back while the committed version v+1 stays.
  EXPECT_EQ(db.count("accgroups", "id=6"), 0);
}

TEST(Upgrade, EmptyVersionTableStopsTheUpgrade) {
  test::TestDb db(false);
  // The first script broke off after creating the table.
  db.exec("CREATE TABLE VERSION(NUM Integer NOT NULL)");
  // Two attempts: the first one changes nothing, so the second meets the same error.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      UpgradeDatabase(db.conn(), db.tra());
      FAIL() << "no error";
    } catch (const DbError& e) {
      EXPECT_EQ(e.text(),
                "Andmebaasi versioon on teadmata: tabel VERSION on tühi, sest andmebaasi uuendamine jäi "
                "pooleli. Programm ei saa selle andmebaasiga jätkata.");
    }
  }
  // No script ran, since the version-1 database has no ACCOUNTS.BALANCE and it is still absent.
  EXPECT_EQ(db.count("rdb$relation_fields", "rdb$relation_name='ACCOUNTS' and rdb$field_name='BALANCE'"), 0);
}

TEST(Upgrade, ScriptLeavingTheVersionUnchangedDoesNotLoop) {
  test::TestDb db;
  const int v = CurrentVersion();
  std::map<int, UpgradeScript> scripts;
  // A script that commits without moving the version on.
  scripts[v] = {QString("update version set num=%1;\ncommit;\n").arg(v), false, {}};
  try {
    // Running the same script again would never end, so UpgradeDatabase throws an error naming the
    // script.
    UpgradeDatabase(db.conn(), db.tra(), scripts);
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.text().contains(QString("S%1").arg(v))) << e.what();
  }
}

// Each test gets a fresh database at the current version.
class Schema : public ::testing::Test {
 protected:
  test::TestDb db;
};

TEST_F(Schema, DeletingAnOwnerMovesItsAccountsToTheFamily) {
  db.exec("insert into accgroups (id, name) values (5, 'Mari')");
  db.exec("insert into accounts (id, name, atype, groupid) values (1, 'Mari konto', 1, 5)");
  db.exec("insert into accounts (id, name, atype, groupid) values (2, 'Pere konto', 1, 0)");
  // Deleting group 5 puts its account into group 0, next to the one already there.
  db.exec("delete from accgroups where id=5");
  EXPECT_EQ(db.count("accounts", "groupid=0"), 2);
}

TEST_F(Schema, DeletedAccountDropsOutButItsRowsStay) {
  db.exec("insert into expensetypes (id, master, name, inout) values (10, 10, 'Toit', -1)");
  db.exec("insert into accounts (id, name, atype) values (1, 'Konto', 1)");
  db.exec("insert into movements (id, accid, mdate, income, ttype) values (100, 1, '2008-01-05', -25, -1)");
  db.exec("insert into movement_details (expense, id, master_id, amount) values (10, 101, 100, 25)");
  db.exec("insert into repeat (id, accid, mdate, income, ttype, period) values (200, 1, '2008-02-01', -5, -1, 100)");
  EXPECT_EQ(db.count("v_movements"), 1);

  // An account is deleted by negating its id; the entries and repeat rows follow to accid -1 and
  // stay.
  db.exec("UPDATE ACCOUNTS SET ID=-ID where ID = 1");
  EXPECT_EQ(db.count("accounts", "id>-1"), 0);
  EXPECT_EQ(db.count("accounts", "id=-1"), 1);
  EXPECT_EQ(db.count("movements", "accid=-1"), 1);
  EXPECT_EQ(db.count("repeat", "accid=-1"), 1);
  // The view leaves out entries of an account with a negative id.
  EXPECT_EQ(db.count("v_movements"), 0);

  // Split lines go with their entry.
  db.exec("delete from movements where id=100");
  // Deleting the entry removes its split lines too.
  EXPECT_EQ(db.count("movement_details"), 0);
}

TEST_F(Schema, CopyBudgetIsExact) {
  db.exec("insert into budget (byear, expense, mon, amount) values (2007, 10, 1, 12.34)");
  db.exec("insert into budget (byear, expense, mon, amount) values (2007, 10, 2, 1234.5678)");
  db.exec("insert into budget (byear, expense, mon, amount) values (2008, 11, 1, 99)");
  // COPY_BUDGET copies a year's rows into the next year and replaces what that year held.
  db.exec("EXECUTE PROCEDURE COPY_BUDGET 2007");
  EXPECT_EQ(db.count("budget", "byear=2008"), 2);
  // The 2008 row for category 11 written before the copy is gone.
  EXPECT_EQ(db.count("budget", "byear=2008 and expense=11"), 0);
  EXPECT_DOUBLE_EQ(db.value("select amount from budget where byear=2008 and mon=1").asDouble(), 12.34);
  EXPECT_DOUBLE_EQ(db.value("select amount from budget where byear=2008 and mon=2").asDouble(), 1234.5678);
  // The copied year keeps its own rows.
  EXPECT_EQ(db.count("budget", "byear=2007"), 2);
}

TEST_F(Schema, AddImpCorrespCountsPerNameAndCategory) {
  db.exec("insert into expensetypes (id, master, name, inout) values (10, 10, 'Toit', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (11, 11, 'Auto', -1)");
  // Calls for the same name and category add to one row's count, so two calls give used = 2.
  for (int i = 0; i < 2; ++i) db.exec("EXECUTE PROCEDURE ADD_IMPCORRESP 'RIMI', 10");
  db.exec("EXECUTE PROCEDURE ADD_IMPCORRESP 'RIMI', 11");
  EXPECT_EQ(db.count("importcompanies"), 2);
  EXPECT_EQ(db.value("select used from importcompanies where name='RIMI' and expense=10").asInt(), 2);
  EXPECT_EQ(db.value("select used from importcompanies where name='RIMI' and expense=11").asInt(), 1);
  // A removed category falls back to the reserved row 0.
  db.exec("delete from expensetypes where id=11");
  EXPECT_EQ(db.count("importcompanies", "expense=0"), 1);
}

TEST_F(Schema, TextKeepsEveryLetter) {
  const QString name = QString::fromUtf8("Tõnu Šmidt-Žukov, Jānis Bērziņš, Łucja, Дмитрий");
  // The name goes in as a parameter, so its letters reach the server unquoted and unconverted.
  Query q(db.conn(), db.tra(), "insert into accgroups (id, name) values (7, :N)");
  q.setParam("N", name);
  q.execute();
  db.tra().commit();
  EXPECT_EQ(db.value("select name from accgroups where id=7").asString(), name);
  // The database character set is UTF8, and the name comes back letter for letter.
  EXPECT_EQ(db.value("select rdb$character_set_name from rdb$database").asString().trimmed(), "UTF8");
}
