// The register window against a real database: opening, following the list,
// change tracking, saving on leaving, tabs, splits, suggestions, notifications.
#include "RegisterFixture.h"
#include "register/CategoryCombo.h"
#include "register/CorrespEdit.h"
#include "register/DateEdit.h"
#include "register/MoneyEdit.h"
#include "register/RegisterModel.h"
#include "register/RegisterView.h"
#include "register/SplitDialog.h"
#include "register/RegisterWindow.h"
#include "widgets/ThemeColours.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace sentor;
using namespace sentor::test;

namespace {

class TransfersTest : public RegisterDbTest {
 protected:
  void SetUp() override {
    RegisterDbTest::SetUp();
    AddCategories(db);
  }
  void TearDown() override {
    RegisterWindow::setSplitRunner(nullptr);
    if (w) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Accounts Pank (opening balance 1000) and Rahakott (50) with a few entries
  // in Pank: an income, a split expense and a transfer to Rahakott.
  void addBook() { AddSmallBook(db); }
  void openWindow() {
    w = new RegisterWindow(*dm);
    w->resize(900, 600);
    w->show();
  }
  QString total() const {
    return Control<QLabel>(*w, "acLabel1")->text() + " " + Control<QLineEdit>(*w, "Total")->text();
  }
  // A click of the mouse on a tab of the editor.
  void mouseOnTab(int tab) {
    auto* pages = Control<QTabBar>(*w, "Pages");
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(tab).center());
  }
  int rowOf(qint64 id) const { return model().findId(id); }

