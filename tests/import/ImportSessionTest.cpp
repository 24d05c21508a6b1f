// The import workflow on a real database: provisional entries in the
// session's own transaction, imported-before lines, cash withdrawals,
// choosing and carrying over categories, confirming with learning, cancelling.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <set>

#include "TestDb.h"
#include "import/ImportSession.h"

namespace sentor {
namespace {

// The header has ten semicolon-separated columns, in the same order as the ten fields that line()
// writes.
const char* const kHeader = "Kliendi konto;Dokumendi tüüp;Kuupäev;Saaja/Maksja;Selgitus;Summa;Valuuta;DK;Viide;Liik\n";

// One Hansapank transaction line.
QByteArray line(const char* date, const char* payee, const char* details, const char* amount, const char* mark,
                const QByteArray& ref, const char* type = "MK") {
  // The first field is always 221012345678, the number the fixture gives account 1, so every
  // statement built here belongs to that account; the mark D makes a debit (row 0 later reads as
  // -36000 cents) and K a credit.
  return QByteArray("221012345678;20;") + date + ";" + payee + ";" + details + ";" + amount + ";EEK;" + mark + ";" +
         ref + ";" + type + "\n";
}

// Payees learned and carried over by the exact name, as the bank wrote them.
const ImportOptions kByName{QString(), false};

// Each test gets a fresh database and temporary directory, so learned pairs and entries from one
// test never reach another.
class ImportSessionTest : public ::testing::Test {
 protected:
  ImportSessionTest() {
    // This number matches the account field of every line built by line(), so readings find their
    // statement account.
    db.exec("insert into accounts (id, name, atype, number) values (1, 'Hansa', 1, '221012345678')");
    // This number is the card number in the details of the statement's row 5, which turns that row
    // into a cash withdrawal into account 2 (test at 303).
    db.exec("insert into accounts (id, name, atype, number) values (2, 'Rahakott', 4, '4921123412341234')");
    // Types 4 to 7 share master 4 with inout -1; type 8 is its own master with inout 1 and is used
    // for credit lines.
    db.exec("insert into expensetypes (id, master, name, inout) values (4, 4, 'Kodu', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (5, 4, 'Elekter', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (6, 4, 'Toit', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (7, 4, 'Kingid', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (8, 8, 'Palk', 1)");
  }

  // Rows: 0 ELION, 1 Rimi, 2 Rimi, 3 RIMI, 4 Palk OÜ (no reference), 5 cash withdrawal.
  QString statement(const QByteArray& refPrefix = "R") {
    // The prefix changes every reference, so a second reading with a new prefix holds only new
    // lines, while the same prefix makes them imported before.
    QByteArray text = kHeader;
    text += line("03.01.2008", "ELION", "Arve 1", "350,00", "D", refPrefix + "1");
    text += line("04.01.2008", "Rimi", "Ost", "20,00", "D", refPrefix + "2");
    text += line("04.01.2008", "Rimi", "Ost 2", "30,00", "D", refPrefix + "3");
    text += line("05.01.2008", "RIMI", "Ost 3", "5,00", "D", refPrefix + "4");
    // The credit row has an empty reference, so it can never match an earlier import.
    text += line("05.01.2008", "Palk OÜ", "Palk", "1000,00", "K", "");
    // Row 5 has an empty payee and type K instead of MK, and its details carry account 2's card
    // number.
    text += line("06.01.2008", "", "K4921123412341234 06.01 12:30 ATM TALLINN", "100,00", "D", refPrefix + "6", "K");
    // Each call writes a new numbered file, so two readings in one test never share a name.
    return write(text);
  }
  QString write(const QByteArray& text) {
    const QString name = dir.filePath(QString("valjavote%1.csv").arg(++files));
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return name;
  }
  // Stores a learned pair with a starting count, as an earlier confirmed import would have left
  // it.
  void learned(const QString& name, int expense, int used) {
    db.exec(QString("insert into importcompanies (id,name,expense,used) values (gen_id(id,1),'%1',%2,%3)")
                .arg(name)
                .arg(expense)
                .arg(used));
  }
  // Returns the learned count for one exact name and expense type; tests compare it to the start
  // plus one for each kept line.
  qint64 used(const QString& name, int expense) {
    return db.value(QString("select used from importcompanies where name='%1' and expense=%2").arg(name).arg(expense))
        .asInt();
  }
  QStringList texts(const std::vector<ImportMessage>& messages) {
    QStringList out;
    for (const ImportMessage& m : messages) out << m.text;
    return out;
  }
  // The whole book, so that "nothing changed" is one comparison.
  QString book() {
    // Counts of entries, split lines and learned pairs, the sum of counts and the sum of amounts
    // are joined with spaces; a written, deleted or relearned line changes at least one of them.
    QStringList out;
    for (const char* sql : {"select count(*) from movements", "select count(*) from movement_details",
                            "select count(*) from importcompanies", "select sum(used) from importcompanies",
                            "select sum(income) from movements"})
      out << db.value(sql).asString();
    return out.join(' ');
  }

