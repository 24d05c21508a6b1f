/*
 * Tests the database layer, first with the pure helpers that rewrite parameter names and split
 * scripts, then against a test database for values, errors, transactions, statements and engine
 * error texts. Each DbLayer test gets its own test::TestDb and mostly works through its connection
 * db.conn() and its default transaction db.tra(). Several tests listen on the connection's
 * BookAnnouncer to check that TransactionGuard announces a change only after a commit succeeds.
 * The last tests build engine status vectors by hand and check how ErrorFromStatus and
 * ExplainAttachError turn them into Estonian causes.
 */
#include "TestDb.h"
#include "db/ErrorCauses.h"
#include "db/FbDatabase.h"
#include "db/FbStatus.h"
#include "db/ScriptRunner.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <cerrno>
#include <ctime>

#include <memory>

using namespace sentor;
using namespace sentor::db;

TEST(ParseParams, NamesOutsideQuotesAndComments) {
  QStringList names;
  const std::string sql =
      ParseParams("select ':X', \"?Y\" from t where a=:A and b=?B and c=? -- :C\n and d=:a /* ?E */", names);
  EXPECT_EQ(sql, "select ':X', \"?Y\" from t where a=? and b=? and c=? -- :C\n and d=? /* ?E */");
  // Four placeholders give four names: A, B, the empty name of the bare "?", and A again for ":a".
  EXPECT_EQ(names, (QStringList{"A", "B", "", "A"}));
}

// SET TERM switches the terminator to "^", so the procedure body keeps its inner semicolons and
// forms one statement. A semicolon inside quotes does not split a statement either. Texts lose
// their terminator and trailing whitespace.
TEST(SplitScript, DirectivesAndTerminators) {
  const auto st = SplitScript(
      "SET AUTODDL ON;\nCREATE TABLE T(A Integer);\ncommit;\nSET TERM ^ ;\n"
      "CREATE PROCEDURE P AS\nbegin\n  insert into t values(1);\nend\n ^\n^\nSET TERM ; ^\ninsert into t values "
      "('a;b');\n");
  // The five are AUTODDL, CREATE TABLE, commit, the procedure and the insert. The two SET TERM
  // lines and the lone "^" add no statement.
  ASSERT_EQ(st.size(), 5u);
  EXPECT_EQ(st[0].kind, ScriptStatement::Kind::AutoDdlOn);
  EXPECT_EQ(st[1].text, "CREATE TABLE T(A Integer)");
  EXPECT_EQ(st[2].kind, ScriptStatement::Kind::Commit);
  EXPECT_EQ(st[3].text, "CREATE PROCEDURE P AS\nbegin\n  insert into t values(1);\nend");
  EXPECT_EQ(st[4].text, "insert into t values ('a;b')");
}

// gtest builds a new fixture for every TEST_F, so no table made here carries over to another test.
class DbLayer : public ::testing::Test {
 protected:
  test::TestDb db{false};
};

// Parameter names are matched without regard to case: ":I" in the SQL is set through "i".
TEST_F(DbLayer, TypedValuesRoundTrip) {
  db.exec("create table vals (i integer, d double precision, n numeric(15,2), s varchar(40), t date)");
  Query ins(db.conn(), db.tra(), "insert into vals values (:I, :D, :N, :S, :T)");
  ins.setParam("i", 42);
  ins.setParam("D", 1.25);
  ins.setParam("N", 1234.56);
  ins.setParam("S", QString::fromUtf8("Õunapuu šokolaad"));
  ins.setParam("T", QDateTime(QDate(2007, 12, 31), QTime(23, 59)));
  // execute() returns the number of rows it wrote.
  EXPECT_EQ(ins.execute(), 1);
  ins.setParam("I", SqlValue::null());
  ins.setParam("S", SqlValue::null());
  ins.execute();
  db.tra().commit();

  Query q(db.conn(), db.tra(), "select i, d, n, s, t from vals order by i nulls last");
  q.open();
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.field("I").asInt(), 42);
  EXPECT_DOUBLE_EQ(q.field("d").asDouble(), 1.25);
  EXPECT_DOUBLE_EQ(q.field("N").asDouble(), 1234.56);
  EXPECT_EQ(q.field("S").asString(), QString::fromUtf8("Õunapuu šokolaad"));
  EXPECT_EQ(q.field("T").asDateTime(), QDateTime(QDate(2007, 12, 31), QTime(23, 59)));
  ASSERT_TRUE(q.next());
  EXPECT_TRUE(q.field("I").isNull());
  EXPECT_TRUE(q.field("S").isNull());
  EXPECT_FALSE(q.next());
  EXPECT_TRUE(q.eof());
}

