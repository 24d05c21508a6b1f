// The standing orders window driven as a user would: the register on the
// order tables with its period chooser, and orders defined in it that the
// payment turns into entries after a restart.
#include "StandingFixture.h"
#include "common/Clock.h"
#include "core/AppSettings.h"
#include "main/MainWindow.h"
#include "widgets/WindowRegistry.h"
#include "main/MainTestSupport.h"
#include "register/CategoryCombo.h"
#include "register/CorrespEdit.h"
#include "register/DateEdit.h"
#include "register/MoneyEdit.h"
#include "register/Register.h"
#include "register/RegisterModel.h"
#include "standing/Periods.h"
#include "standing/StandingPaymentDialog.h"
#include "standing/StandingOrdersWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace sentor;
using namespace sentor::test;

namespace {

class RepeatsWindowTest : public StandingWindowTest {
 protected:
  void TearDown() override {
    if (w) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RegisterChild(RegisterWindow::staticMetaObject, nullptr);
    RegisterChild(StandingOrdersWindow::staticMetaObject, nullptr);
    RegisterDialog(StandingPaymentDialog::staticMetaObject, nullptr);
    StandingWindowTest::TearDown();
  }
  void openWindow() {
    w = new StandingOrdersWindow(*dm);
    w->resize(900, 600);
    w->show();
  }
  // A new order of a kind, filled in and saved as the user does it.
  static void enterOrder(RegisterWindow& r, int tab, const QString& date, const QString& who, const QString& amount,
                         int category, int period, const QString& details = QString()) {
    r.clickTab(tab);
    Control<DateEdit>(r, "Date1")->setText(date);
    if (tab == RegisterWindow::tabTransfer) {
      QComboBox* other = Control<QComboBox>(r, "Konto2");
      other->setCurrentIndex(other->findText(who));
    } else {
      Control<CorrespEdit>(r, "Corresp1")->setText(who);
      Control<CategoryCombo>(r, tab == RegisterWindow::tabIncome ? "Tree1" : "Tree2")->selectId(category);
    }
    Control<MoneyEdit>(r, "Amount1")->setText(amount);
    Control<QLineEdit>(r, "Details1")->setText(details);
    Control<QComboBox>(r, "Period")->setCurrentIndex(period);
    Control<QPushButton>(r, "BOK1")->click();
  }
  // Answers the payment with one of its buttons.
  static std::function<void(StandingPaymentDialog*)> press(const char* button) {
    return [button](StandingPaymentDialog* p) { Control<QPushButton>(*p, button)->click(); };
  }
  static void screenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(SENTOR_TEST_BINARY_DIR "/screens");
    widget.grab().save(SENTOR_TEST_BINARY_DIR "/screens/" + name);
  }
  // Date, name and amount of each row the register shows, in list order.
  static QStringList shownRows(RegisterWindow& r) {
    QStringList out;
    for (int i = 0; i < r.editor().list().size(); ++i) {
      const EntryRow e = r.editor().list().entry(i);
      out << QString("%1 %2 %3").arg(e.date.toString("dd.MM.yyyy"), e.benName).arg(e.income.toPlain());
    }
    return out;
  }

  QPointer<StandingOrdersWindow> w;
};

