// The payment window driven as a user would, and the payment opening by
// itself after start when orders are due.
#include "StandingFixture.h"
#include "common/Clock.h"
#include "core/AppSettings.h"
#include "widgets/FormPlacement.h"
#include "main/MainWindow.h"
#include "widgets/WindowRegistry.h"
#include "main/MainTestSupport.h"
#include "register/SplitDialog.h"
#include "standing/StandingPaymentDialog.h"

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

using namespace sentor;
using namespace sentor::test;

namespace {

// A fixed today; SetCurrentDate below makes every due date compare against 10 March 2024.
const QDate kToday(2024, 3, 10);

class PayoffWindowTest : public StandingWindowTest {
 protected:
  // The three orders fall due on 1, 5 and 8 March, all on or before kToday, so each is listed as
  // due.
  void SetUp() override {
    StandingWindowTest::SetUp();
    SetCurrentDate(kToday);
    // A monthly rent, a salary and a transfer to savings, all fallen due.
    AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -450, -1, 100, 0, "Korteri üür");
    AddOrderLine(db, 21, 20, 450, 12);
    AddOrder(db, 25, 1, {2024, 3, 5}, "Tööandja", 1800, 1, 100, 0, "Palk");
    AddOrderLine(db, 26, 25, 1800, 2);
    AddSavingsTransfer(db, {2024, 3, 8});
  }
  static QTableWidget* grid(QWidget& w) { return Control<QTableWidget>(w, "Grid"); }
  QString cell(StandingPaymentDialog& w, int row, int col) { return grid(w)->item(row, col)->text(); }
  // setText goes through the grid item, so the dialog's own handling of a changed cell runs. The
  // refused cases below show this by the cell being put back.
  void type(StandingPaymentDialog& w, int row, int col, const QString& text) { grid(w)->item(row, col)->setText(text); }
  void check(StandingPaymentDialog& w, int row, bool on) {
    grid(w)->item(row, StandingPaymentDialog::cPay)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // Screenshots are written under the test build folder, and the folder is made first if missing.
  static void screenshot(QWidget& w, const QString& name) {
    QDir().mkpath(SENTOR_TEST_BINARY_DIR "/screens");
    w.grab().save(SENTOR_TEST_BINARY_DIR "/screens/" + name);
  }
};

// Rows follow due date. Amounts are shown with a space between thousands and a comma before cents,
// so 1800 becomes "1 800,00".
TEST_F(PayoffWindowTest, ListsTheDueOrdersCheckedWithTheirAmounts) {
  start();
  StandingPaymentDialog w(*dm, kToday);
  w.show();
  EXPECT_EQ(w.windowTitle(), "Püsimaksete tasumine");
  QStringList headers;
  for (int c = 0; c < grid(w)->columnCount(); ++c) headers << grid(w)->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, (QStringList{"Maksta", "Kuupäev", "Kellele/Kellelt", "Selgitus", "Summa", "Maksan hiljem"}));
  ASSERT_EQ(grid(w)->rowCount(), 3);
  EXPECT_EQ(cell(w, 0, StandingPaymentDialog::cDate), "01.03.2024");
  EXPECT_EQ(cell(w, 0, StandingPaymentDialog::cName), "Üürileandja");
  EXPECT_EQ(cell(w, 0, StandingPaymentDialog::cAmount), "-450,00");
  EXPECT_EQ(cell(w, 1, StandingPaymentDialog::cAmount), "1 800,00");
  EXPECT_EQ(cell(w, 2, StandingPaymentDialog::cName), "Hoiukonto");
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(grid(w)->item(r, StandingPaymentDialog::cPay)->checkState(), Qt::Checked);
    EXPECT_EQ(cell(w, r, StandingPaymentDialog::cLater), "");
    EXPECT_FALSE(grid(w)->item(r, StandingPaymentDialog::cLater)->flags() & Qt::ItemIsEditable);
  }
  // A transfer's amount is typed; an income's or expense's is split.
  EXPECT_TRUE(grid(w)->item(2, StandingPaymentDialog::cAmount)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grid(w)->item(0, StandingPaymentDialog::cAmount)->flags() & Qt::ItemIsEditable);
  // The salary is unchecked before the screenshot so the picture shows both a checked and an
  // unchecked row.
  check(w, 1, false);
  w.resize(760, 300);
  screenshot(w, "payoff.png");
  // The foot row: Enter is OK; "&Spikker" and F1 open the payment's page.
  EXPECT_TRUE(Control<QPushButton>(w, "BOK")->isDefault());
  EXPECT_EQ(Control<QPushButton>(w, "BHelp")->text(), "&Spikker");
  Control<QPushButton>(w, "BHelp")->click();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_F1);
  // The button click and the F1 key each open help once, so two help files are recorded, both the
  // payment's page.
  ASSERT_EQ(ui->helpFiles().size(), 2);
  EXPECT_TRUE(ui->helpFiles()[0].endsWith("/60.html"));
  EXPECT_TRUE(ui->helpFiles()[1].endsWith("/60.html"));
  w.cancelPayment();
}

