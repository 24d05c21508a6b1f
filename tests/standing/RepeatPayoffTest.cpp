// Paying due standing orders: the entries written at opening, the user's
// choices, OK and Katkesta, and what another window or a killed program leaves.
#include "StandingFixture.h"
#include "core/DueOrders.h"
#include "main/MainWindow.h"
#include "standing/StandingPayment.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <functional>
#include <set>

using namespace sentor;
using namespace sentor::test;

namespace {

// Every default opening is made on this day, so the due dates in the tests are chosen before it,
// on it or after it.
const QDate kToday(2024, 3, 10);

class RepeatPayoffTest : public ::testing::Test {
 protected:
  // Each test starts from the book that AddStandingBook writes into the test database.
  void SetUp() override { AddStandingBook(db); }

  // The caller gets a payment that is already open, on the test connection and for the given day.
  // Dropping it without confirm() leaves the book unchanged, as
  // CancelAndDroppingTheWindowLeaveTheBookAsItWas checks.
  std::unique_ptr<StandingPayment> open(const QDate& today = kToday) {
    auto p = std::make_unique<StandingPayment>(db.conn(), today);
    p->open();
    return p;
  }
  // Pays everything due on the day.
  void payAll(const QDate& today) {
    auto p = open(today);
    p->confirm();
  }
  // Reads the order's stored due date, which is the date a payment or a put-off moves.
  QDate due(int repeatId) { return db.value(QString("select mdate from repeat where id=%1").arg(repeatId)).asDate(); }
  double income(qint64 entryId) {
    return db.value(QString("select income from movements where id=%1").arg(entryId)).asDouble();
  }
  // The book as a text, to tell that nothing at all has changed.
  QString book() {
    // Writes each row of the three tables in id order, with cells joined by commas, rows by
    // semicolons and each table closed by a "|". Two snapshots are equal only if no row was added,
    // removed or changed.
    QStringList out;
    for (const char* sql : {"select id, mdate, income, pair from repeat order by id",
                            "select id, income, pair from movements order by id",
                            "select id, master_id, amount from movement_details order by id"}) {
      db::Query q(db.conn(), db.tra(), sql);
      for (const auto& row : q.fetchAll()) {
        QStringList cells;
        for (const auto& v : row) cells << v.asString();
        out << cells.join(",");
      }
      out << "|";
    }
    // The three selects change nothing, so this commit only ends the transaction they ran in.
    db.tra().commit();
    return out.join(";");
  }

