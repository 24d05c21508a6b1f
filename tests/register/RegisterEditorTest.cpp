// The register's editor without a window: following the rows, change
// tracking, leaving and discarding entries, tabs, accounts, splits, the
// balance line, and the same editor on the standing-order tables.
#include "RegisterFixture.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "register/RegisterEditor.h"
#include "register/RowOperations.h"

#include <functional>
#include <map>

using namespace sentor;
using namespace sentor::test;

namespace {

class RegisterEditorTest : public RegisterDbTest {
 protected:
  void SetUp() override {
    RegisterDbTest::SetUp();
    AddCategories(db);
  }
  // Pank (opening balance 1000) with an income, a split expense and a
  // transfer to Rahakott (50).
  void addBook() { AddSmallBook(db); }
  void open(EntryTables tables = EntryTables::movements(), RegisterEditor::Periods periods = {}) {
    start();
    ed = std::make_unique<RegisterEditor>(dm->connection, std::move(tables), std::move(periods));
    ed->setCategoryNames([](int kind, int id) {
      static const std::map<int, QString> income{{1, "Palk"}, {2, "Põhipalk"}, {3, "Preemia"}};
      static const std::map<int, QString> expense{
          {10, "Kodu"}, {11, "Elekter"}, {12, "Üür"}, {20, "Toit"}, {21, "Pood"}};
      const auto& names = kind == kindIncome ? income : expense;
      const auto it = names.find(id);
      return it == names.end() ? QString() : it->second;
    });
    opened = ed->open(accounts());
  }
  std::vector<RegisterAccount> accounts() { return RegisterEditor::readAccounts(dm->connection, dm->reader); }
  // A change made elsewhere, committed.
  void exec(const QString& sql) {
    db::Transaction t(dm->connection);
    db::ExecSql(dm->connection, t, sql);
    t.commit();
  }
  int rowOf(qint64 id) { return ed->list().findId(id); }
  // A new expense of 5 at Kiosk for Pood.
  void fillExpense() {
    ed->setCorresp("Kiosk");
    ed->setAmount("5");
    ed->setCategory(21, "Pood");
  }