  // The list the window shows.
  RegisterModel& model() const { return w->editor().list(); }
  QPointer<RegisterWindow> w;
};

TEST_F(TransfersTest, NoAccountsNoWindow) {
  start();
  openWindow();
  EXPECT_EQ(ui->texts(), QStringList{"Palun sisestage enne oma kontod"});
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// A module that is not connected: the window is made all the same, and on
// showing says so and closes.
TEST_F(TransfersTest, ModuleNotConnectedNoWindow) {
  TDModule offline;
  w = new RegisterWindow(offline);
  w->show();
  EXPECT_EQ(ui->texts(), QStringList{"Andmebaas ei ole avatud"});
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// In a dark theme (light text on a dark base) the shaded rows and the red
// of a negative amount still read.
TEST_F(TransfersTest, RowColoursFollowTheTheme) {
  addBook();
  start();
  openWindow();
  auto* view = Control<RegisterView>(*w, "Grid");
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    QPalette p = view->palette();
    p.setColor(QPalette::Base, dark ? QColor(36, 36, 36) : QColor(Qt::white));
    p.setColor(QPalette::Text, dark ? QColor(238, 238, 236) : QColor(Qt::black));
    p.setColor(QPalette::Highlight, dark ? QColor(21, 83, 158) : QColor(48, 140, 198));
    view->setPalette(p);
    ASSERT_EQ(model().size(), 3);
    for (int r = 0; r < 3; ++r) {
      const QVariant shade = model().data(model().index(r, 0), Qt::BackgroundRole);
      const QColor background = shade.isValid() ? shade.value<QBrush>().color() : p.color(QPalette::Base);
      EXPECT_GE(ContrastRatio(p.color(QPalette::Text), background), 4.5) << r;
      const QVariant amount = model().data(model().index(r, RegisterModel::colAmount), Qt::ForegroundRole);
      if (!model().entry(r).income.isNegative()) continue;
      ASSERT_TRUE(amount.isValid()) << r;
      EXPECT_GE(ContrastRatio(amount.value<QBrush>().color(), background), 4.5) << r;
    }
  }
}

TEST_F(TransfersTest, OpensOnTheNewestRowOfTheFirstAccount) {
  addBook();
  start();
  openWindow();
  EXPECT_EQ(w->windowTitle(), "Rahavoogude liikumine");
  EXPECT_EQ(Control<QComboBox>(*w, "AccountCombo")->currentText(), "Pank");
  EXPECT_EQ(Control<QComboBox>(*w, "AccountCombo")->count(), 2);
  EXPECT_EQ(Control<QComboBox>(*w, "Konto2")->count(), 2);
  ASSERT_EQ(model().size(), 3);
  EXPECT_EQ(w->currentRow(), 2);
  EXPECT_EQ(model().data(model().index(1, RegisterModel::colDate)).toString(), "03.03.2008");
  EXPECT_EQ(model().data(model().index(0, RegisterModel::colAmount)).toString(), "1 500,00");
  EXPECT_EQ(model().headerData(1, Qt::Horizontal).toString(), "Maksja/saaja");
  EXPECT_EQ(total(), "Jääk: 2 200,00");  // 1000 + 1500 - 100 - 200
  EXPECT_FALSE(w->modified());
  EXPECT_FALSE(Control<QPushButton>(*w, "BOK1")->isEnabled());
  // Every second row is shaded.
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(model().data(model().index(r, 0), Qt::BackgroundRole).isValid(), r % 2 == 1) << r;
  // Filter, export, deleting, and moving rows between the two accounts.
  EXPECT_TRUE(Control<QToolButton>(*w, "BFilter")->isEnabled());
  EXPECT_TRUE(Control<QToolButton>(*w, "BExport")->isEnabled());
  EXPECT_TRUE(Control<QAction>(*w, "Kustuta1")->isEnabled());
  EXPECT_TRUE(Control<QAction>(*w, "Teisalda")->isEnabled());
  EXPECT_EQ(Control<QAction>(*w, "Teisalda")->text(), "&Teisalda teise konto alla");

  // An account without rows: empty list, the opening balance.
  db.reconnect();
  AddAccount(db, 3, "Hoius", 500);
  db.disconnect();
  w->reloadAccounts();
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(2);
  EXPECT_EQ(model().size(), 0);
  EXPECT_EQ(total(), "Jääk: 500,00");
  EXPECT_TRUE(Control<CorrespEdit>(*w, "Corresp1")->text().isEmpty());
}

TEST_F(TransfersTest, EditorFollowsTheRowsKind) {
  addBook();
  start();
  openWindow();
  // The sending leg of a transfer.
  EXPECT_EQ(Control<QTabBar>(*w, "Pages")->currentIndex(), RegisterWindow::tabTransfer);
  EXPECT_EQ(Control<QTabBar>(*w, "Pages")->tabText(Control<QTabBar>(*w, "Pages")->currentIndex()), "Ülekanne");
  EXPECT_EQ(Control<QComboBox>(*w, "Konto2")->currentText(), "Rahakott");
  EXPECT_EQ(Control<MoneyEdit>(*w, "Amount1")->text(), "200,00");
  EXPECT_FALSE(Control<CorrespEdit>(*w, "Corresp1")->isVisible());
  EXPECT_FALSE(Control<QPushButton>(*w, "BJaota")->isVisible());
  // A split expense.
  w->userMoveTo(1);
  EXPECT_EQ(Control<QTabBar>(*w, "Pages")->currentIndex(), RegisterWindow::tabExpense);
  EXPECT_EQ(Control<QLabel>(*w, "CorrespLabel")->text(), "Saa&ja:");
  EXPECT_EQ(Control<CategoryCombo>(*w, "Tree2")->text(), "Jaotatud");
  EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->text(), "Selver");
  EXPECT_EQ(Control<QLineEdit>(*w, "Details1")->text(), "Toit ja elekter");
  EXPECT_EQ(Control<MoneyEdit>(*w, "Amount1")->money(), Cents(10000));
  EXPECT_EQ(Control<DateEdit>(*w, "Date1")->date(), QDate(2008, 3, 3));
  // A plain income shows its category.
  w->userMoveTo(0);
  EXPECT_EQ(Control<QTabBar>(*w, "Pages")->currentIndex(), RegisterWindow::tabIncome);
  EXPECT_EQ(Control<QLabel>(*w, "CorrespLabel")->text(), "&Maksja:");
  EXPECT_EQ(Control<CategoryCombo>(*w, "Tree1")->text(), "Põhipalk");
  EXPECT_FALSE(w->modified());
  // The receiving leg, from the other account's register: positive amount.
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  EXPECT_EQ(Control<QTabBar>(*w, "Pages")->currentIndex(), RegisterWindow::tabTransfer);
  EXPECT_EQ(Control<QComboBox>(*w, "Konto2")->currentText(), "Pank");
  EXPECT_EQ(Control<MoneyEdit>(*w, "Amount1")->text(), "200,00");
  EXPECT_EQ(total(), "Jääk: 250,00");
}

TEST_F(TransfersTest, ChangesEnableOkAndLockTheAccountChooser) {
  addBook();
  start();
  openWindow();
  w->userMoveTo(0);  // loading changes nothing
  EXPECT_FALSE(w->modified());
  EXPECT_TRUE(Control<QComboBox>(*w, "AccountCombo")->isEnabled());
  Control<QLineEdit>(*w, "Details1")->setText("Aprilli palk");
  EXPECT_TRUE(w->modified());
  EXPECT_TRUE(Control<QPushButton>(*w, "BOK1")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(*w, "BCancel1")->isEnabled());
  EXPECT_FALSE(Control<QComboBox>(*w, "AccountCombo")->isEnabled());
  Control<QPushButton>(*w, "BCancel1")->click();
  EXPECT_EQ(Control<QLineEdit>(*w, "Details1")->text(), "Märtsi palk");
  EXPECT_FALSE(Control<QPushButton>(*w, "BOK1")->isEnabled());
  EXPECT_TRUE(Control<QComboBox>(*w, "AccountCombo")->isEnabled());
  EXPECT_EQ(value("select details from movements where id=1").asString(), "Märtsi palk");

  // A refused save keeps everything enabled and locked as it was.
  Control<MoneyEdit>(*w, "Amount1")->clear();
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_EQ(ui->lastText(), "Palun sisestage ka summa.");
  EXPECT_TRUE(w->modified());
  EXPECT_TRUE(Control<QPushButton>(*w, "BOK1")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(*w, "BCancel1")->isEnabled());
  EXPECT_FALSE(Control<QComboBox>(*w, "AccountCombo")->isEnabled());
}

TEST_F(TransfersTest, LeavingARowSavesWhatWasEntered) {
  addBook();
  start();
  openWindow();
  // A begun entry with only a date: moving away saves nothing.
  w->clickTab(RegisterWindow::tabExpense);
  ASSERT_TRUE(w->isNewEntry());
  Control<DateEdit>(*w, "Date1")->setDate(QDate(2008, 4, 1));
  w->userMoveTo(0);
  EXPECT_EQ(w->currentRow(), 0);
  EXPECT_EQ(count("movements"), 4);
  EXPECT_FALSE(w->modified());
  EXPECT_TRUE(ui->texts().isEmpty());

  // A changed row is saved before the move.
  Control<QLineEdit>(*w, "Details1")->setText("Märtsi palk ja lisatasu");
  w->userMoveTo(1);
  EXPECT_EQ(value("select details from movements where id=1").asString(), "Märtsi palk ja lisatasu");
  EXPECT_EQ(w->currentRow(), 1);
  EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->text(), "Selver");