// A stored time is read as it was written, even one the local clock skips
// when summer time begins: rows are not turned into local time to be read.
TEST_F(DbLayer, TimesAreReadAsWrittenWhateverTheTimeZone) {
  // The old TZ is saved so that it can be put back at the end, and unset again if it was never
  // set.
  const QByteArray oldTz = qgetenv("TZ");
  qputenv("TZ", "Europe/Tallinn");
  // tzset() makes the C library read the changed TZ variable.
  tzset();
  db.exec("create table times (t date)");
  db.exec("insert into times values ('2008-03-30 03:30:00')");  // 03:00 went to 04:00 that night
  Query q(db.conn(), db.tra(), "select t from times");
  q.open();
  ASSERT_FALSE(q.eof());
  const SqlValue v = q.field("T");
  // v is read after the cursor is closed, so the test expects a fetched SqlValue to stay usable
  // past close().
  q.close();
  EXPECT_EQ(v.asDate(), QDate(2008, 3, 30));
  EXPECT_EQ(v.asTime(), QTime(3, 30));
  // asString() renders a timestamp as day.month.year hours:minutes:seconds.
  EXPECT_EQ(v.asString(), "30.03.2008 03:30:00");
  if (oldTz.isNull()) qunsetenv("TZ");
  else qputenv("TZ", oldTz);
  tzset();
}

// A duplicate key must carry kErrUniqueKey among its codes and name the table. An unknown column
// must give some nonzero code and name the column.
TEST_F(DbLayer, ErrorsCarryServerTextAndCode) {
  db.exec("create table u (id integer not null primary key)");
  db.exec("insert into u values (1)");
  try {
    ExecSql(db.conn(), db.tra(), "insert into u values (1)");
    // This line is reached only when ExecSql did not throw.
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.hasCode(kErrUniqueKey)) << e.what();
    EXPECT_TRUE(e.text().contains("U")) << e.what();
  }
  try {
    ExecSql(db.conn(), db.tra(), "select nosuchcolumn from u");
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_NE(e.code(), 0);
    EXPECT_TRUE(e.text().contains("NOSUCHCOLUMN", Qt::CaseInsensitive)) << e.what();
  }
}

// The snapshot starts before the insert, so it counts 0 even after the insert is written. After
// commit() the transaction is inactive, and the next query starts it again with a new view that
// sees the row. rollbackRetaining() undoes the second insert but leaves the transaction active.
TEST_F(DbLayer, SnapshotDoesNotSeeLaterCommitsAndRollbackUndoes) {
  db.exec("create table s (a integer)");
  Transaction snap(db.conn(), Transaction::Isolation::Snapshot);
  snap.start();
  db.exec("insert into s values (1)");
  EXPECT_EQ(QueryValue(db.conn(), snap, "select count(*) from s").asInt(), 0);
  snap.commit();
  EXPECT_FALSE(snap.active());
  EXPECT_EQ(QueryValue(db.conn(), snap, "select count(*) from s").asInt(), 1);  // starts again by itself
  ExecSql(db.conn(), snap, "insert into s values (2)");
  snap.rollbackRetaining();
  EXPECT_TRUE(snap.active());
  EXPECT_EQ(QueryValue(db.conn(), snap, "select count(*) from s").asInt(), 1);
  snap.rollback();
}