  std::unique_ptr<RegisterEditor> ed;
  RegisterEditor::Outcome opened;
};

TEST_F(RegisterEditorTest, OpensOnTheNewestRowOfTheFirstAccount) {
  addBook();
  open();
  ASSERT_TRUE(opened.ok);
  EXPECT_EQ(ed->accountName(), "Pank");
  ASSERT_EQ(ed->list().size(), 3);
  EXPECT_EQ(ed->row(), 2);
  EXPECT_EQ(ed->kind(), kindTransfer);
  EXPECT_FALSE(ed->modified());
  EXPECT_FALSE(ed->isNew());
  const auto balance = ed->readBalance();
  ASSERT_TRUE(balance);
  EXPECT_FALSE(balance->filtered);
  EXPECT_EQ(balance->value, Cents(220000));  // 1000 + 1500 - 100 - 200
}

TEST_F(RegisterEditorTest, OpeningWithoutAccountsOrRows) {
  open();
  EXPECT_FALSE(opened.ok);
  EXPECT_EQ(opened.message, "Palun sisestage enne oma kontod");
  EXPECT_EQ(ed->account(), -1);
  EXPECT_FALSE(ed->readBalance());

  exec("insert into accounts (id, name, atype, number, balance) values (1, 'Hoius', 1, '', 500)");
  // A new entry starts on the program's today, which the due check uses too.
  SetCurrentDate({2024, 3, 10});
  ASSERT_TRUE(ed->open(accounts()).ok);
  SetCurrentDate(QDate());
  EXPECT_EQ(ed->list().size(), 0);
  EXPECT_EQ(ed->row(), -1);
  EXPECT_EQ(ed->fields().date, "10.03.2024");
  EXPECT_TRUE(ed->fields().corresp.isEmpty());
  EXPECT_EQ(ed->readBalance()->value, Cents(50000));
}

// Each kind of row fills the fields its own way.
TEST_F(RegisterEditorTest, FieldsFollowTheRowShown) {
  addBook();
  open();
  struct Case {
    int account;
    qint64 id;
    int kind;
    QString amount;
    QString category;
    int categoryId;
    int other;
  };
  const std::vector<Case> cases = {
      {0, 1, kindIncome, "1500,00", "Põhipalk", 2, -1},
      {0, 2, kindExpense, "100,00", kSplitText, 0, -1},
      {0, 3, kindTransfer, "200,00", "", 0, 1},
      {1, 4, kindTransfer, "200,00", "", 0, 0},  // the receiving leg, positive too
  };
  for (const Case& c : cases) {
    ed->chooseAccount(c.account);
    ASSERT_TRUE(ed->showRow(rowOf(c.id)).ok) << c.id;
    const EditorFields& f = ed->fields();
    EXPECT_EQ(ed->kind(), c.kind) << c.id;
    EXPECT_EQ(f.amount, c.amount) << c.id;
    if (c.kind != kindTransfer) {
      EXPECT_EQ(f.category, c.category) << c.id;
      EXPECT_EQ(f.categoryId, c.categoryId) << c.id;
    }
    EXPECT_EQ(f.otherAccount, c.other) << c.id;
    EXPECT_EQ(ed->editedRowId(), c.id) << c.id;
    EXPECT_FALSE(ed->modified()) << c.id;
  }
  ed->chooseAccount(0);
  ed->showRow(rowOf(2));
  EXPECT_EQ(ed->fields().date, "03.03.2008");
  EXPECT_EQ(ed->fields().corresp, "Selver");
  EXPECT_EQ(ed->fields().details, "Toit ja elekter");
}

TEST_F(RegisterEditorTest, ChangesAreSavedOrDiscarded) {
  addBook();
  open();
  ed->showRow(rowOf(1));
  ed->setDetails("Aprilli palk");
  EXPECT_TRUE(ed->modified());
  ASSERT_TRUE(ed->discard().ok);
  EXPECT_FALSE(ed->modified());
  EXPECT_EQ(ed->fields().details, "Märtsi palk");
  EXPECT_EQ(value("select details from movements where id=1").asString(), "Märtsi palk");

  // A refused save keeps the changes and the entry modified.
  ed->setAmount("");
  const RegisterEditor::Outcome refused = ed->save();
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Palun sisestage ka summa.");
  EXPECT_TRUE(ed->modified());
  ed->setAmount("1600");
  ASSERT_TRUE(ed->save().ok);
  EXPECT_FALSE(ed->modified());
  EXPECT_EQ(ed->row(), rowOf(1));  // the saved row is shown again
  EXPECT_EQ(value("select income from movements where id=1").asDouble(), 1600);
}

// Every step of the editor that writes commits and ends its transaction; what
// stays open between steps only reads, so the book's garbage collection and
// the other windows' writes are never held back by an idle register.
TEST_F(RegisterEditorTest, NoWritingTransactionStaysOpenBetweenSteps) {
  addBook();
  open();
  RowOperations rows(ed->writeTransaction(), ed->writer());
  const auto openWriters = [&] {
    return value(
               "select count(*) from mon$transactions where mon$read_only=0 "
               "and mon$transaction_id<>current_transaction")
        .asInt();
  };
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"a row shown with its split",
       [&] {
         ed->showRow(rowOf(2));
         ed->splitToEdit();
       }},
      {"payees offered for a new entry", [&] { ed->chooseKind(kindExpense); }},
      {"a refused save", [&] { EXPECT_FALSE(ed->save().ok); }},
      {"a save",
       [&] {
         fillExpense();
         EXPECT_TRUE(ed->save().ok);
       }},
      {"a failed save",
       [&] {
         ed->setDetails("Veel");
         exec("create exception no_update 'Muutmine keelatud'");
         exec("create trigger no_update_t for movements before update as begin exception no_update; end");
         EXPECT_FALSE(ed->save().ok);
         exec("drop trigger no_update_t");
         ed->discard();
       }},
      {"a row moved", [&] { EXPECT_TRUE(rows.move({ed->list().entry(rowOf(1))}, 2).ok()); }},
  };
  for (const Step& s : steps) {
    s.run();
    EXPECT_EQ(openWriters(), 0) << s.what;
  }
}