TEST_F(RepeatsWindowTest, TheRegisterWithThePeriodAndWithoutFilterExportAndBalance) {
  start();
  openWindow();
  EXPECT_EQ(w->windowTitle(), "Püsimaksed");
  ASSERT_TRUE(w->opened());
  QComboBox* period = Control<QComboBox>(*w, "Period");
  ASSERT_TRUE(period->isVisible());
  EXPECT_EQ(Control<QLabel>(*w, "PeriodLabel")->text(), "Pe&riood:");
  QStringList shown;
  for (int i = 0; i < period->count(); ++i)
    shown << QString("%1=%2").arg(period->itemText(i)).arg(period->itemData(i).toInt());
  EXPECT_EQ(shown, (QStringList{"Iga päev=1", "Iga nädal=7", "Üle nädala=14", "Iga kuu=100", "Üle kuu=200",
                                "Iga kvartal=400", "Iga poolaasta=600", "Iga aasta=1000"}));
  EXPECT_FALSE(Control<QToolButton>(*w, "BFilter")->isVisible());
  EXPECT_FALSE(Control<QToolButton>(*w, "BExport")->isVisible());
  EXPECT_FALSE(Control<QLineEdit>(*w, "Total")->isVisible());
  EXPECT_FALSE(Control<QLabel>(*w, "acLabel1")->isVisible());

  // The help button stands where the register has its filter, and opens the
  // page of the standing orders.
  QPointer<RegisterWindow> reg = new RegisterWindow(*dm);
  reg->resize(w->size());
  reg->show();
  EXPECT_TRUE(Control<QToolButton>(*reg, "BFilter")->isVisible());
  EXPECT_FALSE(Control<QComboBox>(*reg, "Period")->isVisible());
  EXPECT_EQ(Control<QToolButton>(*w, "BHelp")->x(), Control<QToolButton>(*reg, "BFilter")->x());
  reg->close();
  Control<QToolButton>(*w, "BHelp")->click();
  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_EQ(ui->helpFiles().size(), 2);
  EXPECT_TRUE(ui->helpFiles()[0].endsWith("/70.html")) << ui->helpFiles()[0].toStdString();
  EXPECT_TRUE(ui->helpFiles()[1].endsWith("/70.html"));

  // The fields run top to bottom with the period after the date.
  w->clickTab(RegisterWindow::tabExpense);
  DateEdit* date = Control<DateEdit>(*w, "Date1");
  date->setFocus();
  QWidget* next = date->nextInFocusChain();
  while (next && (!next->isVisible() || !(next->focusPolicy() & Qt::TabFocus) || date->isAncestorOf(next)))
    next = next->nextInFocusChain();
  EXPECT_EQ(next, Control<QComboBox>(*w, "Period"));

  enterOrder(*w, RegisterWindow::tabExpense, "05.02.2024", "Üürileandja", "450", 12, 3, "Korteri üür");
  enterOrder(*w, RegisterWindow::tabIncome, "10.02.2024", "Tööandja", "1800", 2, 3, "Palk");
  enterOrder(*w, RegisterWindow::tabTransfer, "15.02.2024", "Hoiukonto", "200", 0, 5, "Säästud");
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  screenshot(*w, "repeats.png");
  // Templates only: no entry is written from here.
  EXPECT_EQ(count("movements"), 0);
  EXPECT_EQ(count("movement_details"), 0);
  EXPECT_EQ(count("repeat"), 4);
  EXPECT_EQ(count("repeat_details"), 2);
}

// Each period is stored as its code and shown again when the order is opened
// again in a new window; a code no period has leaves the choice as it was.
TEST_F(RepeatsWindowTest, PeriodsRoundTrip) {
  AddOrder(db, 40, 1, {2024, 1, 1}, "Vana tellimus", -5, -1, 3);  // a code of no period
  AddOrderLine(db, 41, 40, 5, 21);
  start();
  openWindow();
  for (size_t i = 0; i < kPeriods.size(); ++i)
    enterOrder(*w, RegisterWindow::tabExpense, "01.02.2024", QString("Saaja %1").arg(i), "10", 12, static_cast<int>(i));
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  for (size_t i = 0; i < kPeriods.size(); ++i)
    EXPECT_EQ(value(QString("select period from repeat where benname='Saaja %1'").arg(i)).asInt(), kPeriods[i].code)
        << kPeriods[i].text;
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  openWindow();
  ASSERT_EQ(w->editor().list().size(), 9);  // the old order first, by its date
  for (int row = 1; row < 9; ++row) {
    // From the far end of the list, so that no choice is left over from the row before.
    w->userMoveTo(row == 1 ? 8 : 1);
    w->userMoveTo(row);
    EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->text(), QString("Saaja %1").arg(row - 1));
    EXPECT_EQ(Control<QComboBox>(*w, "Period")->currentText(),
              QString::fromUtf8(kPeriods[static_cast<size_t>(row - 1)].text));
  }
  EXPECT_EQ(Control<QComboBox>(*w, "Period")->currentText(), "Iga aasta");
  w->userMoveTo(0);
  EXPECT_EQ(Control<CorrespEdit>(*w, "Corresp1")->text(), "Vana tellimus");
  EXPECT_EQ(Control<QComboBox>(*w, "Period")->currentText(), "Iga aasta");
}

