// The write pattern: checks in their order, incomes, expenses, splits,
// transfers, correspondents, and what a database error leaves behind.
#include "RegisterFixture.h"
#include "register/EntryList.h"
#include "register/EntryWriter.h"
#include "register/RowOperations.h"

using namespace sentor;
using namespace sentor::test;

namespace {

// Every test starts with the categories and two accounts, 1 "Pank" and 2 "Rahakott", and uses a
// writer on the movements tables that shares the test's transaction.
class EntryWriterTest : public RegisterDbTest {
 protected:
  void SetUp() override {
    RegisterDbTest::SetUp();
    AddCategories(db);
    AddAccount(db, 1, "Pank", 100);
    AddAccount(db, 2, "Rahakott", 0);
    // Rows are added to db before start(), since the test book is shut once the data module has
    // started.
    start();
    // The transaction is made after start() because it runs on the module's connection.
    tra = std::make_unique<db::Transaction>(dm->connection);
    writer = std::make_unique<EntryWriter>(dm->connection, *tra, EntryTables::movements());
  }
  // Builds a valid expense from account 1 dated 05.03.2008; a category of 0 leaves the category
  // text empty, which is the form the transfer builder needs.
  static EntryDraft expense(const QString& amount, int category = 21) {
    EntryDraft d;
    d.kind = kindExpense;
    d.accountId = 1;
    d.accountName = "Pank";
    d.amountText = amount;
    d.dateText = "05.03.2008";
    d.categoryText = category ? "Pood" : "";
    d.categoryId = category;
    d.corresp = "Selver";
    d.details = "Toidukraam";
    return d;
  }
  // Starts from a category-less expense and clears the payee; the other account is named
  // "Rahakott" only for id 2 and "Pank" for every other id, including an unknown one such as 99.
  static EntryDraft transfer(const QString& amount, std::optional<int> other) {
    EntryDraft d = expense(amount, 0);
    d.kind = kindTransfer;
    d.corresp.clear();
    d.otherAccountId = other;
    d.otherAccountName = other == 2 ? "Rahakott" : "Pank";
    return d;
  }
  // Takes the draft by value because save can change the draft it is given, as the split test
  // shows; callers keep their own copy unchanged.
  SaveResult save(EntryDraft d) { return writer->save(d); }
  // A fresh list on the same transaction sums the account's rows, returned as a double so it
  // compares with plain numbers such as 1520.5.
  double total(int account) {
    return EntryList(dm->connection, *tra, EntryTables::movements()).total(account).toDouble();
  }
  std::unique_ptr<db::Transaction> tra;
  std::unique_ptr<EntryWriter> writer;
};

// Each case starts from a valid expense and breaks one field, sometimes a later field too, to show
// that only the first failing check in order is reported.
TEST_F(EntryWriterTest, ChecksStopAtTheFirstFailureInOrder) {
  struct Case {
    const char* what;
    std::function<void(EntryDraft&)> change;
    QString message;
  };
  const std::vector<Case> cases = {
      {"empty amount",
       [](EntryDraft& d) {
         // The date is broken as well, but the amount check comes first, so the amount message is
         // the one expected.
         d.amountText = "";
         d.dateText = "x";
       },
       "Palun sisestage ka summa."},
      {"zero amount", [](EntryDraft& d) { d.amountText = "0,00"; }, "Palun sisestage ka summa."},
      {"unreadable amount", [](EntryDraft& d) { d.amountText = "12.345"; }, "Palun sisestage ka summa."},
      {"empty date",
       [](EntryDraft& d) {
         // An empty date together with an empty category shows that the date is checked before the
         // category.
         d.dateText = "";
         d.categoryText = "";
       },
       "Palun sisestage ka kuupäev."},
      {"bad date", [](EntryDraft& d) { d.dateText = "31.02.2008"; }, "Palun sisestage kuupäev õigel kujul (PP.KK.AA)."},
      {"no category",
       [](EntryDraft& d) {
         // A missing category together with a missing payee gives the category message first.
         d.categoryText = "";
         d.corresp = "";
       },
       "Palun sisestage ka liigitus."},
      {"no payee", [](EntryDraft& d) { d.corresp = "  "; }, "Palun sisestage ka maksja/saaja nimi."},
      {"no other account",
       [](EntryDraft& d) {
         // Transfer checks come last: first there must be another account at all, and then it must
         // differ from accountId 1.
         d.kind = kindTransfer;
         d.otherAccountId.reset();
       },
       "Palun valige konto, kuhu raha üle kanda."},
      {"same account",
       [](EntryDraft& d) {
         d.kind = kindTransfer;
         d.otherAccountId = 1;
       },
       "Palun valige erinev konto."},
  };
  for (const Case& c : cases) {
    EntryDraft d = expense("12,50");
    c.change(d);
    const SaveResult r = writer->save(d);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
  }
  // No refused draft may leave an entry or a line behind.
  EXPECT_EQ(count("movements"), 0);
  EXPECT_EQ(count("movement_details"), 0);
}

TEST_F(EntryWriterTest, IncomeAndExpenseRowsLinesAndCorrespondent) {
  // Income with category 2; "1 500,00" uses a space between thousands and a decimal comma and is
  // read as 1500.
  EntryDraft in = expense("1 500,00", 2);
  in.kind = kindIncome;
  in.categoryText = "Põhipalk";
  in.corresp = "Tööandja";
  ASSERT_TRUE(writer->save(in).ok);
  EntryDraft out = expense("-20.5");  // a negative expense is money coming in
  const SaveResult r = writer->save(out);
  ASSERT_TRUE(r.ok) << r.message.toStdString();

  // Income is stored positive with ttype 1.
  EXPECT_EQ(value("select income from movements where benname='Tööandja' and ttype=1").asDouble(), 1500);
  // An expense of -20.5 is stored with income 20.5: the expense sign is turned over in the entry's
  // income column.
  EXPECT_EQ(value(QString("select income from movements where id=%1").arg(r.id)).asDouble(), 20.5);
  // Expenses carry ttype -1, and pair stays null on the next line because only transfers are
  // paired.
  EXPECT_EQ(value(QString("select ttype from movements where id=%1").arg(r.id)).asInt(), -1);
  EXPECT_TRUE(value(QString("select pair from movements where id=%1").arg(r.id)).isNull());
  EXPECT_EQ(value(QString("select cast(mdate as date) from movements where id=%1").arg(r.id)).asDate(),
            QDate(2008, 3, 5));
  // One line each, the amount as entered.
  EXPECT_EQ(count("movement_details"), 2);
  // The split line keeps the amount as typed, -20.5, unlike the entry's income column above.
  EXPECT_EQ(
      value(QString("select amount from movement_details where master_id=%1 and expense=21").arg(r.id)).asDouble(),
      -20.5);
  // Both taught their correspondent.
  EXPECT_EQ(value("select expense from companies where name='Tööandja'").asInt(), 2);
  EXPECT_EQ(value("select details from companies where name='Selver'").asString(), "Toidukraam");
  ASSERT_EQ(writer->readCorrespondents(kindExpense).size(), 1u);
  // The learned amount is also the expense as typed: -2050 cents.
  EXPECT_EQ(writer->readCorrespondents(kindExpense)[0].amount, Cents(-2050));
  // The two entries add up to 1500 + 20.5.
  EXPECT_EQ(total(1), 1520.5);
}

// Latvian, Lithuanian, Polish and Cyrillic letters are stored as typed, in
// entries, split entries, transfers and the correspondents they teach.
TEST_F(EntryWriterTest, EveryLetterIsStored) {
  struct Case {
    const char* what;
    std::function<void(EntryDraft&)> change;
    QString benname;  // as stored on the entry
    QString details;
  };
  const std::vector<Case> cases = {
      {"payee", [](EntryDraft& d) { d.corresp = "SIA Rīgas ūdens"; }, "SIA Rīgas ūdens", "Toidukraam"},
      {"payer",
       [](EntryDraft& d) {
         d.kind = kindIncome;
         d.corresp = "ООО Ромашка";
         d.details = "подарок";
       },
       "ООО Ромашка", "подарок"},
      {"explanation", [](EntryDraft& d) { d.details = "Kaunas, Šiauliai ąžuolas"; }, "Selver",
       "Kaunas, Šiauliai ąžuolas"},
      {"split entry's payee",
       [](EntryDraft& d) {
         // Split lines of 1000 and 250 cents add up to the 12,50 entered, so the split passes the
         // sum check.
         d.categoryText = kSplitText;
         d.split = {{21, Cents(1000)}, {11, Cents(250)}};
         d.corresp = "Żabka Polska";
       },
       "Żabka Polska", "Toidukraam"},
      {"transfer's explanation",
       [](EntryDraft& d) {
         d.kind = kindTransfer;
         d.otherAccountId = 2;
         // A transfer stores the other account's name as its benname, which is why "Rahakott" is
         // expected.
         d.otherAccountName = "Rahakott";
         d.details = "Liepāja";
       },
       "Rahakott", "Liepāja"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryDraft d = expense("12,50");
    c.change(d);
    const SaveResult r = writer->save(d);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(value(QString("select benname from movements where id=%1").arg(r.id)).asString(), c.benname);
    EXPECT_EQ(value(QString("select details from movements where id=%1").arg(r.id)).asString(), c.details);
  }
  // The income case taught its payer the Cyrillic explanation unchanged.
  EXPECT_EQ(value("select details from companies where name='ООО Ромашка'").asString(), "подарок");
  // Exactly one correspondent row for the Latvian name.
  EXPECT_EQ(count("companies", "name='SIA Rīgas ūdens'"), 1);
}

// The stored lines always add up to the entry: not even a cent may differ.
TEST_F(EntryWriterTest, SplitLinesMustSumToTheEntryExactly) {
  struct Case {
    std::vector<SplitLine> lines;
    bool ok;
    QString message;
    int stored;
  };
  // Cases that fail by 1 or 2 cents show that the lines must match exactly; for example 6000 +
  // 3999 = 9999 cents appears as "99,99" against "100,00".
  const std::vector<Case> cases = {
      {{{21, Cents(6000)}, {11, Cents(4000)}}, true, "", 2},
      {{{21, Cents(6000)}, {11, Cents(4000)}, {12, Money()}}, true, "", 2},  // a zero line is not stored
      {{{21, Cents(6000)}, {11, Cents(3999)}}, false, "Kulude jaotuse summa 99,99 ei võrdu üldsummaga 100,00 .", 0},
      {{{21, Cents(6000)}, {11, Cents(4001)}}, false, "Kulude jaotuse summa 100,01 ei võrdu üldsummaga 100,00 .", 0},
      {{{21, Cents(6000)}, {11, Cents(4002)}}, false, "Kulude jaotuse summa 100,02 ei võrdu üldsummaga 100,00 .", 0},
  };
  for (const Case& c : cases) {
    EntryDraft d = expense("100");
    d.categoryText = kSplitText;
    d.split = c.lines;
    const SaveResult r = writer->save(d);
    EXPECT_EQ(r.ok, c.ok) << c.message.toStdString();
    EXPECT_EQ(r.message, c.message);
    if (r.ok) {
      EXPECT_EQ(count("movement_details", QString("master_id=%1").arg(r.id)), c.stored);
    }
  }
  // Only the two cases that pass are saved.
  EXPECT_EQ(count("movements"), 2);
  EXPECT_EQ(count("companies"), 0);  // a split teaches no correspondent
}

TEST_F(EntryWriterTest, ResavingASplitEntryReadsItsStoredLines) {
  EntryDraft d = expense("100");
  d.categoryText = kSplitText;
  d.split = {{21, Cents(6000)}, {11, Cents(4000)}};
  // An id of 0 or less means nothing was saved, so the test stops before resaving.
  const qint64 id = writer->save(d).id;
  ASSERT_GT(id, 0);
  EntryDraft again = expense("100");
  again.rowId = id;
  again.dateText = "06.03.2008";
  again.categoryText = kSplitText;  // the pending split is empty, as after loading the row
  ASSERT_TRUE(writer->save(again).ok);
  // The stored lines come back with the same categories, amounts and order after the resave.
  EXPECT_EQ(writer->readLines(id), (std::vector<SplitLine>{{21, Cents(6000)}, {11, Cents(4000)}}));
  EXPECT_EQ(count("movements"), 1);
  // Turned into a plain entry, the lines give way to one.
  EntryDraft plain = expense("100", 12);
  plain.rowId = id;
  plain.categoryText = "Üür";
  plain.split = {{21, Cents(6000)}, {11, Cents(4000)}};
  ASSERT_TRUE(writer->save(plain).ok);
  EXPECT_TRUE(plain.split.empty());
  EXPECT_EQ(writer->readLines(id), (std::vector<SplitLine>{{12, Cents(10000)}}));
}

TEST_F(EntryWriterTest, NewTransferWritesTwoLegsWithOnePair) {
  // A new transfer writes a -100 sending leg named after the other account and a +100 receiving
  // leg named "Pank", both with ttype 0 and one shared positive pair. It writes no detail lines
  // and no correspondent.
  const SaveResult r = save(transfer("100", 2));
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(count("movements"), 2);
  EXPECT_EQ(count("movement_details"), 0);
  EXPECT_EQ(count("companies"), 0);
  EXPECT_EQ(value("select income from movements where accid=1").asDouble(), -100);
  EXPECT_EQ(value("select benname from movements where accid=1").asString(), "Rahakott");
  EXPECT_EQ(value("select income from movements where accid=2").asDouble(), 100);
  EXPECT_EQ(value("select benname from movements where accid=2").asString(), "Pank");
  EXPECT_EQ(count("movements", "ttype=0 and pair>0"), 2);
  EXPECT_EQ(value("select count(distinct pair) from movements").asInt(), 1);
  EXPECT_EQ(total(1) + total(2), 0);
}

// The receiving leg saved from its own account's register stays receiving:
// only a change of amount (a negative one turns the direction) moves money.
TEST_F(EntryWriterTest, EditingATransferFromTheReceivingSide) {
  struct Case {
    QString amount;
    double receivingIncome;
  };
  // Each case saves a fresh transfer, edits its receiving leg and then clears the table, so every
  // query by accid finds one row.
  for (const Case& c : {Case{"100", 100}, Case{"80", 80}, Case{"-80", -80}}) {
    ASSERT_TRUE(save(transfer("100", 2)).ok);
    const qint64 oldPair = value("select pair from movements where accid=2").asInt();
    const qint64 receiving = value("select id from movements where accid=2").asInt();
    EntryDraft d = transfer(c.amount, 1);
    d.accountId = 2;
    d.accountName = "Rahakott";
    d.otherAccountName = "Pank";
    d.rowId = receiving;
    // Giving the old pair and receiving=true marks the edit as coming from account 2's side.
    d.rowPair = oldPair;
    d.receiving = true;
    d.details = "Parandatud";
    ASSERT_TRUE(writer->save(d).ok) << c.amount.toStdString();
    EXPECT_EQ(count("movements"), 2) << c.amount.toStdString();
    // The edit moves both legs to a new pair, so no row keeps the old one.
    EXPECT_EQ(count("movements", QString("pair=%1").arg(oldPair)), 0) << c.amount.toStdString();
    // "-80" turns the direction around: the receiving leg gets -80 and account 1 gets +80.
    EXPECT_EQ(value(QString("select income from movements where id=%1").arg(receiving)).asDouble(), c.receivingIncome)
        << c.amount.toStdString();
    EXPECT_EQ(value("select income from movements where accid=1").asDouble(), -c.receivingIncome)
        << c.amount.toStdString();
    EXPECT_EQ(value("select benname from movements where accid=1").asString(), "Rahakott");
    EXPECT_EQ(count("movements", "details='Parandatud'"), 2);
    EXPECT_EQ(value("select count(distinct pair) from movements").asInt(), 1);
    // Clearing and committing here resets the table before the next case's fresh transfer.
    db::ExecSql(dm->connection, *tra, "delete from movements");
    tra->commit();
  }
}

// Books of the old program hold many transfers under one PAIR (every payment
// of a standing transfer order). Deleting or re-saving one leg changes that
// payment's two rows and no other, also when the date or the amount changes.
TEST_F(EntryWriterTest, ATransferLegTakesOnlyItsOwnPartner) {
  // Two layouts times two legs times four acts gives 16 cases.
  enum Act { DeleteIt, Resave, NewDate, NewAmount };
  struct Case {
    const char* what;
    bool sharedPair;  // three monthly payments under one PAIR, else one transfer
    bool receiving;   // acting on the receiving leg
    Act act;
  };
  std::vector<Case> cases;
  for (const bool shared : {false, true})
    for (const bool receiving : {false, true})
      for (const Act act : {DeleteIt, Resave, NewDate, NewAmount})
        cases.push_back({shared ? "three payments" : "one transfer", shared, receiving, act});
  // Every row given here but the acted-on payment's, as stored.
  const auto others = [this](qint64 a, qint64 b) {
    QStringList out;
    // Starting and committing around the read keeps it from leaving the shared transaction open
    // for the writer.
    tra->ensureStarted();
    db::Query q(
        dm->connection, *tra,
        QString(
            "select id, accid, mdate, income, pair from movements where id < 100 and id not in (%1, %2) order by id")
            .arg(a)
            .arg(b));
    for (q.open(); !q.eof(); q.next())
      out << QString("%1 %2 %3 %4 %5")
                 .arg(q.field(0).asInt())
                 .arg(q.field(1).asInt())
                 .arg(q.field(2).asDate().toString("dd.MM"), q.field(3).asMoney().toPlain())
                 .arg(q.field(4).asInt());
    q.close();
    tra->commit();
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        QString("%1, %2 leg, act %3").arg(c.what, c.receiving ? "receiving" : "sending").arg(c.act).toStdString());
    tra->ensureStarted();
    db::ExecSql(dm->connection, *tra, "delete from movements");
    const int pair = c.sharedPair ? 7777 : 7;
    const int months = c.sharedPair ? 3 : 1;
    const QString insertLeg =
        "insert into movements (id, accid, mdate, benname, income, ttype, pair) "
        "values (%1, %2, '2008-%3-20', '%4', %5, 0, %6)";
    // Month m uses ids 8+2m for sending and 9+2m for receiving: 10/11 in January, 12/13 in
    // February, 14/15 in March, all dated the 20th.
    for (int m = 1; m <= months; ++m) {
      db::ExecSql(dm->connection, *tra, insertLeg.arg(8 + 2 * m).arg(1).arg(m).arg("Rahakott").arg(-100).arg(pair));
      db::ExecSql(dm->connection, *tra, insertLeg.arg(9 + 2 * m).arg(2).arg(m).arg("Pank").arg(100).arg(pair));
    }
    tra->commit();
    // The payment acted on: 20.02 of three, or the only one.
    const qint64 sending = c.sharedPair ? 12 : 10, receiving = sending + 1;
    const qint64 leg = c.receiving ? receiving : sending, partner = c.receiving ? sending : receiving;
    // The other payments' rows are captured before the act and compared after it.
    const QStringList before = others(sending, receiving);

    if (c.act == DeleteIt) {
      RowOperations ops(*tra, *writer);
      tra->ensureStarted();
      // The row to remove is read inside a started transaction, which is committed before remove
      // runs.
      const std::vector<EntryRow> rows = EntryList(dm->connection, *tra, EntryTables::movements()).rowsById({leg});
      tra->commit();
      ASSERT_TRUE(ops.remove(rows).ok());
      EXPECT_EQ(count("movements", QString("id in (%1, %2)").arg(sending).arg(receiving)), 0);
    } else {
      // Acting from the receiving side makes account 1 the other account, and NewAmount changes
      // 100 to 75.
      EntryDraft d = transfer(c.act == NewAmount ? "75" : "100", c.receiving ? 1 : 2);
      d.accountId = c.receiving ? 2 : 1;
      d.accountName = c.receiving ? "Rahakott" : "Pank";
      d.rowId = leg;
      d.rowPair = pair;
      d.receiving = c.receiving;
      // The date stays as stored unless the case changes it.
      d.dateText = c.act == NewDate ? "25.02.2008" : (c.sharedPair ? "20.02.2008" : "20.01.2008");
      ASSERT_TRUE(writer->save(d).ok);
      // The partner's old row is gone, and the next lines check that the leg's new pair holds
      // exactly two rows summing to zero.
      EXPECT_EQ(count("movements", QString("id=%1").arg(partner)), 0);
      const qint64 newPair = value(QString("select pair from movements where id=%1").arg(leg)).asInt();
      EXPECT_EQ(count("movements", QString("pair=%1").arg(newPair)), 2);
      EXPECT_EQ(value(QString("select sum(income) from movements where pair=%1").arg(newPair)).asDouble(), 0);
    }
    // Any other payments under PAIR 7777 are left exactly as they were.
    EXPECT_EQ(others(sending, receiving).join(", "), before.join(", "));
    // Delete removes the acted-on pair; an edit keeps the count at two rows per month.
    EXPECT_EQ(count("movements"), 2 * months - (c.act == DeleteIt ? 2 : 0));
  }
}

TEST_F(EntryWriterTest, DatabaseErrorRollsBackTheWholeEntry) {
  ASSERT_TRUE(save(transfer("100", 2)).ok);
  const qint64 sending = value("select id from movements where accid=1").asInt();
  const qint64 pair = value("select pair from movements where accid=1").asInt();
  // Edit the transfer towards an account that does not exist: the new leg
  // fails, and the old one must not be lost with it.
  EntryDraft d = transfer("50", 99);
  d.rowId = sending;
  d.rowPair = pair;
  const SaveResult r = writer->save(d);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.isEmpty());
  // The old legs stay, still under their pair and with the receiving income of 100, so the failed
  // save changed nothing.
  EXPECT_EQ(count("movements", QString("pair=%1").arg(pair)), 2);
  EXPECT_EQ(value("select income from movements where accid=2").asDouble(), 100);
  // The writer goes on working afterwards.
  EXPECT_TRUE(save(expense("5")).ok);
}