// Committing db.tra() closes q's cursor. A later open() runs the query again from its first row.
TEST_F(DbLayer, CommitClosesOpenCursorsOfThatTransaction) {
  db.exec("create table c (a integer)");
  db.exec("insert into c values (1)");
  Query q(db.conn(), db.tra(), "select a from c");
  q.open();
  EXPECT_TRUE(q.isOpen());
  db.tra().commit();
  EXPECT_FALSE(q.isOpen());
  q.open();  // usable again
  EXPECT_EQ(q.field("A").asInt(), 1);
}

// The guard keeps a write only when commit() is reached; an early return or
// an exception takes everything back and ends the transaction either way.
TEST_F(DbLayer, GuardCommitsOnlyWhenToldAndAlwaysEndsTheTransaction) {
  // Each case clears g and listens afresh. Because listener is the context object of the
  // connection, the lambda is disconnected when listener goes out of scope, before heard does.
  db.exec("create table g (a integer)");
  struct Case {
    const char* what;
    bool commit;
    bool throwAfterWrite;
    qint64 kept;
  };
  // kept is both the expected row count and the expected number of announcements, either 0 or 1.
  const Case cases[] = {
      {"committed", true, false, 1},
      {"left early", false, false, 0},
      {"exception after the write", false, true, 0},
  };
  for (const Case& c : cases) {
    db.exec("delete from g");
    std::vector<BookChanges> heard;
    QObject listener;
    QObject::connect(&db.conn().announcer(), &BookAnnouncer::changed, &listener,
                     [&](const BookChanges& changes) { heard.push_back(changes); });
    Transaction tra(db.conn());
    try {
      // The guard starts tra itself; nothing calls start() here.
      TransactionGuard guard(tra);
      EXPECT_TRUE(tra.active()) << c.what;
      ExecSql(db.conn(), tra, "insert into g values (1)");
      // Two entry changes on accounts 7 and 3 and one budget change must come out as a single
      // announcement. That announcement has Entries and Budget, the accounts {3, 7}, and no
      // Accounts part.
      guard.entriesChanged(7);
      guard.entriesChanged(3);
      guard.changed(BookPart::Budget);
      EXPECT_TRUE(heard.empty()) << c.what << ": announced before the commit";
      // The exception leaves the guard's scope without commit(), so the guard's destructor has to
      // end tra.
      if (c.throwAfterWrite) throw DbError("stop");
      if (c.commit) guard.commit();
    } catch (const DbError&) {
    }
    // The transaction must have ended in every case, whether by commit, an early leave or an
    // exception.
    EXPECT_FALSE(tra.active()) << c.what;
    EXPECT_EQ(db.count("g"), c.kept) << c.what;
    // Only a kept write is announced, once, with everything it changed.
    ASSERT_EQ(heard.size(), c.kept) << c.what;
    if (c.kept) {
      EXPECT_TRUE(heard[0].has(BookPart::Entries));
      EXPECT_TRUE(heard[0].has(BookPart::Budget));
      EXPECT_FALSE(heard[0].has(BookPart::Accounts));
      EXPECT_EQ(heard[0].accounts(), (std::set<int>{3, 7}));
    }
  }
  // A guard that changed nothing says nothing.
  int heard = 0;
  QObject listener;
  QObject::connect(&db.conn().announcer(), &BookAnnouncer::changed, &listener, [&] { ++heard; });
  Transaction tra(db.conn());
  TransactionGuard guard(tra);
  guard.commit();
  EXPECT_EQ(heard, 0);
}

// Merging unites the account sets and the parts. A change with Entries but no account stands for
// every account, and merging it in clears the set, which then means any account.
TEST(BookChanges, MergingKeepsAnyAccountAsAnyAccount) {
  BookChanges one, two, any, none;
  one.addEntries(1);
  two.addEntries(2);
  two.add(BookPart::Owners);
  any.add(BookPart::Entries);

  BookChanges both = one;
  both.merge(two);
  EXPECT_EQ(both.accounts(), (std::set<int>{1, 2}));
  EXPECT_TRUE(both.has(BookPart::Owners));
  EXPECT_TRUE(both.touchesEntriesOf(2));
  EXPECT_FALSE(both.touchesEntriesOf(3));

  BookChanges wide = one;
  wide.merge(any);
  // The set is empty because of "any", not because nothing changed, so account 3 is touched too.
  EXPECT_TRUE(wide.accounts().empty());
  EXPECT_TRUE(wide.touchesEntriesOf(3));

  // Owners alone say nothing about entries.
  BookChanges owners;
  owners.add(BookPart::Owners);
  owners.merge(none);
  EXPECT_FALSE(owners.touchesEntriesOf(1));
  EXPECT_FALSE(owners.empty());
  EXPECT_TRUE(none.empty());
}