  TestDb db;
};

// The check after start-up opens the payment window when it finds an order
// due; the window must then have something to pay, and must pay every order
// the check found, or it would open empty at every start.
class DueOrdersTest : public RegisterDbTest {};

// The orders are rewritten for each case on the same started application, and each case checks the
// start-up check and the window's row count against each other.
TEST_F(DueOrdersTest, TheStartUpCheckFindsWhatThePaymentWindowPays) {
  AddStandingBook(db);
  AddAccount(db, 3, "Vana konto");
  start();
  struct Order {
    int id, accid, dayOffset;
    double income;
    int ttype, pair;
  };
  struct Case {
    const char* what;
    std::vector<Order> orders;
    size_t rows;  // listed by the payment window
  };
  const std::vector<Case> cases = {
      {"an expense due today", {{20, 1, 0, -300, -1, 0}}, 1},
      {"an expense due tomorrow", {{20, 1, 1, -300, -1, 0}}, 0},
      {"an income of a deleted account", {{20, -3, 0, 500, 1, 0}}, 0},
      {"an expense of a deleted account", {{20, -3, -5, -300, -1, 0}}, 0},
      {"a transfer", {{30, 1, 0, -100, 0, 7}, {31, 2, 0, 100, 0, 7}}, 1},
      {"a transfer from a deleted account", {{30, -3, 0, -100, 0, 7}, {31, 2, 0, 100, 0, 7}}, 0},
  };
  // Account 3 is marked as deleted by negating its ID, so the cases that use accid -3 belong to a
  // deleted account. Such an order is never listed, and a transfer with one leg on that account
  // drops out as a whole.
  ExecCommitted(dm->connection, "UPDATE ACCOUNTS SET ID=-ID where ID = 3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the orders so that no order from the previous case is left in the list.
    ExecCommitted(dm->connection, "delete from repeat");
    for (const Order& o : c.orders)
      ExecCommitted(dm->connection,
                    QString("insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
                            "values (%1, %2, '%3', 'X', %4, %5, %6, 100)")
                        .arg(o.id)
                        .arg(o.accid)
                        .arg(kToday.addDays(o.dayOffset).toString("dd.MM.yyyy"))
                        .arg(o.income, 0, 'f', 2)
                        .arg(o.ttype)
                        .arg(o.pair));
    // The check returns a bool, so it must be true exactly when the window lists at least one row.
    EXPECT_EQ(StandingOrdersDue(dm->connection, dm->reader, kToday), c.rows > 0);
    StandingPayment payment(dm->connection, kToday);
    payment.open();
    EXPECT_EQ(payment.rows().size(), c.rows);
    // cancel() leaves the book as it was before the next case starts.
    payment.cancel();
  }
}

TEST_F(RepeatPayoffTest, NothingDueGivesAnEmptyListAndOkWritesNothing) {
  // Due tomorrow, so on kToday the order is not yet due.
  AddOrder(db, 20, 1, kToday.addDays(1), "Üürileandja", -300, -1, 100);
  const QString before = book();
  auto p = open();
  EXPECT_TRUE(p->rows().empty());
  p->confirm();
  EXPECT_FALSE(p->isOpen());
  EXPECT_EQ(book(), before);
}

// Four orders give three rows: rent on 1 March, the transfer on 5 March and the salary on 10
// March. The rows are listed in that date order, not in id order.
TEST_F(RepeatPayoffTest, OpeningWritesOneEntryPerDueOrderSeenOnlyInsideUntilOk) {
  AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -300, -1, 100, 0, "Märtsi üür");
  AddOrderLine(db, 21, 20, 250, 12);
  AddOrderLine(db, 22, 20, 50, 11);
  AddOrder(db, 25, 1, kToday, "Tööandja", 1500, 1, 100);
  AddOrderLine(db, 26, 25, 1500, 2);
  AddSavingsTransfer(db, {2024, 3, 5});
  auto p = open();
  ASSERT_EQ(p->rows().size(), 3u);  // the receiving leg is paid with its paying leg
  const PayoffRow& rent = p->rows()[0];
  EXPECT_EQ(rent.due, QDate(2024, 3, 1));
  EXPECT_EQ(rent.benName, "Üürileandja");
  EXPECT_EQ(rent.details, "Märtsi üür");
  // The order's -300 is held in cents: -300 × 100 = -30000.
  EXPECT_EQ(rent.amount, Cents(-30000));
  EXPECT_TRUE(rent.pay);
  EXPECT_FALSE(rent.putOff);
  EXPECT_EQ(p->rows()[1].repeatId, 30);
  EXPECT_EQ(p->rows()[2].repeatId, 25);
  // The rent's two order lines come back in id order, with their amounts in cents: 250 → 25000 and
  // 50 → 5000.
  EXPECT_EQ(p->entryLines(0), (std::vector<SplitLine>{{12, Cents(25000)}, {11, Cents(5000)}}));
  // Another window sees nothing of it yet.
  EXPECT_EQ(db.count("movements"), 0);
  p->confirm();
  // OK writes four entries: rent, salary and the two transfer legs. It writes three detail lines:
  // two for the rent and one for the salary, since the transfer has none.
  EXPECT_EQ(db.count("movements"), 4);
  EXPECT_EQ(db.count("movement_details"), 3);
  // The entry carries the order's due date, not the day of payment.
  EXPECT_EQ(db.value(QString("select mdate from movements where id=%1").arg(rent.entryId)).asDate(), QDate(2024, 3, 1));
  EXPECT_EQ(income(rent.entryId), -300);
  // A monthly order moves one month from its own due date: 1 March → 1 April and 10 March → 10
  // April.
  EXPECT_EQ(due(20), QDate(2024, 4, 1));
  EXPECT_EQ(due(25), QDate(2024, 4, 10));
}

TEST_F(RepeatPayoffTest, AnOrderOverdueForSeveralPeriodsIsPaidOnceAndMovesOnePeriod) {
  // Due on 10 January and paid on 10 March, the order is two months behind.
  AddOrder(db, 20, 1, {2024, 1, 10}, "Üürileandja", -300, -1, 100);
  AddOrderLine(db, 21, 20, 300, 12);
  payAll(kToday);
  EXPECT_EQ(db.count("movements"), 1);
  EXPECT_EQ(db.value("select mdate from movements").asDate(), QDate(2024, 1, 10));
  // One payment moves it one month, to 10 February. That is still before kToday, so the next
  // opening lists it again.
  EXPECT_EQ(due(20), QDate(2024, 2, 10));
  EXPECT_EQ(open()->rows().size(), 1u);  // still due at the next opening
}