  // A save that is refused keeps the user on the row with the changes.
  Control<CorrespEdit>(*w, "Corresp1")->clear();
  w->userMoveTo(0);
  EXPECT_EQ(ui->lastText(), "Palun sisestage ka maksja/saaja nimi.");
  EXPECT_EQ(w->currentRow(), 1);
  EXPECT_TRUE(w->modified());
  EXPECT_TRUE(Control<CorrespEdit>(*w, "Corresp1")->text().isEmpty());
  // The same by the keyboard.
  QTest::keyClick(Control<RegisterView>(*w, "Grid"), Qt::Key_Up);
  EXPECT_EQ(w->currentRow(), 1);
  EXPECT_EQ(ui->count(), 2);
}

TEST_F(TransfersTest, TabsBeginNewEntriesAndRefuseToLeaveAFailedOne) {
  addBook();
  start();
  openWindow();
  mouseOnTab(RegisterWindow::tabIncome);
  EXPECT_EQ(Control<QTabBar>(*w, "Pages")->currentIndex(), RegisterWindow::tabIncome);
  EXPECT_TRUE(w->isNewEntry());
  EXPECT_EQ(Control<DateEdit>(*w, "Date1")->date(), QDate::currentDate());
  EXPECT_TRUE(Control<MoneyEdit>(*w, "Amount1")->isEmpty());
  EXPECT_TRUE(Control<CategoryCombo>(*w, "Tree1")->text().isEmpty());
  EXPECT_EQ(w->currentRow(), -1);
  // Something entered that cannot be saved: the tab stays.
  Control<QLineEdit>(*w, "Details1")->setText("Laen sõbrale");
  mouseOnTab(RegisterWindow::tabExpense);
  EXPECT_EQ(ui->lastText(), "Palun sisestage ka summa.");
  EXPECT_EQ(Control<QTabBar>(*w, "Pages")->currentIndex(), RegisterWindow::tabIncome);
  EXPECT_EQ(Control<QLineEdit>(*w, "Details1")->text(), "Laen sõbrale");
  // Katkesta drops the new entry and shows the row seen before.
  Control<QPushButton>(*w, "BCancel1")->click();
  EXPECT_FALSE(w->isNewEntry());
  EXPECT_EQ(w->currentRow(), 2);
  EXPECT_EQ(Control<QTabBar>(*w, "Pages")->currentIndex(), RegisterWindow::tabTransfer);
  EXPECT_EQ(count("movements"), 4);
  // A click on the tab already shown begins a new entry of that kind too.
  mouseOnTab(RegisterWindow::tabTransfer);
  EXPECT_TRUE(w->isNewEntry());
  EXPECT_EQ(Control<QComboBox>(*w, "Konto2")->currentIndex(), -1);
}