// Leaving an entry: what was entered is saved first, a begun entry with
// nothing in it goes quietly, a refused save keeps the user where he is.
TEST_F(RegisterEditorTest, LeavingAnEntry) {
  addBook();
  open();
  ASSERT_TRUE(ed->chooseKind(kindExpense).ok);
  ASSERT_TRUE(ed->isNew());
  EXPECT_EQ(ed->row(), -1);
  ed->setDate("01.04.2008");
  EXPECT_TRUE(ed->leaveEntry().ok);
  EXPECT_FALSE(ed->modified());
  EXPECT_FALSE(ed->isNew());
  EXPECT_EQ(count("movements"), 4);

  ed->showRow(rowOf(1));
  ed->setDetails("Märtsi palk ja lisatasu");
  EXPECT_TRUE(ed->leaveEntry().ok);
  EXPECT_EQ(value("select details from movements where id=1").asString(), "Märtsi palk ja lisatasu");

  ed->showRow(rowOf(2));
  ed->setCorresp("");
  const RegisterEditor::Outcome refused = ed->leaveEntry();
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Palun sisestage ka maksja/saaja nimi.");
  EXPECT_TRUE(ed->modified());
  EXPECT_EQ(ed->row(), rowOf(2));
}

TEST_F(RegisterEditorTest, TabsBeginNewEntries) {
  addBook();
  open();
  // Income and expense entries get the correspondents of their kind.
  exec("execute procedure add_corresp 'Eesti Energia', 'Arve', 11, 45.2");
  struct Case {
    int kind;
    size_t suggestions;
  };
  for (const Case& c : {Case{kindIncome, 0}, Case{kindExpense, 1}, Case{kindTransfer, 0}}) {
    ASSERT_TRUE(ed->chooseKind(c.kind).ok) << c.kind;
    EXPECT_EQ(ed->kind(), c.kind);
    EXPECT_TRUE(ed->isNew());
    EXPECT_TRUE(ed->modified());
    EXPECT_EQ(ed->fields().date, FormatDate(QDate::currentDate()));
    EXPECT_TRUE(ed->fields().amount.isEmpty());
    EXPECT_EQ(ed->fields().otherAccount, -1);
    EXPECT_EQ(ed->suggestions().size(), c.suggestions) << c.kind;
  }
  // Something entered that cannot be saved: the kind stays.
  ed->setDetails("Laen sõbrale");
  const RegisterEditor::Outcome refused = ed->chooseKind(kindExpense);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Palun sisestage ka summa.");
  EXPECT_EQ(ed->kind(), kindTransfer);
  EXPECT_EQ(ed->fields().details, "Laen sõbrale");
  // Katkesta drops the new entry and shows the row seen before it.
  ed->discard();
  EXPECT_FALSE(ed->isNew());
  EXPECT_EQ(ed->row(), 2);
  EXPECT_EQ(ed->kind(), kindTransfer);
  EXPECT_EQ(count("movements"), 4);
  // The tab shown, clicked again, begins a new entry of its kind.
  ASSERT_TRUE(ed->clickKind().ok);
  EXPECT_TRUE(ed->isNew());
  EXPECT_EQ(ed->kind(), kindTransfer);
}

TEST_F(RegisterEditorTest, SuggestionFillsOnlyWhatIsEmpty) {
  addBook();
  open();
  const Suggestion energia{"Eesti Energia", 11, Cents(4520), "Elektriarve"};
  ed->chooseKind(kindExpense);
  ed->setCorresp("Eesti Energia");
  ed->acceptSuggestion(energia);
  EXPECT_EQ(ed->fields().details, "Elektriarve");
  EXPECT_EQ(ed->fields().amount, "45,20");
  EXPECT_EQ(ed->fields().category, "Elekter");
  EXPECT_EQ(ed->fields().categoryId, 11);

  ed->chooseKind(kindExpense);  // the entry above is saved first
  EXPECT_EQ(count("movements", "benname='Eesti Energia' and income=-45.2"), 1);
  ed->setDetails("Oma selgitus");
  ed->setAmount("50");
  ed->setCategory(21, "Pood");
  ed->acceptSuggestion(energia);
  EXPECT_EQ(ed->fields().details, "Oma selgitus");
  EXPECT_EQ(ed->fields().amount, "50");
  EXPECT_EQ(ed->fields().categoryId, 21);
}