// A commit that fails (here a commit trigger refuses it) leaves the guard to
// roll back, so nothing stays half open and nothing is kept.
TEST_F(DbLayer, GuardRollsBackWhenTheCommitFails) {
  // The commit trigger raises NO_COMMIT only when STOP is '1' in the committing transaction's own
  // context. Only tra is refused; the fixture's statements are not.
  db.exec("create table p (a integer)");
  db.exec("CREATE EXCEPTION NO_COMMIT 'Salvestamine keelatud'");
  db.exec(
      "CREATE TRIGGER NO_COMMIT_T ON TRANSACTION COMMIT AS BEGIN "
      "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'STOP') = '1') THEN EXCEPTION NO_COMMIT; END");
  int heard = 0;
  QObject listener;
  QObject::connect(&db.conn().announcer(), &BookAnnouncer::changed, &listener, [&] { ++heard; });
  Transaction tra(db.conn());
  try {
    TransactionGuard guard(tra);
    ExecSql(db.conn(), tra, "insert into p values (1)");
    // The select is run only for its side effect, which sets STOP in tra's context.
    QueryValue(db.conn(), tra, "select rdb$set_context('USER_TRANSACTION', 'STOP', '1') from rdb$database");
    guard.entriesChanged(1);
    guard.commit();
    // ADD_FAILURE lets the checks after the try still run, where FAIL would return from the test.
    ADD_FAILURE() << "the commit went through";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.text().contains("Salvestamine keelatud")) << e.what();
  }
  // The guard must roll back after the failed commit: tra is inactive, no row is kept, and nothing
  // is announced.
  EXPECT_FALSE(tra.active());
  EXPECT_EQ(db.count("p"), 0);
  EXPECT_EQ(heard, 0) << "a refused commit was announced";
}

// The shared reader of the program: reads, refuses writes, and does not hold
// back the oldest active transaction (so garbage collection goes on) the way
// an open read-write transaction does.
TEST_F(DbLayer, ReadOnlyReaderRefusesWritesAndHoldsNothingBack) {
  // Each case has two checks. First, a write through the reader must succeed only for read-write.
  // Second, its id must stay at or above mon$oldest_active only when the reader holds it back.
  db.exec("create table r (a integer)");
  struct Case {
    Transaction::Access access;
    bool writes;
    bool holdsBack;
  };
  for (const Case& c :
       {Case{Transaction::Access::ReadOnly, false, false}, Case{Transaction::Access::ReadWrite, true, true}}) {
    const bool readOnly = c.access == Transaction::Access::ReadOnly;
    SCOPED_TRACE(readOnly ? "read-only" : "read-write");
    Transaction reader(db.conn(), Transaction::Isolation::ReadCommitted, c.access);
    // This first query starts the reader, and current_transaction gives the number that is
    // compared below.
    const qint64 id = QueryValue(db.conn(), reader, "select current_transaction from rdb$database").asInt();
    db.exec("insert into r values (1)");
    EXPECT_EQ(QueryValue(db.conn(), reader, "select count(*) from r").asInt(), db.count("r"));  // sees commits
    bool wrote = true;
    try {
      ExecSql(db.conn(), reader, "insert into r values (2)");
    } catch (const DbError&) {
      wrote = false;
    }
    EXPECT_EQ(wrote, c.writes);
    // Three more inserts run after the reader started, giving the oldest-active mark a chance to
    // move past the reader's id when nothing holds it.
    for (int i = 0; i < 3; ++i) db.exec("insert into r values (3)");
    const qint64 oldestActive = db.value("select mon$oldest_active from mon$database").asInt();
    EXPECT_EQ(oldestActive <= id, c.holdsBack) << oldestActive << " " << id;
    reader.rollback();
  }
}