TEST_F(TransfersTest, RecordingAnIncomeAndATransferChangesTheBalances) {
  addBook();
  start();
  openWindow();
  w->clickTab(RegisterWindow::tabIncome);
  QTest::keyClicks(Control<CorrespEdit>(*w, "Corresp1"), "Vanaema");
  QTest::keyClicks(Control<MoneyEdit>(*w, "Amount1")->lineEdit(), "250,50");
  Control<CategoryCombo>(*w, "Tree1")->selectId(3);
  Control<QLineEdit>(*w, "Details1")->setText("Sünnipäev");
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  EXPECT_FALSE(w->modified());
  EXPECT_EQ(model().size(), 4);
  EXPECT_EQ(w->currentRow(), 3);  // today's entry is the newest
  EXPECT_EQ(Control<CategoryCombo>(*w, "Tree1")->text(), "Preemia");
  EXPECT_EQ(total(), "Jääk: 2 450,50");
  EXPECT_EQ(value("select income from movements where benname='Vanaema'").asDouble(), 250.5);
  EXPECT_EQ(value("select expense from companies where name='Vanaema'").asInt(), 3);

  w->clickTab(RegisterWindow::tabTransfer);
  Control<QComboBox>(*w, "Konto2")->setCurrentIndex(1);
  Control<MoneyEdit>(*w, "Amount1")->setText("100");
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  EXPECT_EQ(total(), "Jääk: 2 350,50");
  EXPECT_EQ(model().size(), 5);  // the receiving leg is Rahakott's
  EXPECT_EQ(Control<QComboBox>(*w, "Konto2")->currentText(), "Rahakott");
  EXPECT_EQ(count("movements", "accid=2 and income=100 and benname='Pank' and ttype=0"), 1);
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  EXPECT_EQ(total(), "Jääk: 350,00");

  // Enter in the editor saves, as OK does.
  w->clickTab(RegisterWindow::tabExpense);
  Control<CorrespEdit>(*w, "Corresp1")->setText("Kiosk");
  Control<MoneyEdit>(*w, "Amount1")->setText("3,20");
  Control<CategoryCombo>(*w, "Tree2")->selectId(21);
  Control<CorrespEdit>(*w, "Corresp1")->setFocus();
  QTest::keyClick(Control<CorrespEdit>(*w, "Corresp1"), Qt::Key_Return);
  EXPECT_FALSE(w->modified());
  EXPECT_EQ(count("movements", "benname='Kiosk' and income=-3.2"), 1);

  // The other account chosen again counts as a change of a transfer.
  w->userMoveTo(model().size() - 2);
  ASSERT_EQ(Control<QTabBar>(*w, "Pages")->currentIndex(), RegisterWindow::tabTransfer);
  Control<QComboBox>(*w, "Konto2")->setCurrentIndex(1);
  EXPECT_TRUE(w->modified());
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_EQ(ui->lastText(), "Palun valige erinev konto.");
}

