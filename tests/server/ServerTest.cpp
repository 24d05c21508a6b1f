// The book on a real Firebird server (scripts/fbserver): start-up, an entry
// from the register to the report, backups through the server, the faults a
// family meets at home, and two family members working on one book at once.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "core/AppSettings.h"
#include "core/Backup.h"
#include "core/DModule.h"
#include "main/Startup.h"
#include "db/Upgrade.h"
#include "register/EntryWriter.h"
#include "reports/ReportData.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace sentor;

namespace {

QString newBookName() { return QUuid::createUuid().toString(QUuid::WithoutBraces) + ".fdb"; }

AppSettings settingsFor(const db::ConnectParams& p, const QString& programDir) {
  AppSettings s;
  s.programDir = programDir;
  s.dbParams = p;
  return s;
}

uid_t ownerOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

EntryDraft expense(int account, const QString& amount, const QString& date) {
  EntryDraft d;
  d.kind = kindExpense;
  d.accountId = account;
  d.accountName = "Pank";
  d.amountText = amount;
  d.dateText = date;
  d.categoryText = "Pood";
  d.categoryId = 21;
  d.corresp = "Selver";
  return d;
}

void addAccountAndCategories(db::Connection& conn) {
  db::Transaction t(conn);
  for (const char* sql : {"insert into accounts (id, name, atype, number, balance) values (1, 'Pank', 1, '', 0)",
                          "insert into expensetypes (id, master, name, inout) values (20, 20, 'Toit', -1)",
                          "insert into expensetypes (id, master, name, inout) values (21, 20, 'Pood', -1)",
                          "set generator GEN_TRANSFER to 1000"})
    db::ExecSql(conn, t, sql);
  t.commit();
}

}  // namespace

TEST(Server, NewBookEntryReportAndBackupThroughTheServer) {
  ScopedScriptedUi scripted;
  scripted->answers.push_back(Answer::Yes);  // make the missing book
  QTemporaryDir home;
  const db::ConnectParams book = test::Server().params(newBookName());
  const AppSettings settings = settingsFor(book, home.path());

  TDModule dm;
  // Streaming the last shown text makes a failed start print the message the user would have seen.
  ASSERT_EQ(StartDatabase(dm, settings), StartResult::Ok) << scripted->lastText().toStdString();
  // The first question shown must be the missing-book one, which the scripted Yes at the top
  // answers so that StartDatabase makes the book.
  EXPECT_TRUE(scripted->texts().first().contains(QString::fromUtf8("ei ole serveris")))
      << scripted->texts().join("|").toStdString();
  // Matching the owner of the server's data folder shows the file was made by the server process,
  // not by the test user. ownerOf gives -1 when stat fails.
  EXPECT_EQ(ownerOf(book.path), ownerOf(test::Server().dataDir));  // the server's own user made it
  // A new book must come out at the current schema version; committing the reader afterwards keeps
  // it from holding an open transaction into the rest of the test.
  EXPECT_EQ(db::ReadVersion(dm.connection, dm.reader), CurrentSchemaVersion());
  dm.reader.commit();

  addAccountAndCategories(dm.connection);
  // registerTra stays open through the report and the backup. Its delete is committed only after
  // the backup is taken.
  db::Transaction registerTra(dm.connection);
  EntryWriter writer(dm.connection, registerTra, EntryTables::movements());
  EntryDraft d = expense(1, "12,50", "05.03.2008");
  const SaveResult saved = writer.save(d);
  ASSERT_TRUE(saved.ok) << saved.message.toStdString();

  db::Query report(dm.connection, dm.reader, kMovementsRepSql);
  // All of March 2008 with no owner filter. The one 12,50 entry gives one row keyed by category
  // 21, worth 1250 cents.
  const auto rows = ReadMovements(report, MonthStart(2008, 3), MonthEnd(2008, 3), OwnerRange{});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 21);
  EXPECT_EQ(rows[0].amount, ToBudgetMoney(Cents(1250)));
  dm.reader.commit();

  // The backup comes to this machine; the restore is made and checked by the server.
  const QString file = home.path() + "/kopie.fbk";
  // The backup file lands in the local temporary home folder while the book stays on the server.
  BackupBook(book, file);
  EXPECT_GT(QFileInfo(file).size(), 0);
  // Emptying movements after the backup makes the live book differ from the backup. The count of 1
  // at the end can then only come from the restored file.
  db::ExecSql(dm.connection, registerTra, "delete from movements");
  registerTra.commit();
  // The connection is closed before the restore; RestoreWaitsUntilTheOtherHasClosedTheBook shows a
  // restore is refused while another connection has the book open.
  dm.connection.close();
  // RestoreBook returns the path of the kept copy of the book it replaced, which must exist
  // afterwards.
  const QString kept = RestoreBook(book, file, QDateTime::currentDateTime());
  EXPECT_TRUE(QFileInfo::exists(kept));
  EXPECT_EQ(ownerOf(book.path), ownerOf(test::Server().dataDir));
  db::Connection again;
  again.open(book);
  db::Transaction t(again);
  EXPECT_EQ(db::QueryValue(again, t, "select count(*) from movements").asInt(), 1);
}