TEST_F(RepeatPayoffTest, DueDatesMoveByTheCalendar) {
  struct Case {
    const char* what;
    int period;
    QDate first;
    std::vector<QDate> next;  // after each payment, each paid on its due date
  };
  const Case cases[] = {
      {"monthly from 31 January", 100, {2023, 1, 31}, {{2023, 2, 28}, {2023, 3, 28}}},
      {"monthly from 31 January of a leap year", 100, {2024, 1, 31}, {{2024, 2, 29}, {2024, 3, 29}}},
      {"quarterly", 400, {2024, 1, 15}, {{2024, 4, 15}, {2024, 7, 15}}},
      {"yearly", 1000, {2023, 6, 1}, {{2024, 6, 1}}},
  };
  // The ids are stepped by 10 and each order is deleted after its case, so each case pays only its
  // own order.
  int id = 100;
  for (const Case& c : cases) {
    id += 10;
    AddOrder(db, id, 1, c.first, "Saaja", -10, -1, c.period);
    QDate day = c.first;
    for (const QDate& expected : c.next) {
      // Each payment is made on the day the order is due. For example, 31 January 2023 → 28
      // February, then 28 March: the clamped day is kept.
      payAll(day);
      day = due(id);
      EXPECT_EQ(day, expected) << c.what;
    }
    db.exec(QString("delete from repeat where id=%1").arg(id));
  }
}

TEST_F(RepeatPayoffTest, EachPaymentOfATransferIsATransferOfItsOwn) {
  // The transfer's paying leg is order 30 and its receiving leg is order 31, both with pair 7 and
  // both due on 10 February. Two monthly payments are due by kToday.
  AddSavingsTransfer(db, {2024, 2, 10});
  std::vector<qint64> pairs;
  for (int i = 0; i < 2; ++i) {
    auto p = open();
    ASSERT_EQ(p->rows().size(), 1u);
    const PayoffRow r = p->rows()[0];
    EXPECT_EQ(r.otherRepeatId, 31);
    p->confirm();
    EXPECT_EQ(income(r.entryId), -100);
    EXPECT_EQ(income(r.otherEntryId), 100);
    EXPECT_EQ(db.value(QString("select accid from movements where id=%1").arg(r.otherEntryId)).asInt(), 2);
    EXPECT_EQ(db.value(QString("select benname from movements where id=%1").arg(r.otherEntryId)).asString(),
              "Arvelduskonto");
    // Each payment gets a fresh pair number, shared by its two entries and different from the
    // order's pair 7 and from the previous payment's pair.
    const qint64 pair = db.value(QString("select pair from movements where id=%1").arg(r.entryId)).asInt();
    EXPECT_EQ(db.count("movements", QString("pair=%1").arg(pair)), 2);
    EXPECT_NE(pair, 7);
    pairs.push_back(pair);
  }
  EXPECT_NE(pairs[0], pairs[1]);
  EXPECT_EQ(db.count("repeat", "pair=7"), 2);  // the order keeps its own
  // Two monthly payments move both legs from 10 February to 10 April.
  EXPECT_EQ(due(30), QDate(2024, 4, 10));
  EXPECT_EQ(due(31), QDate(2024, 4, 10));
}

TEST_F(RepeatPayoffTest, PuttingOffRemovesTheEntriesAndMovesTheOrder) {
  AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -300, -1, 100);
  AddOrderLine(db, 21, 20, 250, 12);
  AddOrderLine(db, 22, 20, 50, 11);
  AddSavingsTransfer(db, {2024, 3, 5});
  auto p = open();
  ASSERT_EQ(p->rows().size(), 2u);
  // Row 0 is the rent and row 1 is the transfer. Unticking a row proposes tomorrow as its new
  // date.
  p->setPay(0, false);
  p->setPay(1, false);
  // An empty message means the date was accepted. The transfer is moved to 20 March, and the rent
  // keeps the proposed tomorrow.
  EXPECT_EQ(p->setPutOff(1, {2024, 3, 20}), "");
  p->confirm();
  EXPECT_EQ(db.count("movements"), 0);
  EXPECT_EQ(db.count("movement_details"), 0);
  EXPECT_EQ(due(20), kToday.addDays(1));
  EXPECT_EQ(due(30), QDate(2024, 3, 20));
  // A put-off moves both legs of the transfer together.
  EXPECT_EQ(due(31), QDate(2024, 3, 20));
  // Putting off writes no entries and keeps both of the rent's order lines.
  EXPECT_EQ(db.count("repeat_details"), 2);
}