// Re-saving a row whose amount was not touched must not move money: not for a
// refund on the expense tab, a negative income, a split refund, nor for
// either leg of a transfer.
TEST_F(TransfersTest, ResavingARowKeepsItsMoney) {
  addBook();
  AddEntry(db, 5, 1, QDate(2008, 3, 6), "Selver", 20, -1, 0, "Tagastus");
  AddLine(db, 105, 5, -20, 21);
  AddEntry(db, 6, 1, QDate(2008, 3, 7), "Tööandja", -30, 1, 0, "Ettemaks tagasi");
  AddLine(db, 106, 6, -30, 2);
  AddEntry(db, 8, 1, QDate(2008, 3, 8), "Rimi", 20, -1, 0, "Jaotatud tagastus");
  AddLine(db, 108, 8, -12, 21);
  AddLine(db, 109, 8, -8, 11);
  start();
  openWindow();
  // The balance of every account and the total of every category.
  auto money = [&] {
    QStringList out;
    db::Transaction t(dm->connection);
    db::Query q(dm->connection, t, "select accid, sum(income) from movements group by accid order by accid");
    for (q.open(); !q.eof(); q.next())
      out << QString("konto %1: %2").arg(q.field(0).asInt()).arg(q.field(1).asDouble());
    q.close();
    db::Query l(dm->connection, t,
                "select expense, sum(amount) from movement_details group by expense order by expense");
    for (l.open(); !l.eof(); l.next()) out << QString("liik %1: %2").arg(l.field(0).asInt()).arg(l.field(1).asDouble());
    l.close();
    t.commit();
    return out;
  };
  const QStringList before = money();
  struct Case {
    int account;
    const char* row;
    int tab;
    QString shown;
  };
  const std::vector<Case> cases = {
      {0, "id=5", RegisterWindow::tabExpense, "-20,00"},                  // money back on the expense tab
      {0, "id=6", RegisterWindow::tabIncome, "-30,00"},                   // an income paid back
      {0, "id=8", RegisterWindow::tabExpense, "-20,00"},                  // a split refund
      {0, "accid=1 and ttype=0", RegisterWindow::tabTransfer, "200,00"},  // the sending leg
      {1, "accid=2 and ttype=0", RegisterWindow::tabTransfer, "200,00"},  // the receiving leg
  };
  for (const Case& c : cases) {
    Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(c.account);
    w->userMoveTo(rowOf(value(QString("select id from movements where ") + c.row).asInt()));
    ASSERT_EQ(Control<QTabBar>(*w, "Pages")->currentIndex(), c.tab) << c.row;
    EXPECT_EQ(Control<MoneyEdit>(*w, "Amount1")->text(), c.shown) << c.row;
    Control<QLineEdit>(*w, "Details1")->setText("Parandatud selgitus");
    Control<QPushButton>(*w, "BOK1")->click();
    EXPECT_TRUE(ui->texts().isEmpty()) << c.row << ": " << ui->lastText().toStdString();
    EXPECT_EQ(money(), before) << c.row;
  }
  EXPECT_EQ(count("movements", "details='Parandatud selgitus'"), 5);  // three entries and both legs of the transfer
}

TEST_F(TransfersTest, AWholeDateIsTypedAndAnImpossibleOneRefused) {
  addBook();
  start();
  openWindow();
  w->clickTab(RegisterWindow::tabExpense);
  Control<CorrespEdit>(*w, "Corresp1")->setText("Kiosk");
  Control<MoneyEdit>(*w, "Amount1")->setText("3");
  Control<CategoryCombo>(*w, "Tree2")->selectId(21);
  Control<DateEdit>(*w, "Date1")->selectAll();
  QTest::keyClicks(Control<DateEdit>(*w, "Date1"), "31.02.2026");
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_EQ(ui->texts(), QStringList{"Palun sisestage kuupäev õigel kujul (PP.KK.AA)."});
  EXPECT_TRUE(w->modified());
  EXPECT_EQ(Control<DateEdit>(*w, "Date1")->text(), "31.02.2026");
  EXPECT_EQ(count("movements"), 4);
  Control<DateEdit>(*w, "Date1")->selectAll();
  QTest::keyClicks(Control<DateEdit>(*w, "Date1"), "28.02.2026");
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_EQ(ui->count(), 1);
  EXPECT_EQ(value("select cast(mdate as date) from movements where benname='Kiosk'").asDate(), QDate(2026, 2, 28));
}

TEST_F(TransfersTest, SplittingAnExpense) {
  addBook();
  start();
  openWindow();
  // The split editor as the user leaves it: 100 over Pood and Elekter.
  int shownRows = -1;
  RegisterWindow::setSplitRunner([&](SplitDialog& s) {
    s.show();
    shownRows = s.numRows();
    SplitRow<CategoryCombo>(s, "Trees", 0)->selectId(21);
    SplitRow<MoneyEdit>(s, "Amounts", 0)->setText("70");
    s.amountLeft(SplitRow<MoneyEdit>(s, "Amounts", 0));
    SplitRow<CategoryCombo>(s, "Trees", 1)->selectId(11);
    s.acceptSplit();
    return s.result();
  });
  w->clickTab(RegisterWindow::tabExpense);
  Control<CorrespEdit>(*w, "Corresp1")->setText("Rimi");
  Control<MoneyEdit>(*w, "Amount1")->setText("100");
  Control<QPushButton>(*w, "BJaota")->click();
  EXPECT_EQ(shownRows, 1);
  EXPECT_EQ(Control<CategoryCombo>(*w, "Tree2")->text(), "Jaotatud");
  EXPECT_EQ(w->editor().pendingSplit(), (std::vector<SplitLine>{{21, Cents(7000)}, {11, Cents(3000)}}));
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  const qint64 id = value("select id from movements where benname='Rimi'").asInt();
  EXPECT_EQ(count("movement_details", QString("master_id=%1").arg(id)), 2);
  EXPECT_EQ(count("companies"), 0);
  EXPECT_EQ(total(), "Jääk: 2 100,00");

  // Re-saving the older split entry after changing its date keeps its lines.
  w->userMoveTo(rowOf(2));
  EXPECT_EQ(Control<CategoryCombo>(*w, "Tree2")->text(), "Jaotatud");
  Control<DateEdit>(*w, "Date1")->setDate(QDate(2008, 3, 4));
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  EXPECT_EQ(count("movement_details", "master_id=2"), 2);
  EXPECT_EQ(value("select amount from movement_details where master_id=2 and expense=21").asDouble(), 60);

  // The split editor opens with the stored lines of the row shown.
  RegisterWindow::setSplitRunner([&](SplitDialog& s) {
    shownRows = s.numRows();
    return int(QDialog::Rejected);
  });
  w->userMoveTo(rowOf(2));
  Control<QPushButton>(*w, "BJaota")->click();
  EXPECT_EQ(shownRows, 2);
  EXPECT_FALSE(w->modified());
}

