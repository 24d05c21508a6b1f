// Deleting and moving register rows from the window: the question, the
// selection, transfer legs, the account choice and failures on the way.
#include "RegisterWindowFixture.h"
#include "register/AccountSelectDialog.h"
#include "register/CategoryCombo.h"
#include "register/MoneyEdit.h"
#include "register/RegisterView.h"
#include "register/RowOperations.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>

using namespace sentor;
using namespace sentor::test;

namespace {

// Adds grid selection by entry id and a scripted answer to the account choice dialog on top of the
// register window fixture.
class RegisterRowsTest : public RegisterWindowTest {
 protected:
  // Replaces the grid's selection with whole rows for the given ids. It clears first so that a
  // selection left by an earlier step does not add rows to the run.
  void select(const std::vector<qint64>& ids) {
    Control<RegisterView>(*w, "Grid")->selectionModel()->clearSelection();
    for (qint64 id : ids)
      Control<RegisterView>(*w, "Grid")
          ->selectionModel()
          ->select(model().index(model().findId(id), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Answers the account choice with the account named, recording what it offered.
  void chooseAccount(const QString& name) {
    // The runner stands in for the modal dialog. It records the offered accounts, the preselected
    // one, the caption and the cancel text, then rejects for an empty name. Otherwise it picks the
    // named account and accepts. Any other dialog fails the test and is rejected.
    RegisterWindow::setDialogRunner([this, name](QDialog& d) {
      auto* a = qobject_cast<AccountSelectDialog*>(&d);
      EXPECT_NE(a, nullptr);
      if (!a) return int(QDialog::Rejected);
      offered.clear();
      QComboBox* accounts = Control<QComboBox>(*a, "AccountCombo");
      for (int i = 0; i < accounts->count(); ++i) offered << accounts->itemText(i);
      offeredFirst = Control<QComboBox>(*a, "AccountCombo")->currentText();
      caption = a->windowTitle();
      cancelText = Control<QPushButton>(*a, "CancelBtn")->text();
      if (name.isEmpty()) return int(QDialog::Rejected);
      Control<QComboBox>(*a, "AccountCombo")->setCurrentIndex(Control<QComboBox>(*a, "AccountCombo")->findText(name));
      return int(QDialog::Accepted);
    });
  }
  // Filled by the runner while the action runs; the tests read them afterwards.
  QStringList offered;
  QString offeredFirst, caption, cancelText;
};

// Entry 3 is Pank's leg of transfer pair 7. Deleting it also removes Rahakott's leg, which is why
// no row with pair 7 remains and Rahakott's register is left empty at its own 50,00 balance. The
// question defaults to No.
TEST_F(RegisterRowsTest, DeletingATransferLegDeletesItsPartner) {
  addBook();
  start();
  openWindow();
  w->userMoveTo(model().findId(3));
  ui->answers.push_back(Answer::Yes);
  Control<QAction>(*w, "Kustuta1")->trigger();
  EXPECT_EQ(ui->texts(), QStringList{"Kas soovite valitud ridu kustutada?"});
  EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, Answer::No);
  EXPECT_EQ(shownIds(), (std::vector<qint64>{1, 2, 5, 6}));
  EXPECT_EQ(count("movements", "pair=7"), 0);
  EXPECT_EQ(total(), "Jääk: 2 369,50");
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  EXPECT_EQ(model().size(), 0);
  EXPECT_EQ(total(), "Jääk: 50,00");
}

// The Delete key on the grid removes all three selected rows after a single question. Their split
// lines go with them, leaving one line in movement_details, and the window is left unmodified.
TEST_F(RegisterRowsTest, ThreeSelectedRowsGoAfterOneQuestion) {
  addBook();
  start();
  openWindow();
  activate();
  select({1, 2, 5});
  ui->answers.push_back(Answer::Yes);
  Control<RegisterView>(*w, "Grid")->setFocus();
  QTest::keyClick(Control<RegisterView>(*w, "Grid"), Qt::Key_Delete);
  EXPECT_EQ(ui->count(), 1);
  EXPECT_EQ(shownIds(), (std::vector<qint64>{3, 6}));
  EXPECT_EQ(count("movements"), 3);
  EXPECT_EQ(count("movement_details"), 1);  // the lines went with their entries
  EXPECT_EQ(total(), "Jääk: 790,00");
  EXPECT_FALSE(w->modified());
}

// Answering No keeps all six movements and every shown row.
TEST_F(RegisterRowsTest, NoLeavesEverything) {
  addBook();
  start();
  openWindow();
  select({1, 3});
  ui->answers.push_back(Answer::No);
  Control<QAction>(*w, "Kustuta1")->trigger();
  EXPECT_EQ(ui->texts(), QStringList{"Kas soovite valitud ridu kustutada?"});
  EXPECT_EQ(count("movements"), 6);
  EXPECT_EQ(model().size(), 5);
}

// Del pressed inside the row editor clears that field instead of deleting rows. No question is
// asked, and the window becomes modified.
TEST_F(RegisterRowsTest, DeleteKeyInTheEditorEditsTheField) {
  addBook();
  start();
  openWindow();
  activate();
  w->userMoveTo(0);
  // The category chooser clears its choice on Del; no row goes.
  Control<CategoryCombo>(*w, "Tree1")->setFocus();
  QTest::keyClick(Control<CategoryCombo>(*w, "Tree1"), Qt::Key_Delete);
  EXPECT_EQ(ui->count(), 0);
  EXPECT_TRUE(Control<CategoryCombo>(*w, "Tree1")->text().isEmpty());
  EXPECT_TRUE(w->modified());
  EXPECT_EQ(count("movements"), 6);
}

// Row 5's unsaved edit must reach the database before row 1 is deleted. Otherwise the deletion run
// would drop the pending text.
TEST_F(RegisterRowsTest, PendingEditIsSavedBeforeTheRowsGo) {
  addBook();
  start();
  openWindow();
  w->userMoveTo(model().findId(5));
  Control<QLineEdit>(*w, "Details1")->setText("Leib");
  select({1});
  ui->answers.push_back(Answer::Yes);
  Control<QAction>(*w, "Kustuta1")->trigger();
  EXPECT_EQ(value("select details from movements where id=5").asString(), "Leib");
  EXPECT_EQ(count("movements", "id=1"), 0);
}

// A database trigger refuses to delete id 6. The run stops at the first failure, reports it, and
// re-reads the list from the database.
TEST_F(RegisterRowsTest, AFailureStopsTheRunAndReReadsTheList) {
  addBook();
  db.exec("create exception E_KEEP 'Seda rida ei kustutata'");
  // The trigger is created and committed through the test database's own connection before
  // start(), which disconnects that connection.
  db::Query trigger(db.conn(), db.tra());
  trigger.setRawSql(
      "create trigger KEEP_SIX for movements before delete as begin "
      "if (old.id = 6) then exception E_KEEP; end");
  trigger.execute();
  db.tra().commit();
  start();
  openWindow();
  // Taken from the last selected to the first: 5, then 6, which fails, so 1 stays.
  select({1, 6, 5});
  ui->answers.push_back(Answer::Yes);
  Control<QAction>(*w, "Kustuta1")->trigger();
  EXPECT_EQ(ui->lastText(), "Viga kirjete kustutamisel");
  // Of 1, 5 and 6 only 5 is gone. Row 1, which would have come after the failure, stays too.
  EXPECT_EQ(count("movements", "id in (1, 5, 6)"), 2);
  EXPECT_EQ(count("movements", "id=5"), 0);
  EXPECT_EQ(shownIds(), (std::vector<qint64>{1, 2, 3, 6}));
  // The window's transaction is usable again.
  w->userMoveTo(0);
  Control<QLineEdit>(*w, "Details1")->setText("Palk");
  EXPECT_TRUE(w->saveEntry());
}

// The choice offers every account except the register's own, in book order, with the first of them
// preselected. Cancelling moves nothing, so Pank keeps its five entries.
TEST_F(RegisterRowsTest, TheAccountChoiceOffersEveryOtherAccount) {
  addBook();
  AddAccount(db, 3, "Hoius", 0);
  start();
  openWindow();
  chooseAccount("");  // Cancel
  w->userMoveTo(0);
  Control<QAction>(*w, "Teisalda")->trigger();
  EXPECT_EQ(caption, "Konto valik");
  EXPECT_EQ(cancelText, "Katkesta");  // as in every other window
  EXPECT_EQ(offered, (QStringList{"Rahakott", "Hoius"}));
  EXPECT_EQ(offeredFirst, "Rahakott");
  EXPECT_EQ(count("movements", "accid=1"), 5);
  // From another account's register the first account is offered.
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  Control<QAction>(*w, "Teisalda")->trigger();
  EXPECT_EQ(offered, (QStringList{"Pank", "Hoius"}));
}

// Ctrl+T on the grid moves the selection. With two accounts only the other one is offered. The
// moved rows vanish from Pank's list, appear in Rahakott's, and show no message.
TEST_F(RegisterRowsTest, WithTwoAccountsTheOtherIsOfferedAndChosen) {
  addBook();
  start();
  openWindow();
  activate();
  chooseAccount("Rahakott");
  select({2, 5});
  Control<RegisterView>(*w, "Grid")->setFocus();
  QTest::keyClick(Control<RegisterView>(*w, "Grid"), Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(offered, QStringList{"Rahakott"});
  EXPECT_EQ(offeredFirst, "Rahakott");
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  EXPECT_EQ(shownIds(), (std::vector<qint64>{1, 3, 6}));
  EXPECT_EQ(total(), "Jääk: 2 290,00");
  // The split lines hang on the entry and move with it.
  EXPECT_EQ(count("movement_details", "master_id=2"), 2);
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  EXPECT_EQ(shownIds(), (std::vector<qint64>{2, 4, 5}));
  EXPECT_EQ(total(), "Jääk: 129,50");
}

// A leg moved into its partner's account would make a transfer from an
// account to itself; the move is refused as a whole and nothing changes.
TEST_F(RegisterRowsTest, MovingATransferLegIntoItsPartnersAccountIsRefused) {
  addBook();
  AddAccount(db, 3, "Hoius", 0);
  start();
  openWindow();
  activate();
  struct Case {
    const char* what;
    int accountRow;  // the register's account: 0 Pank, 1 Rahakott
    std::vector<qint64> rows;
    QString target;
  };
  const std::vector<Case> cases = {
      {"the sending leg", 0, {3}, "Rahakott"},
      {"the receiving leg", 1, {4}, "Pank"},
      {"the sending leg with a plain row", 0, {1, 3}, "Rahakott"},
  };
  // Snapshots every movement (id, account, name, amount, pair) through the data module's
  // connection. Equal snapshots before and after show that nothing changed in either account.
  const auto book = [this] {
    QStringList rows;
    db::Transaction t(dm->connection);
    for (const auto& r :
         db::Query(dm->connection, t, "select id, accid, benname, income, pair from movements order by id").fetchAll())
      rows << QString("%1 %2 %3 %4 %5")
                  .arg(r[0].asInt())
                  .arg(r[1].asInt())
                  .arg(r[2].asString(), r[3].asMoney().toPlain())
                  .arg(r[4].asInt());
    t.commit();
    return rows.join(", ");
  };
  const QString before = book();
  // Each case switches the register's account and expects exactly one error message. The third
  // case shows that a plain row in the same selection is not moved either.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(c.accountRow);
    const std::vector<qint64> shown = shownIds();
    chooseAccount(c.target);
    select(c.rows);
    const int messages = ui->count();
    Control<QAction>(*w, "Teisalda")->trigger();
    EXPECT_EQ(ui->count(), messages + 1);
    EXPECT_EQ(ui->lastText(), RowOperations::kMoveOntoPartner);
    ASSERT_TRUE(ui->lastMessage());
    EXPECT_EQ(ui->lastMessage()->msgKind, MsgKind::Error);
    EXPECT_EQ(book(), before);
    EXPECT_EQ(shownIds(), shown);
  }
  // Into a third account the leg moves, and its partner stays.
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(0);
  chooseAccount("Hoius");
  select({3});
  const int messages = ui->count();
  Control<QAction>(*w, "Teisalda")->trigger();
  EXPECT_EQ(ui->count(), messages);
  EXPECT_EQ(count("movements", "id=3 and accid=3"), 1);
  EXPECT_EQ(count("movements", "id=4 and accid=2"), 1);
}

// With a single account there is nowhere to move to, so only deletion stays enabled.
TEST_F(RegisterRowsTest, OneAccountNothingToMoveTo) {
  AddAccount(db, 1, "Pank", 0);
  AddEntry(db, 1, 1, QDate(2008, 3, 1), "Tööandja", 100, 1);
  start();
  openWindow();
  EXPECT_FALSE(Control<QAction>(*w, "Teisalda")->isEnabled());
  EXPECT_TRUE(Control<QAction>(*w, "Kustuta1")->isEnabled());
}

// The operations on their own, as the standing orders window will use them.
TEST_F(RegisterRowsTest, OperationsOnTheStandingOrderTables) {
  // RowOperations runs on the standing-order tables through an EntryWriter set to
  // EntryTables::repeats(). Rows 2 and 3 form transfer pair 9, and row 1 has one detail line.
  AddAccount(db, 1, "Pank", 0);
  AddAccount(db, 2, "Rahakott", 0);
  db.exec(
      "insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
      "values (1, 1, '01.03.2008', 'Üür', -300, -1, 0, 100)");
  db.exec("insert into repeat_details (id, master_id, amount, expense) values (11, 1, 300, 12)");
  db.exec(
      "insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
      "values (2, 1, '01.03.2008', 'Rahakott', -50, 0, 9, 100)");
  db.exec(
      "insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
      "values (3, 2, '01.03.2008', 'Pank', 50, 0, 9, 100)");
  start();
  db::Transaction tra(dm->connection);
  EntryWriter writer(dm->connection, tra, EntryTables::repeats());
  RowOperations ops(tra, writer);
  // Only id and pair are set on these rows, and the calls below succeed with just those.
  EntryRow plain, leg;
  plain.id = 1;
  leg.id = 2;
  leg.pair = 9;
  // Row 1 moves to account 2, which then holds rows 1 and 3.
  EXPECT_TRUE(ops.move({plain}, 2).ok());
  EXPECT_EQ(count("repeat", "accid=2"), 2);
  // Removing leg 2 and row 1 reports two rows done. Leg 2's partner 3 and row 1's detail line go
  // too, so both repeat tables end empty while movements stays untouched.
  const RowRun run = ops.remove({leg, plain});
  EXPECT_TRUE(run.ok());
  EXPECT_EQ(run.done, 2);
  EXPECT_EQ(count("repeat"), 0);
  EXPECT_EQ(count("repeat_details"), 0);
  EXPECT_EQ(count("movements"), 0);
}

}  // namespace