// Another account: the pending edit is saved under the account it was begun
// on; an account deleted meanwhile takes its pending edit with it.
TEST_F(RegisterEditorTest, AccountsChosenAndChanged) {
  addBook();
  open();
  ed->chooseKind(kindExpense);
  fillExpense();
  ASSERT_TRUE(ed->chooseAccount(1).ok);
  EXPECT_EQ(count("movements", "benname='Kiosk' and accid=1"), 1);
  EXPECT_EQ(ed->accountName(), "Rahakott");
  EXPECT_EQ(ed->list().size(), 1);
  EXPECT_FALSE(ed->modified());

  // Renamed and re-read: the account stays chosen, nothing is re-read.
  exec("update accounts set name='Sularaha' where id=2");
  ed->showRow(0);
  ed->setDetails("Muudetud");
  ASSERT_TRUE(ed->accountsChanged(accounts()).ok);
  EXPECT_EQ(ed->accountName(), "Sularaha");
  EXPECT_TRUE(ed->modified());
  EXPECT_EQ(ed->fields().otherAccount, 0);  // still Pank

  exec("update accounts set id=-id where id=2");
  const RegisterEditor::Outcome gone = ed->accountsChanged(accounts());
  EXPECT_TRUE(gone.ok);
  EXPECT_EQ(gone.message, "Konto \"Sularaha\" on kustutatud. Salvestamata muudatused tühistati.");
  EXPECT_EQ(ed->accountName(), "Pank");
  EXPECT_FALSE(ed->modified());
  EXPECT_EQ(count("movements", "details='Muudetud'"), 0);

  exec("update accounts set id=-id where id=1");
  const RegisterEditor::Outcome none = ed->accountsChanged(accounts());
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "Palun sisestage enne oma kontod");
}

TEST_F(RegisterEditorTest, SplitTakenFromTheSplitEditor) {
  addBook();
  open();
  // The row's stored lines are offered when no split is pending.
  ed->showRow(rowOf(2));
  EXPECT_EQ(ed->splitToEdit(), (std::vector<SplitLine>{{21, Cents(6000)}, {11, Cents(4000)}}));
  EXPECT_FALSE(ed->modified());
  ed->takeSplit(Cents(12000), {{21, Cents(7000)}, {11, Cents(5000)}});
  EXPECT_TRUE(ed->modified());
  EXPECT_EQ(ed->fields().category, kSplitText);
  EXPECT_EQ(ed->fields().amount, "120,00");
  ASSERT_TRUE(ed->save().ok);
  EXPECT_EQ(value("select income from movements where id=2").asDouble(), -120);
  EXPECT_EQ(value("select amount from movement_details where master_id=2 and expense=11").asDouble(), 50);
  // Another row loaded brings its own lines, not the split seen before.
  ed->showRow(rowOf(1));
  EXPECT_EQ(ed->splitToEdit(), (std::vector<SplitLine>{{2, Cents(150000)}}));
  // A new entry has no lines of its own.
  ed->showRow(rowOf(2));
  ed->chooseKind(kindExpense);
  EXPECT_TRUE(ed->splitToEdit().empty());
}