TEST_F(RepeatsWindowTest, ANewOrderStartsOnEveryDay) {
  AddOrder(db, 40, 1, {2024, 1, 1}, "Kindlustus", -30, -1, 1000);
  AddOrderLine(db, 41, 40, 30, 11);
  start();
  openWindow();
  ASSERT_EQ(Control<QComboBox>(*w, "Period")->currentText(), "Iga aasta");  // the newest order is shown
  for (int tab : {RegisterWindow::tabIncome, RegisterWindow::tabExpense, RegisterWindow::tabTransfer}) {
    w->userMoveTo(0);
    ASSERT_EQ(Control<QComboBox>(*w, "Period")->currentText(), "Iga aasta");
    w->clickTab(tab);
    EXPECT_TRUE(w->isNewEntry()) << tab;
    EXPECT_EQ(Control<QComboBox>(*w, "Period")->currentText(), "Iga päev") << tab;
    Control<QPushButton>(*w, "BCancel1")->click();
  }
  // Saved without touching the chooser, it is an order of every day.
  w->clickTab(RegisterWindow::tabIncome);
  Control<CorrespEdit>(*w, "Corresp1")->setText("Vanaema");
  Control<MoneyEdit>(*w, "Amount1")->setText("20");
  Control<CategoryCombo>(*w, "Tree1")->selectId(3);
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_EQ(value("select period from repeat where benname='Vanaema'").asInt(), 1);
}

// Both rows of a transfer order carry its period, a change of period reaches
// both, and deleting one leg deletes the other.
TEST_F(RepeatsWindowTest, ATransferOrderKeepsOnePeriodAndGoesAsAWhole) {
  start();
  openWindow();
  enterOrder(*w, RegisterWindow::tabTransfer, "15.02.2024", "Hoiukonto", "100", 0, 5, "Säästud");
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  EXPECT_EQ(count("repeat", "period=400 and pair>0"), 2);
  EXPECT_EQ(value("select count(distinct pair) from repeat").asInt(), 1);
  EXPECT_EQ(value("select sum(income) from repeat").asDouble(), 0);
  EXPECT_EQ(count("repeat", "accid=2 and income=100 and benname='Arvelduskonto'"), 1);

  // Changed from the receiving side.
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  ASSERT_EQ(w->editor().list().size(), 1);
  EXPECT_EQ(Control<QComboBox>(*w, "Period")->currentText(), "Iga kvartal");
  Control<QComboBox>(*w, "Period")->setCurrentIndex(6);
  Control<QPushButton>(*w, "BOK1")->click();
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  EXPECT_EQ(count("repeat"), 2);
  EXPECT_EQ(count("repeat", "period=600"), 2);
  EXPECT_EQ(value("select count(distinct pair) from repeat").asInt(), 1);
  EXPECT_EQ(count("repeat", "accid=2 and income=100"), 1);

  // One order of each account beside it, which the deletion leaves alone.
  enterOrder(*w, RegisterWindow::tabIncome, "01.03.2024", "Intress", "2", 3, 7);
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(0);
  enterOrder(*w, RegisterWindow::tabExpense, "01.03.2024", "Elektrilevi", "35", 11, 3);
  ASSERT_EQ(count("repeat"), 4);

  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(1);
  w->userMoveTo(0);
  ASSERT_EQ(w->editor().list().entry(0).ttype, kindTransfer);
  ui->answers.push_back(Answer::Yes);
  w->deleteRows();
  EXPECT_EQ(ui->lastText(), "Kas soovite valitud ridu kustutada?");
  EXPECT_EQ(count("repeat", "ttype=0"), 0);
  EXPECT_EQ(count("repeat"), 2);
  EXPECT_EQ(shownRows(*w), QStringList{"01.03.2024 Intress 2.00"});
  EXPECT_EQ(count("movements"), 0);
}

