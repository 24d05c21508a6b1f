// The register's count and balance come from kept figures, not from reading
// the account: after every kind of write, by this program or another one
// writing the same book, they equal what the account's rows add up to, and
// the newest page read backwards is the same page read forwards.
#include "RegisterFixture.h"
#include "register/EntryList.h"
#include "register/EntryWriter.h"
#include "standing/StandingPayment.h"

#include <functional>

using namespace sentor;
using namespace sentor::test;

namespace {

class KeptTotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RaiseGenerators(db);
    AddCategories(db);
    AddAccount(db, 1, "Pank", 100);
    AddAccount(db, 2, "Rahakott", 0);
  }

  // One write of this program, committed as the program commits it.
  void write(const std::function<void(EntryWriter&)>& change) {
    db::Transaction tra(db.conn());
    db::TransactionGuard guard(tra);
    EntryWriter writer(db.conn(), tra, EntryTables::movements());
    change(writer);
    guard.commit();
  }

  static EntryDraft draft(int kind, const QString& amount, qint64 rowId = 0) {
    EntryDraft d;
    d.kind = kind;
    d.rowId = rowId;
    d.accountId = 1;
    d.accountName = "Pank";
    d.amountText = amount;
    d.dateText = "05.03.2008";
    d.categoryText = kind == kindIncome ? "Põhipalk" : "Pood";
    d.categoryId = kind == kindIncome ? 2 : 21;
    d.corresp = "Selver";
    if (kind == kindTransfer) {
      d.otherAccountId = 2;
      d.otherAccountName = "Rahakott";
    }
    return d;
  }

  qint64 saved(EntryWriter& w, EntryDraft d) {
    EXPECT_EQ(w.check(d), QString());
    return w.write(d);
  }

  // The list's figures against the rows themselves, for every account.
  void expectKeptEqualsRows(const std::string& after) {
    SCOPED_TRACE(after);
    db::Transaction read(db.conn(), db::Transaction::Isolation::ReadCommitted, db::Transaction::Access::ReadOnly);
    EntryList list(db.conn(), read, EntryTables::movements());
    for (const int account : {1, 2}) {
      SCOPED_TRACE(account);
      const QString where = QString("accid=%1").arg(account);
      const int n = list.count(account);
      EXPECT_EQ(n, db.count("movements", where));
      Money sum;
      for (const EntryRow& r : list.rowsById(list.keys(account))) sum += r.income;
      EXPECT_EQ(list.total(account), sum);
      const std::vector<qint64> all = list.keys(account);
      for (const int page : {1, 3}) {
        if (n == 0) break;
        const int from = std::max(0, n - page);
        const std::vector<qint64> newest = list.keys(account, {}, from, n - from, n);
        EXPECT_EQ(newest, std::vector<qint64>(all.begin() + from, all.end()));
      }
    }
    read.commit();
  }

  qint64 parts(int account) { return db.count("account_totals", QString("accid=%1").arg(account)); }

  TestDb db;
};