TEST_F(RegisterEditorTest, BalanceLineUnderAFilter) {
  addBook();
  open();
  RegisterFilter payee;
  payee.payee = {"Selver", TextMode::Exact};
  RegisterFilter category;
  category.category = 21;
  RegisterFilter nobody;
  nobody.payee = {"Keegi", TextMode::Exact};
  struct Case {
    const char* what;
    RegisterFilter filter;
    bool filtered, shown;
    Money value;
    int rows;
  };
  const std::vector<Case> cases = {
      {"none", {}, false, true, Cents(220000), 3},
      {"payee", payee, true, true, Cents(-10000), 1},
      {"category", category, true, false, Money(), 1},  // no total under split-line conditions
      {"nothing passes", nobody, true, true, Money(), 0},
  };
  for (const Case& c : cases) {
    ed->showRow(0);
    ASSERT_TRUE(ed->applyFilter(c.filter).ok) << c.what;
    EXPECT_EQ(ed->list().size(), c.rows) << c.what;
    EXPECT_EQ(ed->row(), c.rows - 1) << c.what;
    EXPECT_EQ(ed->editedRowId(), c.rows ? ed->list().entry(c.rows - 1).id : 0) << c.what;
    const auto b = ed->readBalance();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->filtered, c.filtered) << c.what;
    EXPECT_EQ(b->shown, c.shown) << c.what;
    if (c.shown) {
      EXPECT_EQ(b->value, c.value) << c.what;
    }
  }
  // A changed entry is saved before the list is narrowed.
  ed->applyFilter({});
  ed->showRow(rowOf(1));
  ed->setDetails("Enne filtrit");
  ASSERT_TRUE(ed->applyFilter(payee).ok);
  EXPECT_EQ(value("select details from movements where id=1").asString(), "Enne filtrit");
}

// Rows written by another window (a payment of standing orders) are read
// again; the row shown stays shown with its stored values, or its nearest
// neighbour when it is gone. An edit in progress is left as it is.
TEST_F(RegisterEditorTest, RowsWrittenElsewhereAreReadAgain) {
  addBook();
  open();
  struct Step {
    const char* what;
    qint64 show;
    const char* edit;  // details typed before the news; empty for none
    const char* sql;
    qint64 shown;
    const char* details;
    int rows;
  };
  const Step steps[] = {
      {"changed", 1, "", "update movements set details='Palk ja preemia' where id=1", 1, "Palk ja preemia", 3},
      {"moved in the list", 1, "", "update movements set mdate='06.03.2008' where id=1", 1, "Palk ja preemia", 3},
      {"another row added", 2, "",
       "insert into movements (id, accid, mdate, benname, details, income, ttype, pair) "
       "values (9, 1, '02.03.2008', 'Kiosk', 'Ajaleht', -2, -1, 0)",
       2, "Toit ja elekter", 4},
      {"the row shown deleted", 2, "", "delete from movements where id=2", 3, "", 3},
      {"an edit in progress", 9, "Minu selgitus", "update movements set details='Teine' where id=9", 9, "Minu selgitus",
       3},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(ed->showRow(rowOf(s.show)).ok) << s.what;
    if (*s.edit) ed->setDetails(s.edit);
    exec(s.sql);
    EXPECT_TRUE(ed->entriesChanged().ok) << s.what;
    EXPECT_EQ(ed->editedRowId(), s.shown) << s.what;
    EXPECT_EQ(ed->fields().details, s.details) << s.what;
    EXPECT_EQ(ed->list().size(), s.rows) << s.what;
    EXPECT_EQ(ed->modified(), *s.edit != 0) << s.what;
    if (ed->row() >= 0) {
      EXPECT_EQ(ed->list().entry(ed->row()).id, s.shown) << s.what;
    }
  }
  EXPECT_EQ(ed->fields().date, "02.03.2008");
}

// The standing orders run this editor on their own tables, with periods.
TEST_F(RegisterEditorTest, StandingOrderTablesAndPeriods) {
  addBook();
  open(EntryTables::repeats(), {{"Igakuine", 100}, {"Iga kvartal", 200}});
  EXPECT_EQ(ed->list().size(), 0);
  ASSERT_TRUE(ed->chooseKind(kindExpense).ok);
  EXPECT_EQ(ed->fields().period, 0);
  fillExpense();
  ed->setPeriod(1);
  const RegisterEditor::Outcome saved = ed->save();
  ASSERT_TRUE(saved.ok) << saved.message.toStdString();
  EXPECT_EQ(count("repeat", "period=200 and benname='Kiosk'"), 1);
  EXPECT_EQ(count("movements"), 4);
  ASSERT_EQ(ed->list().size(), 1);
  ed->chooseKind(kindIncome);
  EXPECT_EQ(ed->fields().period, 0);
  ed->discard();
  EXPECT_EQ(ed->fields().period, 1);  // the stored order's own period
}

}  // namespace