// A book without accounts: the register and the standing orders say so
// before any window of theirs exists, so none is drawn behind the message.
TEST_F(RepeatsWindowTest, NoAccountsMessageComesBeforeAnyWindow) {
  db.exec("delete from accounts");
  start();
  RegisterRegisterWindows();
  RegisterStandingWindows();
  MainWindow main(*dm);
  main.show();
  struct WatchingUi : ScriptedUi {
    QStringList windowsAtMessage;  // register windows that existed when a box showed
    Answer message(MsgKind kind, const QString& caption, const QString& text, const MsgButtons& buttons) override {
      for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<RegisterWindow*>(w)) windowsAtMessage << WindowKey(*w->metaObject());
      return ScriptedUi::message(kind, caption, text, buttons);
    }
  };
  for (const char* command : {"&Sissekanded...", "&Püsimaksed..."}) {
    SCOPED_TRACE(command);
    auto owned = std::make_unique<WatchingUi>();
    WatchingUi* watching = owned.get();
    std::unique_ptr<UiSeam> previous = setUi(std::move(owned));
    QAction* item = main.menuAction(QString::fromUtf8(command));
    EXPECT_TRUE(item && item->isEnabled());
    if (item) item->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(watching->texts(), QStringList{"Palun sisestage enne oma kontod"});
    EXPECT_EQ(watching->windowsAtMessage, QStringList());
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    setUi(std::move(previous));
  }
  main.close();
}

// The register command opens a register of its own beside a standing orders
// window, which is a register too; each command brings its own to the front.
TEST_F(RepeatsWindowTest, RegisterAndStandingOrdersOpenSideBySide) {
  start();
  RegisterRegisterWindows();
  RegisterStandingWindows();
  MainWindow main(*dm);
  main.show();
  auto open = [&main] {
    QStringList out;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
      if (sub->widget()) out << WindowKey(*sub->widget()->metaObject());
    return out;
  };
  auto active = [&main]() -> QWidget* {
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
  };
  struct Step {
    const char* command;
    QStringList open;
    const char* active;
  };
  const Step steps[] = {
      {"&Püsimaksed...", {"TFRepeats"}, "TFRepeats"},
      {"&Sissekanded...", {"TFRepeats", "TFTransfers"}, "TFTransfers"},
      {"&Püsimaksed...", {"TFRepeats", "TFTransfers"}, "TFRepeats"},
      {"&Sissekanded...", {"TFRepeats", "TFTransfers"}, "TFTransfers"},
  };
  for (const Step& s : steps) {
    QAction* item = main.menuAction(QString::fromUtf8(s.command));
    ASSERT_TRUE(item && item->isEnabled()) << s.command;
    item->trigger();
    EXPECT_EQ(open(), s.open) << s.command;
    ASSERT_TRUE(active()) << s.command;
    EXPECT_EQ(WindowKey(*active()->metaObject()), s.active) << s.command;
  }
  // The register is the plain one, on the entries.
  auto* reg = qobject_cast<RegisterWindow*>(active());
  ASSERT_TRUE(reg);
  EXPECT_EQ(reg->windowTitle(), "Rahavoogude liikumine");
  EXPECT_FALSE(Control<QComboBox>(*reg, "Period")->isVisible());
  EXPECT_TRUE(Control<QToolButton>(*reg, "BFilter")->isVisible());
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  main.close();
}