  test::TestDb db;
  QTemporaryDir dir;
  int files = 0;
};

// A count of 2 for the first payee makes row 0 propose type 5 when read.
TEST_F(ImportSessionTest, ReadingListsEveryLineAndProposesLearnedCategories) {
  learned("ELION", 5, 2);
  ImportSession s(db.conn());
  const auto r = s.readFile(statement());
  ASSERT_EQ(r.outcome, ImportSession::ReadOutcome::Read);
  ASSERT_EQ(s.rowCount(), 6);
  EXPECT_TRUE(s.fileTaken());
  EXPECT_EQ(s.line(0).CategoryText, "Elekter");
  EXPECT_EQ(s.line(0).CategoryId, 5);
  EXPECT_EQ(s.line(1).CategoryText, "");
  // The cash row shows the transfer text instead of a category.
  EXPECT_EQ(s.line(5).CategoryText, kTransferText);
  for (int i = 0; i < s.rowCount(); ++i) {
    EXPECT_EQ(s.line(i).State, 1) << i;
    EXPECT_TRUE(s.line(i).Import) << i;
    // EntryId above zero shows that every line already has a provisional entry while the session
    // is open.
    EXPECT_GT(s.line(i).EntryId, 0) << i;
  }
  // Written, but only inside the import's transaction.
  EXPECT_EQ(db.count("movements"), 0);
  // The cash row's choice is reported as Cash, not Allowed, so the caller cannot give it a
  // category.
  EXPECT_EQ(s.canChoose(5), ImportSession::Choice::Cash);
  EXPECT_EQ(s.canChoose(0), ImportSession::Choice::Allowed);
  // One file per session.
  EXPECT_EQ(s.readFile(statement("X")).outcome, ImportSession::ReadOutcome::Refused);
}

TEST_F(ImportSessionTest, TheSameFileTwiceUnchecksEveryReferencedLineAndWritesNothingNew) {
  const QString file = statement();
  {
    // Row 2 gets its category by carrying over from row 1 and row 3 then gets its own; all six
    // rows are confirmed, including both cash legs.
    ImportSession s(db.conn());
    s.readFile(file);
    s.applySplit(0, Cents(35000), {{5, Cents(35000)}});
    s.applySplit(1, Cents(2000), {{6, Cents(2000)}});
    s.applySplit(3, Cents(500), {{6, Cents(500)}});
    s.applySplit(4, Cents(100000), {{8, Cents(100000)}});
    s.confirm();
  }
  // Taken after the first session ends; both cash legs carry the reference, so both are counted.
  const qint64 referenced = db.count("movements", "bref is not null");
  ImportSession s(db.conn());
  const auto r = s.readFile(file);
  // Five lines are imported before, yet the message appears exactly once.
  EXPECT_EQ(texts(r.messages).count("Mõned read on juba sissekannetesse imporditud. Need read on ilma linnukeseta."),
            1);
  for (int i : {0, 1, 2, 3, 5}) {
    EXPECT_EQ(s.line(i).State, -1) << i;
    EXPECT_FALSE(s.line(i).Import) << i;
    // Checking an imported-before line again is ignored.
    s.setImport(i, true);
    EXPECT_FALSE(s.line(i).Import) << "an imported-before line stays unchecked";
  }
  // A line without a reference is never taken for imported before.
  EXPECT_EQ(s.line(4).State, 1);
  EXPECT_EQ(s.line(4).CategoryText, "Palk");  // learned the first time
  // Unchecked, so the second confirm writes nothing at all.
  s.setImport(4, false);
  s.confirm();
  EXPECT_EQ(db.count("movements", "bref is not null"), referenced);
  // The one extra entry is the first import's credit line, which has no reference.
  EXPECT_EQ(db.count("movements"), referenced + 1);
}

TEST_F(ImportSessionTest, AChoiceCarriesOverOnlyToUncategorisedRowsOfExactlyTheSamePayee) {
  // Passing kByName makes carrying over compare payee names exactly, letter case included.
  ImportSession s(db.conn(), kByName);
  s.readFile(statement());
  s.applySplit(1, Cents(2000), {{7, Cents(2000)}});
  EXPECT_EQ(s.line(1).CategoryText, "Kingid");
  EXPECT_EQ(s.line(2).CategoryText, "Kingid");  // carried over, own amount
  // The carried-over split takes row 2's own amount, 3000 cents, not the 2000 chosen for row 1.
  EXPECT_EQ(s.currentSplit(2), (std::vector<SplitLine>{{7, Cents(3000)}}));
  EXPECT_EQ(s.line(3).CategoryText, "");  // RIMI differs in letter case

  // Choosing again on a row that already has a category carries nothing back to row 1.
  s.applySplit(2, Cents(3000), {{6, Cents(3000)}});
  EXPECT_EQ(s.line(2).CategoryText, "Toit");
  EXPECT_EQ(s.line(1).CategoryText, "Kingid");  // had a category already
  EXPECT_EQ(s.currentSplit(1), (std::vector<SplitLine>{{7, Cents(2000)}}));
  EXPECT_EQ(s.currentSplit(2), (std::vector<SplitLine>{{6, Cents(3000)}}));
}

TEST_F(ImportSessionTest, LearningByKeyCarriesAChoiceOverToEveryRowOfTheSameKey) {
  // With the default options, names that differ only in letter case share one stored key, so row 3
  // is carried over too.
  ImportSession s(db.conn());
  s.readFile(statement());
  s.applySplit(1, Cents(2000), {{7, Cents(2000)}});
  EXPECT_EQ(s.line(2).CategoryText, "Kingid");
  EXPECT_EQ(s.line(3).CategoryText, "Kingid");  // RIMI: the same key
  EXPECT_EQ(s.currentSplit(3), (std::vector<SplitLine>{{7, Cents(500)}}));
  for (int other : {0, 4}) EXPECT_EQ(s.line(other).CategoryText, "") << other;
  s.confirm();
  // Rows 1 and 2 count twice for their spelling and row 3 once for its own; both pairs are stored
  // under the same key.
  EXPECT_EQ(used("Rimi", 7), 2);
  EXPECT_EQ(used("RIMI", 7), 1);
  EXPECT_EQ(db.count("importcompanies", "paykey='RIMI'"), 2);
}

TEST_F(ImportSessionTest, ASplitShowsJaotatudChangesTheAmountAndTeachesTheFirstCategory) {
  learned("ELION", 5, 1);
  ImportSession s(db.conn());
  s.readFile(statement());
  // The split totals 36000 cents against a statement amount of 35000, so the line takes the new
  // total, negative as a debit.
  s.applySplit(0, Cents(36000), {{6, Cents(20000)}, {7, Cents(16000)}});
  EXPECT_EQ(s.line(0).CategoryText, "Jaotatud");
  EXPECT_EQ(s.line(0).CategoryId, 6);
  EXPECT_EQ(s.line(0).Amount, Cents(-36000));
  EXPECT_EQ(s.currentSplit(0), (std::vector<SplitLine>{{6, Cents(20000)}, {7, Cents(16000)}}));
  s.confirm();
  // Only the first split's type is taught as a new pair; the proposed type 5 was overridden and
  // stays at its count of 1.
  EXPECT_EQ(used("ELION", 6), 1);
  EXPECT_EQ(used("ELION", 5), 1);
  // The stored amount is in currency units: -36000 cents is -360.
  EXPECT_DOUBLE_EQ(db.value("select income from movements where bref='R1'").asDouble(), -360);
}

TEST_F(ImportSessionTest, OkDeletesUncategorisedAndUncheckedRowsWithTheMessageOnce) {
  ImportSession s(db.conn(), kByName);
  s.readFile(statement());
  s.applySplit(0, Cents(35000), {{5, Cents(35000)}});
  s.applySplit(1, Cents(2000), {{6, Cents(2000)}});  // and row 2 by carrying over
  s.setImport(2, false);                             // unchecked although categorised
  s.setImport(5, false);                             // the cash withdrawal: both legs go
  // Rows 3 and 4 stay without a category although checked.
  const auto messages = s.confirm();
  EXPECT_EQ(texts(messages), QStringList{"Ilma kulujaotiseta ridu ei impordita"});
  EXPECT_TRUE(s.confirmed());
  // Only rows 0 and 1 survive, each with one split line.
  EXPECT_EQ(db.count("movements"), 2);
  EXPECT_EQ(db.count("movements", "bref in ('R1','R2')"), 2);
  EXPECT_EQ(db.count("movement_details"), 2);  // no lines left of the deleted entries
  EXPECT_EQ(db.count("movement_details", "master_id not in (select id from movements)"), 0);
}

TEST_F(ImportSessionTest, AConfirmedCashWithdrawalIsMoneyOutOfTheBankAndIntoTheCash) {
  ImportSession s(db.conn());
  s.readFile(statement());
  // The reading marks row 5 as cash without any category chosen.
  EXPECT_EQ(s.line(5).Cash, 1);
  s.confirm();
  // Read through the fixture's transaction after the session's commit.
  const auto legs = db::Query(db.conn(), db.tra(),
                              "select accid, mdate, benname, income, ttype, bref, pair from movements order by accid")
                        .fetchAll();
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(legs[0][0].asInt(), 1);
  EXPECT_DOUBLE_EQ(legs[0][3].asDouble(), -100);
  EXPECT_EQ(legs[1][0].asInt(), 2);
  EXPECT_DOUBLE_EQ(legs[1][3].asDouble(), 100);
  for (const auto& leg : legs) {
    EXPECT_EQ(leg[1].asDate(), QDate(2008, 1, 6));
    // Both legs are written with ttype 0, which the per-bank test relies on to leave them out of
    // its count.
    EXPECT_EQ(leg[4].asInt(), 0);
    EXPECT_EQ(leg[5].asString(), "R6");
    // Both legs share one pair number, checked above zero below.
    EXPECT_EQ(leg[6].asInt(), legs[0][6].asInt());
  }
  EXPECT_GT(legs[0][6].asInt(), 0);
  // Each leg names the other account, as the register writes transfers.
  EXPECT_EQ(legs[0][2].asString(), "Rahakott");
  EXPECT_EQ(legs[1][2].asString(), "Hansa");
  // Nothing is learned, because the cash row has no category.
  EXPECT_EQ(db.count("importcompanies"), 0);  // a cash withdrawal teaches nothing
}

TEST_F(ImportSessionTest, AcceptingAProposalInThreeImportsCountsThree) {
  learned("ELION", 5, 1);
  // Each prefix gives new references, so each session reads row 0 as new and proposes type 5
  // again.
  for (const char* prefix : {"A", "B", "C"}) {
    ImportSession s(db.conn());
    s.readFile(statement(prefix));
    EXPECT_EQ(s.line(0).CategoryId, 5);
    s.confirm();
  }
  // The starting count of 1 plus one for each of the three confirms gives 4.
  EXPECT_EQ(used("ELION", 5), 4);
}

TEST_F(ImportSessionTest, TwoKeptLinesOfOnePayeeTeachThePairTwice) {
  ImportSession s(db.conn(), kByName);
  s.readFile(statement());
  s.applySplit(1, Cents(2000), {{6, Cents(2000)}});
  s.confirm();
  // Row 2 was carried over from row 1 and both were kept, so the pair counts 2.
  EXPECT_EQ(used("Rimi", 6), 2);
  // Row 3 differs only in letter case, gets no category by name, is deleted at confirm and teaches
  // nothing.
  EXPECT_EQ(db.count("importcompanies", "name='RIMI'"), 0);
}

TEST_F(ImportSessionTest, EveryKeptLineCountsWhetherItsPairIsNewOrLearnedBefore) {
  // This pair is stored without a key; the reading still proposes it for rows 0 to 2 and 4.
  learned("Rimi", 6, 5);  // learned before keys were stored
  QByteArray text = kHeader;
  for (const char* ref : {"A1", "A2", "A3"}) text += line("04.01.2008", "Rimi", "Ost", "20,00", "D", ref);
  text += line("05.01.2008", "Selver", "Ost", "7,00", "D", "B1");
  text += line("05.01.2008", "Rimi", "Ost", "1,00", "D", "A4");
  text += line("06.01.2008", "Selver", "Ost", "9,00", "D", "B2");
  ImportSession s(db.conn());
  s.readFile(write(text));
  s.applySplit(3, Cents(700), {{7, Cents(700)}});  // carried over to the other Selver line
  s.setImport(4, false);
  s.confirm();
  // Rows 0 to 2 are kept and row 4 is unchecked, so 5 + 3 = 8.
  EXPECT_EQ(used("Rimi", 6), 8);
  EXPECT_EQ(used("Selver", 7), 2);
  // The old pair gets its key instead of a second row, so there are only two rows.
  EXPECT_EQ(db.count("importcompanies"), 2);
  EXPECT_EQ(db.count("importcompanies", "paykey in ('RIMI', 'SELVER')"), 2);
}

TEST_F(ImportSessionTest, CancelClosingAndAKilledProgramLeaveTheBookAsItWas) {
  learned("ELION", 5, 1);
  const QString before = book();
  {
    ImportSession s(db.conn());
    s.readFile(statement());
    s.applySplit(1, Cents(2000), {{6, Cents(2000)}});
    s.cancel();
  }
  EXPECT_EQ(book(), before);
  {
    ImportSession s(db.conn());
    s.readFile(statement());
    s.applySplit(1, Cents(2000), {{6, Cents(2000)}});
  }  // the window closed without OK
  EXPECT_EQ(book(), before);

  // The connection dropped with the import's transaction open, then the book reopened.
  const QString file = statement();
  // The fixture's connection is closed, so the separate connection below is the only one writing.
  db.disconnect();
  {
    db::Connection conn;
    conn.open(db.params());
    auto* s = new ImportSession(conn);
    s->readFile(file);
    s->applySplit(1, Cents(2000), {{6, Cents(2000)}});
    // The connection is closed before the session is deleted, so its destructor runs without a
    // live connection and the open transaction dies with it.
    conn.close();
    delete s;
  }
  db.reconnect();
  EXPECT_EQ(book(), before);
}

// OK announces once, after its commit, the accounts whose entries the import
// wrote: the statement's and, for a cash withdrawal, the cash account's.
// Whatever ends without OK announces nothing.
TEST_F(ImportSessionTest, OkAnnouncesTheAccountsWrittenAndAnImportNotConfirmedNothing) {
  // A single-line statement with no cash row, so only account 1 can be announced.
  const QString withoutCash = write(QByteArray(kHeader) + line("03.01.2008", "ELION", "Arve 1", "350,00", "D", "E1"));
  struct Case {
    const char* what;
    std::function<void(ImportSession&)> work;
    std::set<int> accounts;  // empty: nothing heard
  };
  const std::vector<Case> cases = {
      {"OK",
       [&](ImportSession& s) {
         s.readFile(statement());
         s.applySplit(1, Cents(2000), {{6, Cents(2000)}});
         s.confirm();
       },
       {1, 2}},
      {"OK of a statement without cash",
       [&](ImportSession& s) {
         s.readFile(withoutCash);
         s.applySplit(0, Cents(35000), {{5, Cents(35000)}});
         s.confirm();
       },
       {1}},
      {"OK after a cancelled reading",
       [&](ImportSession& s) {
         // A progress callback returning false cancels the first reading; the session then takes
         // the second file.
         s.readFile(statement(), [](int, int) { return false; });
         s.readFile(withoutCash);
         s.confirm();
       },
       {1}},
      {"Cancel",
       [&](ImportSession& s) {
         s.readFile(statement());
         s.applySplit(1, Cents(2000), {{6, Cents(2000)}});
         s.cancel();
       },
       {}},
      {"OK cancelled by its progress",
       [&](ImportSession& s) {
         s.readFile(statement());
         // Confirm's progress cancels it, so nothing is committed and nothing is announced.
         s.confirm([](int, int) { return false; });
       },
       {}},
      {"closed without OK", [&](ImportSession& s) { s.readFile(statement()); }, {}},
  };
  for (const Case& c : cases) {
    // Every round's lines are new to the book.
    db.exec("delete from movement_details");
    db.exec("delete from movements");
    std::vector<db::BookChanges> heard;
    // The listener is the connection's context object, so the connection ends with each round and
    // the lambda never touches a dead heard.
    QObject listener;
    QObject::connect(&db.conn().announcer(), &db::BookAnnouncer::changed, &listener,
                     [&](const db::BookChanges& changes) { heard.push_back(changes); });
    {
      ImportSession s(db.conn());
      c.work(s);
    }
    if (c.accounts.empty()) {
      EXPECT_TRUE(heard.empty()) << c.what;
      continue;
    }
    // Exactly one announcement per OK, however many entries it wrote.
    ASSERT_EQ(heard.size(), 1u) << c.what;
    EXPECT_EQ(heard[0].accounts(), c.accounts) << c.what;
    EXPECT_TRUE(heard[0].has(db::BookPart::Entries)) << c.what;
    EXPECT_FALSE(heard[0].has(db::BookPart::StandingOrders)) << c.what;
  }
}

TEST_F(ImportSessionTest, CancellingTheProgressRollsBackAndAnotherFileMayBeRead) {
  ImportSession s(db.conn());
  int calls = 0;
  // The first progress call returns false (1 < 1), so the reading cancels at once.
  const auto r = s.readFile(statement(), [&](int, int) { return ++calls < 1; });
  EXPECT_EQ(r.outcome, ImportSession::ReadOutcome::Cancelled);
  EXPECT_EQ(s.rowCount(), 0);
  EXPECT_FALSE(s.fileTaken());
  EXPECT_EQ(s.readFile(statement()).outcome, ImportSession::ReadOutcome::Read);
  // Confirm cancelled by progress leaves the session unconfirmed and the book unwritten.
  s.confirm([](int, int) { return false; });
  EXPECT_FALSE(s.confirmed());
  EXPECT_EQ(db.count("movements"), 0);
}

TEST_F(ImportSessionTest, RefusedFilesLeaveTheSessionOpenForAnother) {
  struct Case {
    const char* name;
    QByteArray text;
    bool formatRefused;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"too few fields", "a;b;c\n1;2;3\n", true, "Importfaili töötlemine ei õnnestu. Kontrollige formaati."},
      {"unknown bank", QByteArray(kHeader) + "123;20;03.01.2008;X;Y;1,00;EEK;D;R;MK\n", false, "Tundmatu panga fail"},
      {"unknown account", QByteArray(kHeader) + "229999;20;03.01.2008;X;Y;1,00;EEK;D;R;MK\n", false,
       "Tundmatu konto (229999) fail"},
  };
  // One session for all cases shows that a refused file leaves it free for the next.
  ImportSession s(db.conn());
  for (const Case& c : cases) {
    const auto r = s.readFile(write(c.text));
    EXPECT_EQ(r.outcome, ImportSession::ReadOutcome::Refused) << c.name;
    EXPECT_EQ(r.formatRefused, c.formatRefused) << c.name;
    EXPECT_TRUE(texts(r.messages).contains(c.message)) << c.name << texts(r.messages).join('|').toStdString();
    EXPECT_FALSE(s.fileTaken()) << c.name;
    if (c.formatRefused) {
      // A format refusal still returns the raw table, here its two rows.
      EXPECT_EQ(r.table.rowCount(), 2) << c.name;
    }
  }
  EXPECT_EQ(s.readFile(statement()).outcome, ImportSession::ReadOutcome::Read);
}

TEST_F(ImportSessionTest, AnUnreadableDateStopsTheReadingAtItsLine) {
  QByteArray text = kHeader;
  text += line("03.01.2008", "ELION", "Arve", "1,00", "D", "R1");
  // The second data line's date cannot be read, so only the first line is kept.
  text += line("kolmas", "Rimi", "Ost", "2,00", "D", "R2");
  text += line("05.01.2008", "Rimi", "Ost", "3,00", "D", "R3");
  ImportSession s(db.conn());
  const auto r = s.readFile(write(text));
  EXPECT_EQ(r.outcome, ImportSession::ReadOutcome::Stopped);
  EXPECT_EQ(s.rowCount(), 1);
  ASSERT_FALSE(r.messages.empty());
  // The check needs only a '2' in the last message, the number of the stopping line among the data
  // lines.
  EXPECT_TRUE(r.messages.back().text.contains("2")) << r.messages.back().text.toStdString();
  // Cancelling after a stopped reading writes nothing.
  s.cancel();
  EXPECT_EQ(db.count("movements"), 0);
}

// A statement of each bank into a fresh book: every line given a category is
// an entry of the account afterwards, with its split line for the reports.
TEST_F(ImportSessionTest, AStatementOfEachBankBecomesEntries) {
  struct Case {
    const char* file;
    const char* number;
  };
  const std::vector<Case> cases = {
      {"hansapank.csv", "221012345678"},
      {"seb.csv", "10220012345678"},
      {"sampo.csv", "33012345678"},
      {"swedbank.csv", "EE352200221012345678"},
      {"seb_semicolon.csv", "EE661010220012345678"},
      {"lhv.csv", "EE597700771000123456"},
      {"camt053.xml", "EE597700771000123456"},
  };
  // Ids start at 11, clear of the fixture's accounts 1 and 2.
  int id = 10;
  for (const Case& c : cases) {
    ++id;
    // Two cases share one number, so it is cleared from any earlier account before a new one
    // claims it.
    db.exec(QString("update accounts set number=null where number='%1'").arg(c.number));
    db.exec(QString("insert into accounts (id, name, atype, number) values (%1, 'Konto %1', 1, '%2')")
                .arg(id)
                .arg(c.number));
    // The file is copied, since the reading leaves its copy beside it.
    const QString name = dir.filePath(c.file);
    QFile::copy(QString(SENTOR_SOURCE_DIR "/tests/import/data/") + c.file, name);
    ImportSession s(db.conn());
    const auto r = s.readFile(name);
    ASSERT_EQ(r.outcome, ImportSession::ReadOutcome::Read) << c.file << texts(r.messages).join('|').toStdString();
    int kept = 0;
    for (int i = 0; i < s.rowCount(); ++i) {
      // Each uncategorised line that may be chosen gets a single split of its absolute amount:
      // type 8 when Kind is positive, else 6.
      if (s.canChoose(i) == ImportSession::Choice::Allowed && s.line(i).CategoryText.isEmpty())
        s.applySplit(i, s.line(i).Amount.abs(), {{s.line(i).Kind > 0 ? 8 : 6, s.line(i).Amount.abs()}});
      // Counts checked new lines with a category, including ones proposed from pairs learned in
      // earlier cases; cash rows are left out because their legs are written with ttype 0.
      if (s.line(i).State == 1 && !s.line(i).CategoryText.isEmpty() && s.line(i).Cash == 0) ++kept;
    }
    EXPECT_GT(kept, 0) << c.file;
    s.confirm();
    // ttype<>0 leaves out transfer legs, matching how kept was counted.
    EXPECT_EQ(db.count("movements", QString("accid=%1 and ttype<>0").arg(id)), kept) << c.file;
    // Each kept entry has exactly one split, so the view holds as many rows as kept.
    EXPECT_EQ(db.count("v_movements", QString("accid=%1").arg(id)), kept) << c.file;
  }
}

}  // namespace
}  // namespace sentor