// One write after another, each kind once, the figures checked after each.
TEST_F(KeptTotalsTest, BalanceEqualsTheSumOfTheEntriesAfterEveryKindOfWrite) {
  qint64 expense = 0, transfer = 0, imported = 0;
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"insert", [&] { write([&](EntryWriter& w) { expense = saved(w, draft(kindExpense, "12,34")); }); }},
      {"income", [&] { write([&](EntryWriter& w) { saved(w, draft(kindIncome, "1500")); }); }},
      {"edit of the amount", [&] { write([&](EntryWriter& w) { saved(w, draft(kindExpense, "56,78", expense)); }); }},
      {"edit into an income", [&] { write([&](EntryWriter& w) { saved(w, draft(kindIncome, "0,01", expense)); }); }},
      {"transfer", [&] { write([&](EntryWriter& w) { transfer = saved(w, draft(kindTransfer, "200")); }); }},
      {"transfer edited",
       [&] { write([&](EntryWriter& w) { transfer = saved(w, draft(kindTransfer, "250,50", transfer)); }); }},
      {"move to another account",
       [&] {
         write([&](EntryWriter& w) {
           const std::vector<EntryRow> rows = EntryList(db.conn(), db.tra(), w.tables()).rowsById({expense});
           ASSERT_EQ(rows.size(), 1u);
           w.moveRow(rows.front(), 2);
         });
       }},
      {"amount alone", [&] { write([&](EntryWriter& w) { w.setIncome(expense, 2, Money::fromUnits(-999)); }); }},
      {"delete of a transfer", [&] { write([&](EntryWriter& w) { w.deleteEntry(transfer); }); }},
      {"delete", [&] { write([&](EntryWriter& w) { w.deleteRow(expense, 2); }); }},
      {"import",
       [&] {
         write([&](EntryWriter& w) {
           EntryWriter::Batch batch(w);
           imported = w.takeIds(3);
           for (int i = 0; i < 3; ++i) {
             EntryRow r;
             r.id = imported + i;
             r.accid = 1 + i % 2;
             r.date = QDate(2009, 1, 1 + i);
             r.benName = "Maxima";
             r.income = Money::fromUnits(-1001 * (i + 1));
             r.ttype = kindExpense;
             batch.insert(r, QString("REF%1").arg(i));
             batch.storeLines(r.id, r.accid, {{21, -r.income}});
           }
           batch.remove(imported + 1, 2);
         });
       }},
      {"standing-order payment",
       [&] {
         db.exec("insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
                 "values (40, 1, '2010-01-10', 'Elektrum', -33.33, -1, 0, 100)");
         db.exec("insert into repeat_details (id, master_id, amount, expense) values (41, 40, 33.33, 11)");
         db.exec("insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
                 "values (42, 1, '2010-01-12', 'Rahakott', -40, 0, 8, 100)");
         db.exec("insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
                 "values (43, 2, '2010-01-12', 'Pank', 40, 0, 8, 100)");
         StandingPayment payment(db.conn(), QDate(2010, 1, 20));
         payment.open();
         ASSERT_EQ(payment.rows().size(), 2u);
         payment.confirm();
       }},
      {"category deletion", [&] { write([&](EntryWriter& w) { w.deleteCategoryLines(21); }); }},
      {"another program's own statements",
       [&] {
         db.exec("update movements set income=income-0.05 where accid=1");
         db.exec(QString("update movements set accid=2 where id=%1").arg(imported));
         db.exec("delete from movements where income > 1000");
       }},
  };
  for (const Case& c : cases) {
    c.run();
    expectKeptEqualsRows(c.what);
  }
  EXPECT_GT(db.count("movements"), 3);
}

// Two family members write the same account at once: neither waits for the
// other, and whatever order the commits and folds come in, the figures are
// the sum of the rows that are there.
TEST_F(KeptTotalsTest, TwoProgramsWritingTheSameAccountKeepItRight) {
  db::Connection other;
  other.open(db.params());
  db::Transaction theirs(other);
  EntryWriter theirWriter(other, theirs, EntryTables::movements());
  EntryDraft d = draft(kindExpense, "7,77");
  d.corresp = "Rimi";  // a payee of its own: the remembered payees are not what is tested
  ASSERT_EQ(theirWriter.check(d), QString());
  theirWriter.write(d);  // not committed yet

  // Ours meanwhile, enough to be folded on the next reading, while theirs is open.
  for (int i = 0; i < EntryList::kFoldAfter + 1; ++i)
    write([&](EntryWriter& w) { saved(w, draft(kindExpense, QString::number(i + 1))); });
  EXPECT_GT(parts(1), EntryList::kFoldAfter);
  expectKeptEqualsRows("ours committed, theirs open, folded");
  EXPECT_EQ(parts(1), 1);

  theirs.commit();
  expectKeptEqualsRows("theirs committed after the fold");

  // Two folds at once: the second gives way, and nothing is counted twice.
  db.exec("insert into movements (id, accid, mdate, income, ttype) values (900, 1, '2011-01-01', -5, -1)");
  db::Transaction foldA(db.conn(), db::Transaction::Isolation::Snapshot);
  db::Transaction foldB(other, db::Transaction::Isolation::Snapshot);
  db::Query a(db.conn(), foldA, EntryTables::movements().foldTotals);
  db::Query b(other, foldB, EntryTables::movements().foldTotals);
  a.setParam("AID", 1);
  b.setParam("AID", 1);
  foldB.ensureStarted();
  a.execute();
  EXPECT_THROW(b.execute(), db::DbError);
  foldA.commit();
  foldB.rollback();
  expectKeptEqualsRows("two folds at once");
  other.close();
}

}  // namespace