TEST_F(TransfersTest, CorrespondentsAreLearnedAndOffered) {
  addBook();
  start();
  openWindow();
  w->clickTab(RegisterWindow::tabExpense);
  Control<CorrespEdit>(*w, "Corresp1")->setText("Eesti Energia");
  Control<MoneyEdit>(*w, "Amount1")->setText("45.20");
  Control<CategoryCombo>(*w, "Tree2")->selectId(11);
  Control<QLineEdit>(*w, "Details1")->setText("Elektriarve");
  Control<QPushButton>(*w, "BOK1")->click();
  ASSERT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();

  // Income entries get only income names.
  w->clickTab(RegisterWindow::tabIncome);
  EXPECT_TRUE(Control<CorrespEdit>(*w, "Corresp1")->suggestions().empty());

  w->clickTab(RegisterWindow::tabExpense);
  Control<CorrespEdit>(*w, "Corresp1")->setFocus();
  QTest::keyClicks(Control<CorrespEdit>(*w, "Corresp1"), "eesti");
  EXPECT_TRUE(Control<CorrespEdit>(*w, "Corresp1")->shown().isEmpty());  // case matters
  Control<CorrespEdit>(*w, "Corresp1")->clear();
  QTest::keyClicks(Control<CorrespEdit>(*w, "Corresp1"), "Eest");
  EXPECT_TRUE(Control<CorrespEdit>(*w, "Corresp1")->shown().isEmpty());  // not before five characters
  QTest::keyClicks(Control<CorrespEdit>(*w, "Corresp1"), "i");
  EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->shown(), QStringList{"Eesti Energia"});
  // A field already filled keeps what the user gave.
  Control<MoneyEdit>(*w, "Amount1")->setText("50");
  ASSERT_TRUE(Control<CorrespEdit>(*w, "Corresp1")->acceptSuggestion("Eesti Energia"));
  EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->text(), "Eesti Energia");
  EXPECT_EQ(Control<QLineEdit>(*w, "Details1")->text(), "Elektriarve");
  EXPECT_EQ(Control<MoneyEdit>(*w, "Amount1")->money(), Cents(5000));
  EXPECT_EQ(Control<CategoryCombo>(*w, "Tree2")->text(), "Elekter");
  // Katkesta empties the suggestions.
  Control<QPushButton>(*w, "BCancel1")->click();
  EXPECT_TRUE(Control<CorrespEdit>(*w, "Corresp1")->suggestions().empty());

  w->clickTab(RegisterWindow::tabExpense);
  ASSERT_TRUE(Control<CorrespEdit>(*w, "Corresp1")->acceptSuggestion("Eesti Energia"));
  EXPECT_EQ(Control<MoneyEdit>(*w, "Amount1")->money(), Cents(4520));
}