TEST_F(RepeatPayoffTest, TheCheckBoxAndThePutOffDate) {
  AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -300, -1, 100);
  auto p = open();
  p->setPay(0, false);
  EXPECT_EQ(p->rows()[0].putOff, kToday.addDays(1));  // tomorrow is proposed
  // Yesterday and an invalid date are refused with the same message. Today is the earliest date
  // allowed.
  EXPECT_EQ(p->setPutOff(0, kToday.addDays(-1)), "Kuupäev ei saa olla minevikus");
  EXPECT_EQ(p->setPutOff(0, QDate()), "Kuupäev ei saa olla minevikus");
  EXPECT_EQ(p->rows()[0].putOff, kToday.addDays(1));  // refused edits change nothing
  EXPECT_EQ(p->setPutOff(0, kToday), "");
  EXPECT_EQ(p->rows()[0].putOff, kToday);
  // Ticking the row again clears the put-off date.
  p->setPay(0, true);
  EXPECT_FALSE(p->rows()[0].putOff);
  EXPECT_TRUE(p->rows()[0].pay);
}

TEST_F(RepeatPayoffTest, TransferAmountEdits) {
  AddSavingsTransfer(db, {2024, 3, 5});
  struct Case {
    const char* text;
    QString message;
    double paying;  // the paying leg's amount afterwards; a refused edit keeps the last
  };
  // The cases run in order on the same row, so each refused text keeps the last accepted value,
  // which is 0. The paying leg is negative with or without a minus in the text: "120" gives -120
  // and "-50,5" gives -50.5. The decimal comma is accepted, but "1,234" is refused.
  const Case cases[] = {
      {"120", "", -120},        {"-50,5", "", -50.5},  {"0", "", 0},
      {"abc", "Vigane arv", 0}, {"", "Vigane arv", 0}, {"1,234", "Vigane arv", 0},
  };
  auto p = open();
  for (const Case& c : cases) {
    EXPECT_EQ(p->setTransferAmount(0, c.text), c.message) << c.text;
    const PayoffRow& r = p->rows()[0];
    EXPECT_EQ(r.amount.toDouble(), c.paying) << c.text;
  }
  p->confirm();
  const PayoffRow& r = p->rows()[0];
  // The last accepted amount, 0, is written to both legs.
  EXPECT_EQ(income(r.entryId), 0);
  EXPECT_EQ(income(r.otherEntryId), 0);
  EXPECT_EQ(db.value("select income from repeat where id=30").asDouble(), -100);  // the order is not changed
}

TEST_F(RepeatPayoffTest, ATransferAmountGoesToBothLegsWithOppositeSigns) {
  AddSavingsTransfer(db, {2024, 3, 5});
  auto p = open();
  // One amount gives the paying leg -75 and the receiving leg +75.
  EXPECT_EQ(p->setTransferAmount(0, "75"), "");
  p->confirm();
  EXPECT_EQ(income(p->rows()[0].entryId), -75);
  EXPECT_EQ(income(p->rows()[0].otherEntryId), 75);
}

TEST_F(RepeatPayoffTest, ResplitSetsTheAmountSignedByTheKind) {
  AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -300, -1, 100);
  AddOrderLine(db, 21, 20, 300, 12);
  AddOrder(db, 25, 1, {2024, 3, 2}, "Tööandja", 1500, 1, 100);
  AddOrderLine(db, 26, 25, 1500, 2);
  auto p = open();
  // resplit takes an unsigned total and the lines. The row's kind sets the sign: the expense
  // becomes -25000 and the income +25000.
  p->resplit(0, Cents(25000), {{12, Cents(20000)}, {11, Cents(5000)}, {21, Cents(0)}});
  p->resplit(1, Cents(25000), {{2, Cents(15000)}, {3, Cents(10000)}});
  EXPECT_EQ(p->rows()[0].amount, Cents(-25000));
  EXPECT_EQ(p->rows()[1].amount, Cents(25000));
  p->confirm();
  EXPECT_EQ(income(p->rows()[0].entryId), -250);
  EXPECT_EQ(income(p->rows()[1].entryId), 250);
  // The line of zero on category 21 is not written, so only the two lines with amounts reach the
  // entry.
  EXPECT_EQ(db.count("movement_details", QString("master_id=%1").arg(p->rows()[0].entryId)), 2);  // no 0.004 line
  EXPECT_EQ(db.value(QString("select sum(amount) from movement_details where master_id=%1").arg(p->rows()[1].entryId))
                .asDouble(),
            250);
  EXPECT_EQ(db.count("repeat_details", "master_id=20"), 1);  // the order keeps its own lines
}

