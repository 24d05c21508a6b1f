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

class RegisterRowsTest : public RegisterWindowTest {
 protected:
  void select(std::initializer_list<qint64> ids) {
    Control<RegisterView>(*w, "Grid")->selectionModel()->clearSelection();
    for (qint64 id : ids)
      Control<RegisterView>(*w, "Grid")->selectionModel()->select(model().index(model().findId(id), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Answers the account choice with the account named, recording what it offered.
  void chooseAccount(const QString& name) {
    RegisterWindow::SetDialogRunner([this, name](QDialog& d) {
      auto* a = qobject_cast<AccountSelectDialog*>(&d);
      EXPECT_NE(a, nullptr);
      if (!a) return int(QDialog::Rejected);
      offered.clear();
      QComboBox* accounts = Control<QComboBox>(*a, "AccountCombo");
      for (int i = 0; i < accounts->count(); ++i) offered << accounts->itemText(i);
      offeredFirst = Control<QComboBox>(*a, "AccountCombo")->currentText();
      caption = a->windowTitle();
      if (name.isEmpty()) return int(QDialog::Rejected);
      Control<QComboBox>(*a, "AccountCombo")->setCurrentIndex(Control<QComboBox>(*a, "AccountCombo")->findText(name));
      return int(QDialog::Accepted);
    });
  }
  QStringList offered;
  QString offeredFirst, caption;
};

TEST_F(RegisterRowsTest, DeletingATransferLegDeletesItsPartner) {
  addBook();
  start();
  openWindow();
  w->UserMoveTo(model().findId(3));
  ui->answers.push_back(mrYes);
  Control<QAction>(*w, "Kustuta1")->trigger();
  EXPECT_EQ(ui->texts(), QStringList{"Kas soovite valitud ridu kustutada?"});
  EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, mrNo);
  EXPECT_EQ(shownIds(), (std::vector<qint64>{1, 2, 5, 6}));
  EXPECT_EQ(count("movements", "pair=7"), 0);
  EXPECT_EQ(total(), "Jääk: 2 369,50");
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  EXPECT_EQ(model().size(), 0);
  EXPECT_EQ(total(), "Jääk: 50,00");
}

TEST_F(RegisterRowsTest, ThreeSelectedRowsGoAfterOneQuestion) {
  addBook();
  start();
  openWindow();
  activate();
  select({1, 2, 5});
  ui->answers.push_back(mrYes);
  Control<RegisterView>(*w, "Grid")->setFocus();
  QTest::keyClick(Control<RegisterView>(*w, "Grid"), Qt::Key_Delete);
  EXPECT_EQ(ui->count(), 1);
  EXPECT_EQ(shownIds(), (std::vector<qint64>{3, 6}));
  EXPECT_EQ(count("movements"), 3);
  EXPECT_EQ(count("movement_details"), 1);  // the lines went with their entries
  EXPECT_EQ(total(), "Jääk: 790,00");
  EXPECT_FALSE(w->Modified());
}

TEST_F(RegisterRowsTest, NoLeavesEverything) {
  addBook();
  start();
  openWindow();
  select({1, 3});
  ui->answers.push_back(mrNo);
  Control<QAction>(*w, "Kustuta1")->trigger();
  EXPECT_EQ(ui->texts(), QStringList{"Kas soovite valitud ridu kustutada?"});
  EXPECT_EQ(count("movements"), 6);
  EXPECT_EQ(model().size(), 5);
}

TEST_F(RegisterRowsTest, DeleteKeyInTheEditorEditsTheField) {
  addBook();
  start();
  openWindow();
  activate();
  w->UserMoveTo(0);
  // The category chooser clears its choice on Del; no row goes.
  Control<CategoryCombo>(*w, "Tree1")->setFocus();
  QTest::keyClick(Control<CategoryCombo>(*w, "Tree1"), Qt::Key_Delete);
  EXPECT_EQ(ui->count(), 0);
  EXPECT_TRUE(Control<CategoryCombo>(*w, "Tree1")->text().isEmpty());
  EXPECT_TRUE(w->Modified());
  EXPECT_EQ(count("movements"), 6);
}

TEST_F(RegisterRowsTest, PendingEditIsSavedBeforeTheRowsGo) {
  addBook();
  start();
  openWindow();
  w->UserMoveTo(model().findId(5));
  Control<QLineEdit>(*w, "Details1")->setText("Leib");
  select({1});
  ui->answers.push_back(mrYes);
  Control<QAction>(*w, "Kustuta1")->trigger();
  EXPECT_EQ(value("select details from movements where id=5").asString(), "Leib");
  EXPECT_EQ(count("movements", "id=1"), 0);
}

TEST_F(RegisterRowsTest, AFailureStopsTheRunAndReReadsTheList) {
  addBook();
  db.exec("create exception E_KEEP 'Seda rida ei kustutata'");
  db::Query trigger(db.conn(), db.tra());
  trigger.setRawSql("create trigger KEEP_SIX for movements before delete as begin "
                    "if (old.id = 6) then exception E_KEEP; end");
  trigger.execute();
  db.tra().commit();
  start();
  openWindow();
  // Taken from the last selected to the first: 5, then 6, which fails, so 1 stays.
  select({1, 6, 5});
  ui->answers.push_back(mrYes);
  Control<QAction>(*w, "Kustuta1")->trigger();
  EXPECT_EQ(ui->lastText(), "Viga kirjete kustutamisel");
  EXPECT_EQ(count("movements", "id in (1, 5, 6)"), 2);
  EXPECT_EQ(count("movements", "id=5"), 0);
  EXPECT_EQ(shownIds(), (std::vector<qint64>{1, 2, 3, 6}));
  // The window's transaction is usable again.
  w->UserMoveTo(0);
  Control<QLineEdit>(*w, "Details1")->setText("Palk");
  EXPECT_TRUE(w->BOK1Click());
}

TEST_F(RegisterRowsTest, TheAccountChoiceOffersEveryOtherAccount) {
  addBook();
  AddAccount(db, 3, "Hoius", 0);
  start();
  openWindow();
  chooseAccount("");  // Cancel
  w->UserMoveTo(0);
  Control<QAction>(*w, "Teisalda")->trigger();
  EXPECT_EQ(caption, "Konto valik");
  EXPECT_EQ(offered, (QStringList{"Rahakott", "Hoius"}));
  EXPECT_EQ(offeredFirst, "Rahakott");
  EXPECT_EQ(count("movements", "accid=1"), 5);
  // From another account's register the first account is offered.
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  Control<QAction>(*w, "Teisalda")->trigger();
  EXPECT_EQ(offered, (QStringList{"Pank", "Hoius"}));
}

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

TEST_F(RegisterRowsTest, MovingATransferLegIntoItsPartnersAccount) {
  addBook();
  start();
  openWindow();
  chooseAccount("Rahakott");
  w->UserMoveTo(model().findId(3));
  Control<QAction>(*w, "Teisalda")->trigger();
  // Only the chosen leg moved; each leg still names the account the other was in.
  EXPECT_EQ(count("movements", "pair=7 and accid=2"), 2);
  EXPECT_EQ(value("select benname from movements where id=3").asString(), "Rahakott");
  EXPECT_EQ(value("select benname from movements where id=4").asString(), "Pank");
  EXPECT_EQ(shownIds(), (std::vector<qint64>{1, 2, 5, 6}));
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  EXPECT_EQ(total(), "Jääk: 50,00");
}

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
  AddAccount(db, 1, "Pank", 0);
  AddAccount(db, 2, "Rahakott", 0);
  db.exec("insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
          "values (1, 1, '01.03.2008', 'Üür', -300, -1, 0, 100)");
  db.exec("insert into repeat_details (id, master_id, amount, expense) values (11, 1, 300, 12)");
  db.exec("insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
          "values (2, 1, '01.03.2008', 'Rahakott', -50, 0, 9, 100)");
  db.exec("insert into repeat (id, accid, mdate, benname, income, ttype, pair, period) "
          "values (3, 2, '01.03.2008', 'Pank', 50, 0, 9, 100)");
  start();
  db::Transaction tra(dm->IBConn);
  EntryWriter writer(dm->IBConn, tra, EntryTables::Repeats());
  RowOperations ops(tra, writer);
  EntryRow plain, leg;
  plain.id = 1;
  leg.id = 2;
  leg.pair = 9;
  EXPECT_TRUE(ops.Move({plain}, 2).ok());
  EXPECT_EQ(count("repeat", "accid=2"), 2);
  const RowRun run = ops.Delete({leg, plain});
  EXPECT_TRUE(run.ok());
  EXPECT_EQ(run.done, 2);
  EXPECT_EQ(count("repeat"), 0);
  EXPECT_EQ(count("repeat_details"), 0);
  EXPECT_EQ(count("movements"), 0);
}

}  // namespace