TEST_F(TransfersTest, AnnouncementsRefillTreesAndAccounts) {
  addBook();
  start();
  openWindow();
  w->userMoveTo(0);
  db::Transaction t(dm->connection);
  db::ExecSql(dm->connection, t, "insert into expensetypes (id, master, name, inout) values (4, 1, 'Lisatasu', 1)");
  db::ExecSql(dm->connection, t, "insert into accounts (id, name, atype, balance) values (3, 'Hoius', 1, 0)");
  db::ExecSql(dm->connection, t, "update accounts set balance=2000 where id=1");
  t.changed(db::BookPart::Categories);  // the accounts are announced below, on their own
  t.commit();

  EXPECT_FALSE(w->modified());
  EXPECT_EQ(Control<CategoryCombo>(*w, "Tree1")->text(), "Põhipalk");  // the row's category stays shown
  EXPECT_TRUE(Control<CategoryCombo>(*w, "Tree1")->selectId(4));
  Control<QPushButton>(*w, "BCancel1")->click();
  EXPECT_EQ(Control<QComboBox>(*w, "AccountCombo")->count(), 2);

  db::BookChanges accounts;
  accounts.add(db::BookPart::Accounts);
  dm->connection.announcer().announce(accounts);
  EXPECT_EQ(Control<QComboBox>(*w, "AccountCombo")->count(), 3);
  EXPECT_EQ(Control<QComboBox>(*w, "Konto2")->count(), 3);
  EXPECT_EQ(Control<QComboBox>(*w, "AccountCombo")->currentText(), "Pank");
  EXPECT_EQ(total(), "Jääk: 3 200,00");

  // The account shown is deleted elsewhere: the window moves to the first one left.
  db::Transaction t2(dm->connection);
  db::ExecSql(dm->connection, t2, "update accounts set id=-id where id=1");
  t2.changed(db::BookPart::Accounts);
  t2.commit();
  EXPECT_EQ(Control<QComboBox>(*w, "AccountCombo")->currentText(), "Rahakott");
  EXPECT_EQ(model().size(), 1);
}

// A register reads its rows again when a commit announces entries of its
// own account (an import, a payment, another window), not for another one's.
TEST_F(TransfersTest, RereadsOnlyWhenItsOwnAccountsEntriesChanged) {
  addBook();
  start();
  openWindow();
  ASSERT_EQ(w->currentAccountId(), 1);
  const int before = model().size();
  // Written unannounced, as only a test writes.
  ExecCommitted(dm->connection,
                "insert into movements (id, accid, mdate, benname, income, ttype) "
                "values (50, 1, '12.03.2008', 'Kiosk', 5, 1)");
  ExecCommitted(dm->connection, "insert into movement_details (id, master_id, amount, expense) values (150, 50, 5, 2)");
  const auto announce = [&](int accountId) {
    db::BookChanges changes;
    changes.addEntries(accountId);
    dm->connection.announcer().announce(changes);
  };
  announce(2);
  EXPECT_EQ(model().size(), before);  // Rahakott's entries: not read again
  db::BookChanges others;
  others.add(db::BookPart::Owners);
  others.add(db::BookPart::Budget);
  dm->connection.announcer().announce(others);
  EXPECT_EQ(model().size(), before);
  announce(1);
  EXPECT_EQ(model().size(), before + 1);
  EXPECT_GE(rowOf(50), 0);
}

// An edit pending on an account that is deleted meanwhile is dropped with a
// word, never saved under the account shown next.
TEST_F(TransfersTest, PendingEditOfADeletedAccountIsDropped) {
  addBook();
  start();
  openWindow();
  const std::vector<std::function<void()>> edits = {
      [&] {
        w->userMoveTo(rowOf(1));
        Control<QLineEdit>(*w, "Details1")->setText("Muudetud");
      },
      [&] {
        w->clickTab(RegisterWindow::tabExpense);
        Control<CorrespEdit>(*w, "Corresp1")->setText("Muudetud");
        Control<MoneyEdit>(*w, "Amount1")->setText("5");
        Control<CategoryCombo>(*w, "Tree2")->selectId(21);
      },
      [&] {
        w->clickTab(RegisterWindow::tabTransfer);
        Control<QComboBox>(*w, "Konto2")->setCurrentIndex(1);
        Control<MoneyEdit>(*w, "Amount1")->setText("5");
        Control<QLineEdit>(*w, "Details1")->setText("Muudetud");
      },
  };
  db::BookChanges accounts;
  accounts.add(db::BookPart::Accounts);
  for (size_t i = 0; i < edits.size(); ++i) {
    db::Transaction t(dm->connection);
    db::ExecSql(dm->connection, t, "update accounts set id=1 where id=-1");
    t.commit();
    dm->connection.announcer().announce(accounts);
    Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(0);
    ASSERT_EQ(Control<QComboBox>(*w, "AccountCombo")->currentText(), "Pank");
    ui->calls.clear();
    edits[i]();
    ASSERT_TRUE(w->modified()) << i;
    db::Transaction t2(dm->connection);
    db::ExecSql(dm->connection, t2, "update accounts set id=-id where id=1");
    t2.changed(db::BookPart::Accounts);
    t2.commit();
    EXPECT_EQ(ui->texts(), QStringList{"Konto \"Pank\" on kustutatud. Salvestamata muudatused tühistati."}) << i;
    EXPECT_EQ(Control<QComboBox>(*w, "AccountCombo")->currentText(), "Rahakott") << i;
    EXPECT_FALSE(w->modified()) << i;
    EXPECT_TRUE(Control<QComboBox>(*w, "AccountCombo")->isEnabled()) << i;
    EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->text(), "Pank") << i;  // Rahakott's own row is shown
    EXPECT_EQ(count("movements", "details='Muudetud' or benname='Muudetud'"), 0) << i;
    EXPECT_EQ(count("movements"), 4) << i;
  }
}