TEST_F(RepeatPayoffTest, CancelAndDroppingTheWindowLeaveTheBookAsItWas) {
  AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -300, -1, 100);
  AddOrderLine(db, 21, 20, 300, 12);
  AddSavingsTransfer(db, {2024, 3, 5});
  const QString before = book();
  {
    // Edits followed by cancel() must undo the entries written when the payment opened.
    auto p = open();
    p->setPay(1, false);
    p->resplit(0, Cents(10000), {{12, Cents(10000)}});
    p->cancel();
    EXPECT_FALSE(p->isOpen());
  }
  EXPECT_EQ(book(), before);
  {
    auto p = open();
    // This payment is destroyed with neither confirm() nor cancel(), and the book must still be as
    // it was.
    p->setTransferAmount(1, "10");
  }  // closed without OK
  EXPECT_EQ(book(), before);
}

// OK announces once, after the commit, the accounts whose entries it wrote or
// removed and the orders it moved on; Cancel and dropping the payment
// announce nothing, though entries were written and orders taken.
TEST_F(RepeatPayoffTest, OkAnnouncesTheAccountsAndTheOrdersCancelNothing) {
  // The salary order on account 3 adds that account to the announcement, so the announced accounts
  // are 1 (rent), 1 and 2 (transfer) and 3 (salary).
  AddAccount(db, 3, "Kaart");
  struct Case {
    const char* what;
    std::function<void(StandingPayment&)> finish;
    bool announced;
  };
  const std::vector<Case> cases = {
      {"paying all", [](StandingPayment& p) { p.confirm(); }, true},
      {"an amount and a split, then OK",
       [](StandingPayment& p) {
         p.setTransferAmount(1, "10");
         p.resplit(0, Cents(10000), {{12, Cents(10000)}});
         p.confirm();
       },
       true},
      {"putting everything off",
       [](StandingPayment& p) {
         for (int i = 0; i < 3; ++i) p.setPay(i, false);
         p.confirm();
       },
       true},
      {"Cancel",
       [](StandingPayment& p) {
         p.setTransferAmount(1, "10");
         p.cancel();
       },
       false},
      {"dropped without OK", [](StandingPayment&) {}, false},
  };
  for (const Case& c : cases) {
    // Each case clears all four tables, detail rows before their masters, and writes the same four
    // orders again.
    db.exec("delete from movement_details");
    db.exec("delete from movements");
    db.exec("delete from repeat_details");
    db.exec("delete from repeat");
    AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -300, -1, 100);
    AddOrderLine(db, 21, 20, 300, 12);
    AddSavingsTransfer(db, {2024, 3, 5});
    // Due on 6 March, this order is listed as the third row.
    AddOrder(db, 40, 3, {2024, 3, 6}, "Tööandja", 1500, 1, 100);
    std::vector<db::BookChanges> heard;
    QObject listener;
    // The listener is the connection's context object, so the connection ends when the listener is
    // destroyed at the end of the iteration, and handlers do not pile up across cases.
    QObject::connect(&db.conn().announcer(), &db::BookAnnouncer::changed, &listener,
                     [&](const db::BookChanges& changes) { heard.push_back(changes); });
    {
      auto p = open();
      ASSERT_EQ(p->rows().size(), 3u) << c.what;
      c.finish(*p);
      // Nothing is heard before the payment's own commit.
      if (!c.announced) {
        EXPECT_TRUE(heard.empty()) << c.what;
      }
    }
    // Cancelled or dropped payments are checked again after the payment is destroyed, since
    // destruction must not announce either.
    if (!c.announced) {
      EXPECT_TRUE(heard.empty()) << c.what;
      continue;
    }
    // Exactly one announcement is made, even when every row is put off. It names entries and
    // standing orders but not accounts.
    ASSERT_EQ(heard.size(), 1u) << c.what;
    EXPECT_EQ(heard[0].accounts(), (std::set<int>{1, 2, 3})) << c.what;
    EXPECT_TRUE(heard[0].has(db::BookPart::Entries)) << c.what;
    EXPECT_TRUE(heard[0].has(db::BookPart::StandingOrders)) << c.what;
    EXPECT_FALSE(heard[0].has(db::BookPart::Accounts)) << c.what;
  }
}