TEST_F(PayoffWindowTest, RefusedEditsShowTheirMessageAndPutTheCellBack) {
  start();
  StandingPaymentDialog w(*dm, kToday);
  // Unchecking a row fills its pay-later date with tomorrow, 11.03.2024, and makes that cell
  // editable.
  check(w, 0, false);
  EXPECT_EQ(cell(w, 0, StandingPaymentDialog::cLater), "11.03.2024");
  EXPECT_TRUE(grid(w)->item(0, StandingPaymentDialog::cLater)->flags() & Qt::ItemIsEditable);
  struct Case {
    int row, col;
    const char* text;
    const char* message;  // empty: taken
    const char* shown;
  };
  const Case cases[] = {
      {0, StandingPaymentDialog::cLater, "09.03.2024", "Kuupäev ei saa olla minevikus", "11.03.2024"},
      {0, StandingPaymentDialog::cLater, "homme", "Kuupäev ei saa olla minevikus", "11.03.2024"},
      {0, StandingPaymentDialog::cLater, "20.03.2024", "", "20.03.2024"},
      {2, StandingPaymentDialog::cAmount, "sada", "Vigane arv", "-100,00"},
      {2, StandingPaymentDialog::cAmount, "80", "", "-80,00"},
  };
  // An empty message means the text must be taken without any new UI message, checked by the
  // message count staying unchanged. Otherwise the last message must be the given one and the cell
  // must show its earlier value.
  for (const Case& c : cases) {
    const int before = ui->count();
    type(w, c.row, c.col, c.text);
    EXPECT_EQ(cell(w, c.row, c.col), c.shown) << c.text;
    if (*c.message) EXPECT_EQ(ui->lastText(), c.message) << c.text;
    else EXPECT_EQ(ui->count(), before) << c.text;
  }
  // Checking the row again clears its pay-later date.
  check(w, 0, true);
  EXPECT_EQ(cell(w, 0, StandingPaymentDialog::cLater), "");
  w.cancelPayment();
  // Cancelling the payment writes no movements.
  EXPECT_EQ(count("movements"), 0);
}

TEST_F(PayoffWindowTest, AClickOnAnExpenseAmountSplitsIt) {
  start();
  StandingPaymentDialog w(*dm, kToday);
  Money offered;
  int kind = 0;
  // ExecSplit replaces running the split dialog. This hook records what the dialog was offered,
  // the rent's 450,00 as 45000 cents with inOut -1 for an expense, then sets 500,00 and accepts.
  w.ExecSplit = [&](SplitDialog& s) {
    offered = s.totalAmount();
    kind = s.inOut();
    s.setTotalAmount(Cents(50000));
    return static_cast<int>(QDialog::Accepted);
  };
  w.splitAmount(0);
  EXPECT_EQ(offered, Cents(45000));
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(cell(w, 0, StandingPaymentDialog::cAmount), "-500,00");
  // A rejected split has its 1,00 total ignored, so the salary keeps 1 800,00.
  w.ExecSplit = [](SplitDialog& s) {
    s.setTotalAmount(Cents(100));
    return static_cast<int>(QDialog::Rejected);
  };
  w.splitAmount(1);  // cancelled: nothing changes
  EXPECT_EQ(cell(w, 1, StandingPaymentDialog::cAmount), "1 800,00");
  // Confirming writes the entries, and the rent's entry stores the split's 500,00 as income -500.
  w.confirmPayment();
  EXPECT_EQ(value(QString("select income from movements where id=%1").arg(w.payoff().rows()[0].entryId)).asDouble(),
            -500);
}

// Started as a newcomer would: the orders fell due while the program was
// closed; the payment opens by itself, two are paid and one put off.
TEST_F(PayoffWindowTest, DueOrdersOpenThePaymentAfterStart) {
  start();
  RegisterMainWindows();
  RegisterStandingWindows();
  MainWindow main(*dm);
  main.show();
  // whenModal runs the lambda once the payment dialog opens modally; it leaves the salary
  // unchecked so it is put off, and confirms the other two.
  auto ran = whenModal<StandingPaymentDialog>([&](StandingPaymentDialog* w) {
    EXPECT_EQ(grid(*w)->rowCount(), 3);
    grid(*w)->item(1, StandingPaymentDialog::cPay)->setCheckState(Qt::Unchecked);  // the salary comes later
    Control<QPushButton>(*w, "BOK")->click();
  });
  main.checkDueOrders();  // what the timer does half a second after the first show
  EXPECT_TRUE(*ran);
  // Its size and place are kept under the name forms.ini has always known it by.
  EXPECT_EQ(QSettings(FormsIniFile(), QSettings::IniFormat).childGroups(), QStringList{"TFRepeatPayoff"});
  EXPECT_EQ(count("movements", "accid=1"), 2);  // rent and the paying leg
  EXPECT_EQ(count("movements", "accid=2"), 1);
  EXPECT_EQ(count("movements", "benname='Tööandja'"), 0);
  // Paid orders move to their next date, a month on: rent to 1 April, the savings order to 8
  // April. The put-off salary moves to tomorrow, 11 March.
  EXPECT_EQ(value("select mdate from repeat where id=20").asDate(), QDate(2024, 4, 1));
  EXPECT_EQ(value("select mdate from repeat where id=25").asDate(), kToday.addDays(1));
  EXPECT_EQ(value("select mdate from repeat where id=31").asDate(), QDate(2024, 4, 8));

  // With the salary put off beyond today, nothing opens.
  auto none =
      whenModal<StandingPaymentDialog>([](StandingPaymentDialog* w) { Control<QPushButton>(*w, "BCancel")->click(); });
  {
    db::Transaction t(dm->connection);
    // The salary now falls due on 12 March, after kToday, so no order is due. The dialog must not
    // open, and *none stays false.
    db::ExecSql(dm->connection, t, "update repeat set mdate='12.03.2024' where id=25");
    t.commit();
  }
  main.checkDueOrders();
  EXPECT_FALSE(*none);
  main.close();
  RegisterDialog(StandingPaymentDialog::staticMetaObject, nullptr);
}

}  // namespace