TEST_F(EntryWriterTest, StandingOrderTablesCarryThePeriod) {
  // A writer on the repeat tables stores both legs in the repeat table with their period and
  // touches no movements.
  EntryWriter orders(dm->connection, *tra, EntryTables::repeats());
  EntryDraft d = transfer("30", 2);
  d.period = 600;
  ASSERT_TRUE(orders.save(d).ok);
  EXPECT_EQ(count("repeat", "period=600"), 2);
  EXPECT_EQ(count("movements"), 0);
  const std::vector<EntryRow> rows = EntryList(dm->connection, *tra, EntryTables::repeats()).rows(1);
  ASSERT_EQ(rows.size(), 1u);
  // The list reads the period back, and the row is named after the other account.
  EXPECT_EQ(rows[0].period, 600);
  EXPECT_EQ(rows[0].benName, "Rahakott");
}

// Every kind of write announces, after its commit, the accounts whose rows
// it changed, and nothing else; a refused or failed write announces nothing.
TEST_F(EntryWriterTest, EveryWriteAnnouncesTheAccountsItChanged) {
  // The test book is shut once the data module has started: write through the module's connection.
  auto exec = [this](const QString& sql) {
    db::ExecSql(dm->connection, *tra, sql);
    tra->commit();
  };
  // Account 3 is the target for the move case.
  exec("insert into accounts (id, name, atype, number, balance) values (3, 'Kaart', 1, '', 0)");
  struct Case {
    const char* what;
    std::function<bool()> write;
    std::set<int> accounts;
    bool orders = false;
  };
  // Takes the account's first movements row; at(0) throws if the account has none.
  auto legOf = [this](int account) {
    return EntryList(dm->connection, *tra, EntryTables::movements()).rows(account).at(0);
  };
  // A refused or failed save announces nothing, and a standing order announces only the
  // StandingOrders part, with no accounts.
  const std::vector<Case> cases = {
      {"an expense", [this] { return save(expense("5")).ok; }, {1}},
      {"a transfer", [this] { return save(transfer("5", 2)).ok; }, {1, 2}},
      {"a refused save", [this] { return !save(expense("")).ok; }, {}},
      {"a failed save", [this] { return !save(transfer("5", 99)).ok; }, {}},
      {"deleting a transfer leg",
       [this, legOf] { return RowOperations(*tra, *writer).remove({legOf(2)}).ok(); },
       {1, 2}},
      {"moving a row", [this, legOf] { return RowOperations(*tra, *writer).move({legOf(1)}, 3).ok(); }, {1, 3}},
      {"a standing order",
       [this] {
         EntryDraft d = transfer("30", 2);
         d.period = 600;
         return EntryWriter(dm->connection, *tra, EntryTables::repeats()).save(d).ok;
       },
       {},
       true},
  };
  for (const Case& c : cases) {
    exec("delete from movement_details");
    exec("delete from movements");
    // The rows that the delete and the move work on.
    if (QString(c.what).startsWith("deleting")) {
      ASSERT_TRUE(save(transfer("7", 2)).ok);
    } else if (QString(c.what).startsWith("moving")) {
      ASSERT_TRUE(save(expense("7")).ok);
    }
    std::vector<db::BookChanges> heard;
    // The listener is the connection's context: when it is destroyed at the end of each pass the
    // slot is disconnected, so a later case never adds to this pass's heard.
    QObject listener;
    QObject::connect(&dm->connection.announcer(), &db::BookAnnouncer::changed, &listener,
                     [&](const db::BookChanges& changes) { heard.push_back(changes); });
    ASSERT_TRUE(c.write()) << c.what;
    if (c.accounts.empty() && !c.orders) {
      EXPECT_TRUE(heard.empty()) << c.what;
      continue;
    }
    // One write gives exactly one announcement, even a transfer that touches two accounts.
    ASSERT_EQ(heard.size(), 1u) << c.what;
    EXPECT_EQ(heard[0].accounts(), c.accounts) << c.what;
    // The Entries part is set only when some account's rows changed, and the Accounts part is
    // never set.
    EXPECT_EQ(heard[0].has(db::BookPart::Entries), !c.accounts.empty()) << c.what;
    EXPECT_EQ(heard[0].has(db::BookPart::StandingOrders), c.orders) << c.what;
    EXPECT_FALSE(heard[0].has(db::BookPart::Accounts)) << c.what;
  }
}

}  // namespace