TEST_F(RepeatPayoffTest, AnotherPaymentOrAnOrderBeingEditedIsReportedNotWaitedFor) {
  AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -300, -1, 100);
  AddSavingsTransfer(db, {2024, 3, 5});
  // A second connection stands for another program using the same book.
  db::Connection second;
  second.open(db.params());
  {
    // A second program paying at the same time.
    auto first = open();
    StandingPayment other(second, kToday);
    try {
      // The first payment is still open, so this open() must throw at once with kBusy, not block.
      other.open();
      ADD_FAILURE() << "the second payment opened";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.text(), StandingPayment::kBusy);
    }
    EXPECT_FALSE(other.isOpen());
    EXPECT_TRUE(other.rows().empty());
    // The blocked payment has no rows and is not open, and it does not stop the first payment from
    // finishing.
    first->confirm();
  }
  {
    // The receiving leg of the transfer changed and not yet committed elsewhere.
    db::Transaction editing(second);
    // The receiving leg is edited on the second connection and left uncommitted while the payment
    // tries to open.
    db::ExecSql(second, editing, "update repeat set details='Muudetud' where id=31");
    const QString before = book();
    // On 1 May both legs of the transfer are due, so opening must touch order 31 and meets the
    // uncommitted edit.
    StandingPayment p(db.conn(), QDate(2024, 5, 1));
    EXPECT_THROW(p.open(), db::DbError);
    EXPECT_FALSE(p.isOpen());
    editing.rollback();
    // After the rollback, the failed open must have left nothing behind in the book.
    EXPECT_EQ(book(), before);
  }
}

// The kill test: a child run of this program opens the payment and dies
// without a word; the book must be as before.
TEST_F(RepeatPayoffTest, KilledWhilePayingLeavesTheBookUnchanged) {
  AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -300, -1, 100);
  AddOrderLine(db, 21, 20, 300, 12);
  AddSavingsTransfer(db, {2024, 3, 5});
  const QString before = book();
  // The test's own connection is closed before the child opens the same database file.
  db.disconnect();
  QProcess child;
  const QTemporaryDir engineFolder;
  QProcessEnvironment env = test::KilledChildEnvironment(engineFolder);
  env.insert("SENTOR_PAYOFF_KILL_DB", db.path());
  child.setProcessEnvironment(env);
  // The child is this same test program, run only on the PayoffKillChild test and given the
  // database path in SENTOR_PAYOFF_KILL_DB.
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PayoffKillChild.*"});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  // A crash exit together with the marker line shows the child died after writing entries, not
  // before.
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << out.toStdString();
  EXPECT_TRUE(out.contains("payment open, entries written")) << out.toStdString();
  db.reconnect();
  EXPECT_EQ(book(), before);
}

TEST(PayoffKillChild, OpensPaysAndDies) {
  const QString path = qEnvironmentVariable("SENTOR_PAYOFF_KILL_DB");
  // In an ordinary run the variable is empty, so this test only skips.
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of the kill test";
  db::ConnectParams params;
  params.path = path;
  auto* conn = new db::Connection;  // never closed: the process dies holding it
  conn->open(params);
  // The payment is also never deleted, so neither its destructor nor cancel() runs before the
  // signal.
  auto* p = new StandingPayment(*conn, kToday);
  p->open();
  // Two rows, the rent and the transfer, since this book has no salary order.
  ASSERT_EQ(p->rows().size(), 2u);
  p->setPay(0, false);
  p->setTransferAmount(1, "55");
  std::fputs("payment open, entries written\n", stdout);
  // Flushed by hand, because SIGKILL ends the process without flushing stdio buffers and the
  // parent would miss the line.
  std::fflush(stdout);
  // SIGKILL cannot be caught, so the process ends with the payment open and its entries
  // uncommitted.
  std::raise(SIGKILL);
}

}  // namespace