TEST_F(TransfersTest, LongAccountReadsRowsAsTheyAreShown) {
  AddAccount(db, 1, "Pank", 0);
  db::Query fill(db.conn(), db.tra());
  // 300 entries, one a day, written newest first so that ids and dates run opposite ways.
  fill.setRawSql(
      "execute block as declare i integer = 0; declare j integer; begin while (i < 300) do begin "
      "j = 299 - i; "
      "insert into movements (id, accid, mdate, benname, income, ttype) "
      "values (:i + 1, 1, cast('01.01.2008' as date) + :j, 'Nimi ' || :j, -1, -1); "
      "i = i + 1; end end");
  fill.execute();
  db.tra().commit();
  start();
  openWindow();
  ASSERT_EQ(model().size(), 300);
  EXPECT_LT(model().loadedCount(), 100);
  EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->text(), "Nimi 299");
  EXPECT_EQ(total(), "Jääk: -300,00");
  QTest::keyClick(Control<RegisterView>(*w, "Grid"), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(w->currentRow(), 0);
  EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->text(), "Nimi 0");
  for (int r : {1, 150, 151, 298}) EXPECT_EQ(model().entry(r).benName, QString("Nimi %1").arg(r)) << r;
  // The keys too are read a page at a time.
  model().setKeyPageSize(40);
  w->accountChosen();
  EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->text(), "Nimi 299");
  EXPECT_LT(model().loadedCount(), 100);
  for (int r : {0, 39, 40, 41, 179, 259}) EXPECT_EQ(model().entry(r).benName, QString("Nimi %1").arg(r)) << r;
  EXPECT_EQ(model().findId(300), 0);  // id 300 is the oldest row
}

// The standing orders compose the same window from their tables and periods.
TEST_F(TransfersTest, StandingOrderSetupRunsTheSameWindow) {
  addBook();
  start();
  RegisterSetup setup;
  setup.tables = EntryTables::repeats();
  setup.periods = {{"Igakuine", 100}, {"Iga kvartal", 200}};
  setup.filterAndExport = false;
  setup.balance = false;
  w = new RegisterWindow(*dm, setup);
  w->resize(900, 600);
  w->show();
  EXPECT_FALSE(Control<QToolButton>(*w, "BFilter")->isVisible());
  EXPECT_FALSE(Control<QToolButton>(*w, "BExport")->isVisible());
  EXPECT_FALSE(Control<QLineEdit>(*w, "Total")->isVisible());
  ASSERT_TRUE(Control<QComboBox>(*w, "Period")->isVisible());
  EXPECT_EQ(Control<QComboBox>(*w, "Period")->count(), 2);
  EXPECT_EQ(model().size(), 0);
  w->clickTab(RegisterWindow::tabExpense);
  EXPECT_EQ(Control<QComboBox>(*w, "Period")->currentIndex(), 0);
  Control<CorrespEdit>(*w, "Corresp1")->setText("Kindlustus");
  Control<MoneyEdit>(*w, "Amount1")->setText("30");
  Control<CategoryCombo>(*w, "Tree2")->selectId(12);
  Control<QComboBox>(*w, "Period")->setCurrentIndex(1);
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  EXPECT_EQ(count("repeat", "benname='Kindlustus' and period=200 and income=-30"), 1);
  EXPECT_EQ(count("movements"), 4);
  EXPECT_EQ(model().size(), 1);
  EXPECT_FALSE(Control<QLineEdit>(*w, "Total")->isVisible());
}

TEST_F(TransfersTest, HelpFromTheButtonAndF1) {
  addBook();
  start();
  openWindow();
  Control<QToolButton>(*w, "BHelp")->click();
  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_EQ(ui->helpFiles().size(), 2);
  EXPECT_TRUE(ui->helpFiles()[0].endsWith("/80.html"));
}

}  // namespace