// Each case must make StartDatabase fail, show the expected text in its first message, and leave
// no book file at the case's path.
TEST(Server, FaultsGiveOneEstonianMessageAndNoBook) {
  const test::TestServer& server = test::Server();
  struct Case {
    const char* what;
    db::ConnectParams params;
    QString message;
  };
  db::ConnectParams unreachable = server.params(newBookName());
  unreachable.server = "127.0.0.1/1";  // nothing listens on port 1
  db::ConnectParams wrongPassword = server.params(newBookName());
  // Appending one character makes the otherwise valid test password wrong.
  wrongPassword.password += "x";
  const db::ConnectParams missing = server.params(newBookName());
  db::ConnectParams refused = server.params(newBookName());
  refused.path = QDir::tempPath() + "/" + newBookName();  // outside the folder the server allows
  const std::vector<Case> cases = {
      {"server unreachable", unreachable, QString::fromUtf8("ei saa ühendust")},
      {"wrong password", wrongPassword, QString::fromUtf8("kasutajanimi või parool on vale")},
      {"book missing, not made", missing, QString::fromUtf8("ei ole serveris")},
      {"path the server's configuration refuses", refused,
       QString::fromUtf8("ei luba oma seadetes kasutada andmebaasi")},
  };
  QTemporaryDir home;
  for (const Case& c : cases) {
    // A fresh scripted UI per case makes calls.front() this case's own first message. The default
    // No declines making a missing book, which is why the missing-book case fails rather than
    // creates one.
    ScopedScriptedUi scripted;
    scripted->defaultAnswer = Answer::No;
    TDModule dm;
    EXPECT_EQ(StartDatabase(dm, settingsFor(c.params, home.path())), StartResult::Failed) << c.what;
    ASSERT_GE(scripted->count(), 1) << c.what;
    EXPECT_TRUE(scripted->calls.front().text.contains(c.message))
        << c.what << ": " << scripted->calls.front().text.toStdString();
    // No file may exist at the path afterwards, so a failed start also must not leave an empty
    // book behind.
    EXPECT_FALSE(QFileInfo::exists(c.params.path)) << c.what;
  }
}

// Two family members at two computers: each has a connection of their own.
class TwoClients : public ::testing::Test {
 protected:
  // The account and categories are committed through the fixture's own connection, which is then
  // dropped. After that only mari and jaan hold the book open, and the restore test relies on
  // this.
  void SetUp() override {
    addAccountAndCategories(db.conn());
    db.disconnect();
    book = db.params();
    mari.open(book);
    jaan.open(book);
  }
  void TearDown() override {
    mari.close();
    jaan.close();
  }
  // Each call opens a separate connection and transaction, so it sees only committed data,
  // whatever mari's and jaan's own transactions hold.
  qint64 count(const QString& sql) {
    db::Connection c;
    c.open(book);
    db::Transaction t(c);
    return db::QueryValue(c, t, sql).asInt();
  }
  test::TestDb db;  // on the server in this run
  db::ConnectParams book;
  db::Connection mari, jaan;
};

// Jaan's snapshot budget transaction and Mari's entry transaction interleave, three times each,
// without blocking one another.
TEST_F(TwoClients, EntriesBudgetAndReportsSideBySide) {
  db::Transaction mariTra(mari);
  EntryWriter mariWriter(mari, mariTra, EntryTables::movements());
  // Jaan keeps the budget window open (a snapshot) while Mari records entries.
  db::Transaction budget(jaan, db::Transaction::Isolation::Snapshot);
  // The :MON parameter is bound per loop pass, so days 1 to 3 give budget rows for months 1, 2 and
  // 3 of 2008.
  db::Query setBudget(jaan, budget, "insert into budget (byear, mon, expense, amount) values (2008, :MON, 21, 100)");
  for (int day = 1; day <= 3; ++day) {
    EntryDraft d = expense(1, "10,00", QString("0%1.03.2008").arg(day));
    ASSERT_TRUE(mariWriter.save(d).ok);
    setBudget.setParam("MON", day);
    setBudget.execute();
  }
  budget.commit();

  // A new transaction opened after the budget commit; the three 10,00 entries share category 21
  // and so sum into one report row of 3000 cents.
  db::Transaction reportTra(jaan);
  db::Query report(jaan, reportTra, kMovementsRepSql);
  const auto rows = ReadMovements(report, MonthStart(2008, 3), MonthEnd(2008, 3), OwnerRange{});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].amount, ToBudgetMoney(Cents(3000)));
  EXPECT_EQ(count("select count(*) from budget where byear=2008"), 3);
  EXPECT_EQ(count("select count(*) from movements"), 3);
}