// A payment made while the standing orders window and a register are open:
// the register shows the new entry, and the orders window reads the moved
// dates again, so that a later save of an order cannot put its old due date
// back (and have it paid twice).
TEST_F(RepeatsWindowTest, APaymentMadeMeanwhileIsShownAndNotUndoneBySaving) {
  AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -450, -1, 100, 0, "Korteri üür");
  AddOrderLine(db, 21, 20, 450, 12);
  SetCurrentDate({2024, 3, 10});
  start();
  RegisterMainWindows();
  RegisterRegisterWindows();
  RegisterStandingWindows();
  MainWindow main(*dm);
  main.show();
  // The payment offered at start is left for later.
  auto later = whenModal<StandingPaymentDialog>(press("BCancel"));
  main.checkDueOrders();
  ASSERT_TRUE(*later);
  main.menuAction("&Püsimaksed...")->trigger();
  auto* r = qobject_cast<StandingOrdersWindow*>(main.mdiArea()->activeSubWindow()->widget());
  ASSERT_TRUE(r);
  ASSERT_EQ(Control<DateEdit>(*r, "Date1")->text(), "01.03.2024");
  main.menuAction("&Sissekanded...")->trigger();
  auto* reg = qobject_cast<RegisterWindow*>(main.mdiArea()->activeSubWindow()->widget());
  ASSERT_TRUE(reg && reg != r);
  ASSERT_EQ(reg->editor().list().size(), 0);
  auto paid = whenModal<StandingPaymentDialog>(press("BOK"));
  main.menuAction("Püsimaksete maksmine...")->trigger();
  ASSERT_TRUE(*paid);
  EXPECT_EQ(shownRows(*reg), QStringList{"01.03.2024 Üürileandja -450.00"});
  EXPECT_EQ(Control<QLineEdit>(*reg, "Total")->text(), "-450,00");
  EXPECT_EQ(shownRows(*r), QStringList{"01.04.2024 Üürileandja -450.00"});
  EXPECT_EQ(Control<DateEdit>(*r, "Date1")->text(), "01.04.2024");
  Control<QLineEdit>(*r, "Details1")->setText("Korteri üür ja vesi");
  Control<QPushButton>(*r, "BOK1")->click();
  EXPECT_EQ(value("select mdate from repeat where id=20").asDate(), QDate(2024, 4, 1));
  EXPECT_EQ(value("select details from repeat where id=20").asString(), "Korteri üür ja vesi");

  // Put off, the order waits for tomorrow.
  {
    db::Transaction t(dm->connection);
    db::ExecSql(dm->connection, t, "update repeat set mdate='05.03.2024' where id=20");
    t.commit();
  }
  r->accountChosen();
  auto putOff = whenModal<StandingPaymentDialog>([](StandingPaymentDialog* p) {
    Control<QTableWidget>(*p, "Grid")->item(0, StandingPaymentDialog::cPay)->setCheckState(Qt::Unchecked);
    Control<QPushButton>(*p, "BOK")->click();
  });
  main.menuAction("Püsimaksete maksmine...")->trigger();
  ASSERT_TRUE(*putOff);
  EXPECT_EQ(Control<DateEdit>(*r, "Date1")->text(), "11.03.2024");
  // Katkesta changes nothing, and the window stays as it was.
  auto cancelled = whenModal<StandingPaymentDialog>(press("BCancel"));
  {
    db::Transaction t(dm->connection);
    db::ExecSql(dm->connection, t, "update repeat set mdate='06.03.2024' where id=20");
    t.commit();
  }
  main.menuAction("Püsimaksete maksmine...")->trigger();
  ASSERT_TRUE(*cancelled);
  EXPECT_EQ(Control<DateEdit>(*r, "Date1")->text(), "11.03.2024");
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  main.close();
}