// The program closes its connection before the shared queries go: a
// statement of a closed connection is let go without an error in the log,
// and a query kept over a reconnection prepares itself again.
TEST_F(DbLayer, StatementsOutliveTheirConnectionQuietly) {
  // The fixture's connection is dropped first, so the statements below belong only to conn.
  db.disconnect();
  Connection conn;
  conn.open(db.params());
  Transaction tra(conn);
  auto q = std::make_unique<Query>(conn, tra, "select count(*) from rdb$database");
  auto kept = std::make_unique<Query>(conn, tra, "select 1 from rdb$database");
  q->open();
  kept->open();
  EXPECT_EQ(q->field(0).asInt(), 1);
  // The connection closes while q and kept still exist with open cursors.
  conn.close();
  // stderr is captured around q's destruction to check that freeing a statement of a closed
  // connection writes nothing.
  testing::internal::CaptureStderr();
  q.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // The same Connection object is reopened. kept must prepare itself again on the new attachment,
  // and tra runs on it again.
  conn.open(db.params());
  kept->open();
  EXPECT_EQ(kept->field(0).asInt(), 1);
  kept->close();
  tra.commit();
  testing::internal::CaptureStderr();
  kept.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// GenId with a step of 5 returns the earlier value plus 5, for example 12 after 7. A name that is
// not a plain identifier is refused with a DbError.
TEST_F(DbLayer, GeneratorsAndProcedures) {
  const qint64 a = GenId(db.conn(), db.tra(), "GEN_TRANSFER");
  const qint64 b = GenId(db.conn(), db.tra(), "GEN_TRANSFER", 5);
  EXPECT_EQ(b, a + 5);
  EXPECT_THROW(GenId(db.conn(), db.tra(), "ID; drop table x"), DbError);
  // Calling the procedure twice with the same NAME leaves one companies row, holding the DETAILS
  // of the second call.
  Query p(db.conn(), db.tra(), "EXECUTE PROCEDURE ADD_CORRESP ?NAME, ?DETAILS, ?EXPENSE, ?AMOUNT");
  p.setParam("NAME", "Rimi");
  p.setParam("DETAILS", "toit");
  p.setParam("EXPENSE", 5);
  p.setParam("AMOUNT", 12.5);
  p.execute();
  p.setParam("DETAILS", "piim");
  p.execute();
  db.tra().commit();
  EXPECT_EQ(db.count("companies"), 1);
  EXPECT_EQ(db.value("select details from companies where name='Rimi'").asString(), "piim");
}

// The failed open() must leave the Connection closed, with an error that has a text and a nonzero
// code.
TEST(Connection, MissingFileGivesClientError) {
  Connection c;
  ConnectParams p;
  p.path = "/nonexistent/folder/sentor.fdb";
  try {
    c.open(p);
    FAIL();
  } catch (const DbError& e) {
    EXPECT_FALSE(e.text().isEmpty());
    EXPECT_NE(e.code(), 0);
  }
  EXPECT_FALSE(c.isOpen());
}

// The engine's errors that a family meets at home reach the user as their
// cause in Estonian; the engine's own English stays out of the message.
TEST(ErrorCauses, EngineStatusBecomesTheCause) {
  // Each status is an argument list ended by isc_arg_end. Strings are passed as pointers cast to
  // intptr_t, and errno values follow isc_arg_unix. An empty cause means only that ErrorCause()
  // must find nothing.
  struct Case {
    const char* what;
    std::vector<intptr_t> status;
    QString cause;  // empty: the engine's text is kept
  };
  const std::vector<Case> cases = {
      {"server killed", {isc_arg_gds, 335544726, isc_arg_end}, QString::fromUtf8("ühendus andmebaasiga katkes")},
      {"connection lost", {isc_arg_gds, 335544648, isc_arg_end}, QString::fromUtf8("ühendus andmebaasiga katkes")},
      {"folder not allowed by the server",
       {isc_arg_gds, 335544831, isc_arg_string, reinterpret_cast<intptr_t>("/x/y.fdb"), isc_arg_end},
       QString::fromUtf8("ei luba selles kaustas")},
      {"disk full, embedded",
       {isc_arg_gds, 335544344, isc_arg_string, reinterpret_cast<intptr_t>("write"), isc_arg_string,
        reinterpret_cast<intptr_t>("/x/y.fdb"), isc_arg_gds, 335544737, isc_arg_unix, ENOSPC, isc_arg_end},
       QString::fromUtf8("kettal ei ole piisavalt vaba ruumi")},
      {"disk full, through a server",
       {isc_arg_gds, 335544344, isc_arg_string, reinterpret_cast<intptr_t>("write"), isc_arg_string,
        reinterpret_cast<intptr_t>("/x/y.fdb"), isc_arg_interpreted,
        reinterpret_cast<intptr_t>("No space left on device"), isc_arg_end},
       QString::fromUtf8("kettal ei ole piisavalt vaba ruumi")},
      {"no permission",
       {isc_arg_gds, 335544344, isc_arg_string, reinterpret_cast<intptr_t>("open"), isc_arg_string,
        reinterpret_cast<intptr_t>("/x/y.fdb"), isc_arg_gds, 335544734, isc_arg_unix, EACCES, isc_arg_end},
       QString::fromUtf8("puudub õigus")},
      {"backup of a newer engine",
       {isc_arg_gds, 336330796, isc_arg_number, 10, isc_arg_number, 99, isc_arg_end},
       QString::fromUtf8("uuema versiooniga")},
      {"an ordinary SQL error", {isc_arg_gds, kErrUniqueKey, isc_arg_end}, QString()},
  };
  for (const Case& c : cases) {
    // The DbError is built from the status object before dispose() releases it.
    Firebird::IStatus* st = detail::master()->getStatus();
    st->setErrors(c.status.data());
    const DbError e = ErrorFromStatus(st);
    st->dispose();
    if (c.cause.isEmpty()) {
      EXPECT_TRUE(ErrorCause(e).isEmpty()) << c.what;
      continue;
    }
    EXPECT_TRUE(e.text().contains(c.cause, Qt::CaseInsensitive)) << c.what << ": " << e.what();
    EXPECT_TRUE(ErrorCause(e).contains(c.cause)) << c.what;
    // Every translated cause must read as a sentence, ending in a period, and must keep the
    // engine's English words out.
    EXPECT_TRUE(e.text().endsWith('.')) << c.what << ": " << e.what();
    EXPECT_FALSE(e.text().contains("Error") || e.text().contains("error") || e.text().contains("device") ||
                 e.text().contains("configuration") || e.text().contains("version"))
        << c.what << ": " << e.what();
    // c.status[1] is the code that follows the first isc_arg_gds, so the error's code is the first
    // one in the vector.
    EXPECT_EQ(e.code(), c.status[1]) << c.what;
  }
}

// An attach the server's configuration refuses, or a file the system will not
// let the engine open, names its cause with the book's name.
TEST(ErrorCauses, AttachErrorsNameTheBookAndTheCause) {
  // With a server set, the refusal must name the path, the Estonian cause and the server setting
  // DatabaseAccess.
  ConnectParams p;
  p.server = "localhost";
  p.path = "/keelatud/sentor.fdb";
  const DbError denied =
      ExplainAttachError(DbError("Use of database at location /keelatud/sentor.fdb is not allowed", {335544831}), p);
  EXPECT_TRUE(denied.text().contains("/keelatud/sentor.fdb")) << denied.what();
  EXPECT_TRUE(denied.text().contains(QString::fromUtf8("ei luba")) && denied.text().contains("DatabaseAccess"))
      << denied.what();
  p.server.clear();
  // Here the codes come with the errno EACCES. The expected text quotes the path and gives the
  // lack of rights as the cause.
  const DbError noRight = ExplainAttachError(DbError("I/O error during \"open\"", {kErrIo, 335544734}, EACCES), p);
  EXPECT_EQ(noRight.text(), QString::fromUtf8("Andmebaasi faili \"/keelatud/sentor.fdb\" ei saa avada: puudub õigus "
                                              "faili või kausta kasutada."));
}