TEST_F(TwoClients, ConflictingChangesOfOneEntryAreToldAndLoseNothingCommitted) {
  db::Transaction mariTra(mari), jaanTra(jaan);
  EntryWriter mariWriter(mari, mariTra, EntryTables::movements());
  EntryWriter jaanWriter(jaan, jaanTra, EntryTables::movements());
  EntryDraft first = expense(1, "20,00", "01.03.2008");
  const SaveResult made = mariWriter.save(first);
  ASSERT_TRUE(made.ok);
  EntryDraft jaansOwn = expense(1, "5,00", "02.03.2008");
  ASSERT_TRUE(jaanWriter.save(jaansOwn).ok);

  // Mari is in the middle of saving a change of that entry when Jaan saves his.
  EntryDraft mariChange = expense(1, "25,00", "01.03.2008");
  mariChange.rowId = made.id;
  // write, unlike save, leaves Mari's change pending inside her uncommitted mariTra, holding the
  // row Jaan tries to change next.
  mariWriter.write(mariChange);
  EntryDraft jaanChange = expense(1, "30,00", "01.03.2008");
  jaanChange.rowId = made.id;
  const SaveResult refused = jaanWriter.save(jaanChange);  // at once: no waiting for Mari
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.message.startsWith(QString::fromUtf8("Muudatuste konflikt"))) << refused.message.toStdString();
  mariTra.commit();

  // Expenses are stored as negative income, so Mari's committed 25,00 reads back as -2500 after
  // multiplying by 100. Jaan's 30,00 did not land.
  EXPECT_EQ(count(QString("select cast(income * 100 as integer) from movements where id=%1").arg(made.id)), -2500);
  EXPECT_EQ(count("select count(*) from movements"), 2);  // Jaan's own entry stays
  // The refused save added no second detail row for the entry.
  EXPECT_EQ(count(QString("select count(*) from movement_details where master_id=%1").arg(made.id)), 1);

  // Saved again, now that Mari is done, Jaan's change goes through.
  EntryDraft retry = jaanChange;
  // The same draft, unchanged, succeeds once Mari's transaction has committed.
  EXPECT_TRUE(jaanWriter.save(retry).ok);
}

TEST_F(TwoClients, ABudgetKeptOpenMeetsANewerChange) {
  db::Transaction jaanTra(jaan);
  // The row is committed before Mari's snapshot starts, so her snapshot sees 100.
  db::ExecSql(jaan, jaanTra, "insert into budget (byear, mon, expense, amount) values (2008, 1, 21, 100)");
  jaanTra.commit();
  db::Transaction mariBudget(mari, db::Transaction::Isolation::Snapshot);
  EXPECT_EQ(db::QueryValue(mari, mariBudget, "select amount from budget where byear=2008 and mon=1").asInt(), 100);
  // Jaan's change to 150 is committed after Mari's snapshot began, so her view is older than the
  // row.
  db::ExecSql(jaan, jaanTra, "update budget set amount=150 where byear=2008 and mon=1 and expense=21");
  jaanTra.commit();
  try {
    // Updating from the older snapshot must raise a conflict error rather than replace 150 with
    // 120.
    db::ExecSql(mari, mariBudget, "update budget set amount=120 where byear=2008 and mon=1 and expense=21");
    FAIL() << "the older view overwrote a newer change";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(db::IsConflict(e));
    EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Muudatuste konflikt"))) << e.what();
  }
  // After the refused update Mari's transaction is rolled back, and the committed 150 stands.
  mariBudget.rollback();
  EXPECT_EQ(count("select amount from budget where byear=2008 and mon=1"), 150);
}

// A restore while another family member has the book open would leave their
// later work in the kept copy: it is refused until they have closed it.
TEST_F(TwoClients, RestoreWaitsUntilTheOtherHasClosedTheBook) {
  // The backup is taken while both members have the book open. Only Mari closes before the first
  // restore attempt.
  QTemporaryDir home;
  const QString file = home.path() + "/kopie.fbk";
  BackupBook(book, file);
  mari.close();
  try {
    RestoreBook(book, file, QDateTime::currentDateTime());
    FAIL() << "restored under Jaan's connection";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.text().contains(QString::fromUtf8("avanud teine programm või pereliige"))) << e.what();
  }
  db::Transaction jaanTra(jaan);
  // Jaan keeps working after the refused restore; this row exists only in the live book, not in
  // the backup.
  db::ExecSql(jaan, jaanTra, "insert into budget (byear, mon, expense, amount) values (2008, 1, 21, 100)");
  jaanTra.commit();
  EXPECT_EQ(count("select count(*) from budget"), 1);

  jaan.close();
  // With both closed, the restore replaces the book with the backup, which has no budget rows. The
  // previous book, holding Jaan's row, is kept at the returned path.
  const QString kept = RestoreBook(book, file, QDateTime::currentDateTime());
  EXPECT_EQ(count("select count(*) from budget"), 0);
  db::Connection old;
  old.open(db::ConnectParams{book.server, kept, book.user, book.password});
  db::Transaction t(old);
  EXPECT_EQ(db::QueryValue(old, t, "select count(*) from budget").asInt(), 1);  // Jaan's work, kept
}