// Started as a newcomer would: a monthly rent, a salary and a transfer to
// savings defined in the standing orders window; the program started again
// after they fell due opens the payment by itself; two are paid and the
// salary put off; the register shows the entries.
TEST_F(RepeatsWindowTest, OrdersDefinedInTheWindowArePaidAfterARestart) {
  SetCurrentDate({2024, 2, 1});
  start();
  RegisterMainWindows();
  RegisterRegisterWindows();
  RegisterStandingWindows();
  {
    MainWindow main(*dm);
    main.show();
    auto early = whenModal<StandingPaymentDialog>(press("BCancel"));
    main.checkDueOrders();
    EXPECT_FALSE(*early);  // nothing defined, nothing due
    main.menuAction("&Püsimaksed...")->trigger();
    auto* r = qobject_cast<StandingOrdersWindow*>(main.mdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(r);
    enterOrder(*r, RegisterWindow::tabExpense, "05.02.2024", "Üürileandja", "450", 12, 3, "Korteri üür");
    enterOrder(*r, RegisterWindow::tabIncome, "10.02.2024", "Tööandja", "1800", 2, 3, "Palk");
    enterOrder(*r, RegisterWindow::tabTransfer, "15.02.2024", "Hoiukonto", "200", 0, 3, "Säästud");
    EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
    EXPECT_EQ(shownRows(*r), (QStringList{"05.02.2024 Üürileandja -450.00", "10.02.2024 Tööandja 1800.00",
                                          "15.02.2024 Hoiukonto -200.00"}));
    main.close();
  }

  // Started again three weeks later.
  dm.reset();
  SetCurrentDate({2024, 2, 22});
  start();
  MainWindow main(*dm);
  main.show();
  QStringList listed;
  auto ran = whenModal<StandingPaymentDialog>([&](StandingPaymentDialog* p) {
    QTableWidget* grid = Control<QTableWidget>(*p, "Grid");
    for (int row = 0; row < grid->rowCount(); ++row) listed << grid->item(row, StandingPaymentDialog::cName)->text();
    screenshot(*p, "payoff-after-restart.png");
    grid->item(1, StandingPaymentDialog::cPay)->setCheckState(Qt::Unchecked);  // the salary comes later
    Control<QPushButton>(*p, "BOK")->click();
  });
  main.checkDueOrders();  // what the timer does half a second after the first show
  ASSERT_TRUE(*ran);
  EXPECT_EQ(listed, (QStringList{"Üürileandja", "Tööandja", "Hoiukonto"}));

  main.menuAction("&Sissekanded...")->trigger();
  auto* reg = qobject_cast<RegisterWindow*>(main.mdiArea()->activeSubWindow()->widget());
  ASSERT_TRUE(reg);
  ASSERT_FALSE(qobject_cast<StandingOrdersWindow*>(reg));
  EXPECT_EQ(shownRows(*reg), (QStringList{"05.02.2024 Üürileandja -450.00", "15.02.2024 Hoiukonto -200.00"}));
  EXPECT_EQ(Control<QLineEdit>(*reg, "Total")->text(), "-650,00");
  Control<QComboBox>(*reg, "AccountCombo")->setCurrentIndex(1);
  EXPECT_EQ(shownRows(*reg), QStringList{"15.02.2024 Arvelduskonto 200.00"});

  // The orders wait for their next dates; the salary for tomorrow.
  main.menuAction("&Püsimaksed...")->trigger();
  auto* r = qobject_cast<StandingOrdersWindow*>(main.mdiArea()->activeSubWindow()->widget());
  ASSERT_TRUE(r);
  EXPECT_EQ(shownRows(*r), (QStringList{"23.02.2024 Tööandja 1800.00", "05.03.2024 Üürileandja -450.00",
                                        "15.03.2024 Hoiukonto -200.00"}));
  EXPECT_EQ(value("select mdate from repeat where accid=2").asDate(), QDate(2024, 3, 15));
  EXPECT_TRUE(ui->texts().isEmpty()) << ui->lastText().toStdString();
  main.close();
}

}  // namespace
