#include "Controls.h"
#include "MainTestSupport.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "common/Common.h"
#include "widgets/QtUi.h"
#include "main/AboutBox.h"
#include "core/DModule.h"
#include "core/FirstStartGuide.h"
#include "main/MainWindow.h"
#include "main/SingleInstance.h"
#include "main/SplashScreen.h"
#include "main/Startup.h"
#include "widgets/FormPlacement.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

#include <stdexcept>

// Stand-ins for the child windows of other modules, with the same class
// names and the same derivations.
namespace {

class Child : public QWidget {
 public:
  Child() = default;
  explicit Child(sentor::TDModule&) {}
  bool refuseClose = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (refuseClose) e->ignore();
  }
};
class Dialog : public QDialog {
 public:
  explicit Dialog(sentor::TDModule&, QWidget* owner = nullptr) : QDialog(owner) {}
};
}  // namespace

class TFTransfers : public Child {
  Q_OBJECT

 public:
  using Child::Child;
};
class TFRepeats : public TFTransfers {
  Q_OBJECT

 public:
  using TFTransfers::TFTransfers;
};
class TFCompanyRaport : public Child {
  Q_OBJECT

 public:
  using Child::Child;
};
class TFCompanyIncomeRaport : public TFCompanyRaport {
  Q_OBJECT

 public:
  using TFCompanyRaport::TFCompanyRaport;
};
class TFPieGraph : public Child {
  Q_OBJECT

 public:
  using Child::Child;
};
// A window renamed in the code that keeps the key its menu item and stored
// settings know it by.
class RepeatsWindow : public TFTransfers {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFRepeats")

 public:
  using TFTransfers::TFTransfers;
};
// Carries the payer list's key without being a payee list.
class WrongPayerList : public Child {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFCompanyIncomeRaport")

 public:
  using Child::Child;
};
class TFRepeatPayoff : public Dialog {
  Q_OBJECT

 public:
  using Dialog::Dialog;
};
class TFImportForm : public Dialog {
  Q_OBJECT

 public:
  using Dialog::Dialog;
};
class TFAccountGroups : public Dialog {
  Q_OBJECT

 public:
  using Dialog::Dialog;
};
class TFAndmeloend : public Dialog {
  Q_OBJECT

 public:
  using Dialog::Dialog;
};
class TFExpenseTypes : public Dialog {
  Q_OBJECT

 public:
  using Dialog::Dialog;
};

// Window classes of the program's own namespace are known to Qt by their
// qualified names.
namespace sentor {
class TFBudgetGraph : public Child {
  Q_OBJECT

 public:
  using Child::Child;
};
}  // namespace sentor

using namespace sentor;

namespace {

void registerFakeChildren() {
  RegisterChild<TFTransfers>();
  RegisterChild<TFRepeats>();
  RegisterChild<TFCompanyRaport>();
  RegisterChild<TFCompanyIncomeRaport>();
  RegisterChild<sentor::TFBudgetGraph>();
}

// Class names of the open child windows, in creation order.
QStringList openChildren(MainWindow& main) {
  QStringList out;
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (sub->widget()) out << sub->widget()->metaObject()->className();
  return out;
}

QString activeChild(MainWindow& main) {
  QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
  return sub && sub->widget() ? sub->widget()->metaObject()->className() : QString();
}

}  // namespace

class MainForm : public ::testing::Test {
 protected:
  void SetUp() override { registerFakeChildren(); }
  test::ScopedSettings settings;
  ScopedScriptedUi ui;
  // Not connected: the fake windows read nothing.
  std::unique_ptr<TDModule> dm = std::make_unique<TDModule>();
};

TEST_F(MainForm, OneChildWindowOfEachClass) {
  struct Case {
    const char* what;
    QStringList open;  // opened first, in this order
    const char* command;
    QStringList after;
    const char* active;
  };
  const Case cases[] = {
      {"register opens", {}, "&Sissekanded...", {"TFTransfers"}, "TFTransfers"},
      {"open register comes to the front",
       {"TFTransfers", "TFCompanyRaport"},
       "&Sissekanded...",
       {"TFTransfers", "TFCompanyRaport"},
       "TFTransfers"},
      {"a standing orders window is not a register",
       {"TFRepeats"},
       "&Sissekanded...",
       {"TFRepeats", "TFTransfers"},
       "TFTransfers"},
      {"standing orders come to the front",
       {"TFRepeats", "TFTransfers"},
       "&Püsimaksed...",
       {"TFRepeats", "TFTransfers"},
       "TFRepeats"},
      {"a payer list is not a payee list",
       {"TFCompanyIncomeRaport"},
       "&Saajate nimekiri",
       {"TFCompanyIncomeRaport", "TFCompanyRaport"},
       "TFCompanyRaport"},
      {"payer list comes to the front",
       {"TFCompanyIncomeRaport", "TFCompanyRaport"},
       "&Maksjate nimekiri",
       {"TFCompanyIncomeRaport", "TFCompanyRaport"},
       "TFCompanyIncomeRaport"},
      {"a class of the namespace comes to the front",
       {"TFBudgetGraph", "TFTransfers"},
       "&Eelarve täitmine...",
       {"sentor::TFBudgetGraph", "TFTransfers"},
       "sentor::TFBudgetGraph"},
  };
  for (const Case& c : cases) {
    MainWindow main(*dm);
    for (const QString& cls : c.open) main.openChild(cls);
    QAction* item = main.menuAction(QString::fromUtf8(c.command));
    ASSERT_TRUE(item) << c.command;
    ASSERT_TRUE(item->isEnabled()) << c.what;
    item->trigger();
    EXPECT_EQ(openChildren(main), c.after) << c.what;
    EXPECT_EQ(activeChild(main), c.active) << c.what;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) EXPECT_TRUE(sub->isMaximized()) << c.what;
  }
}

TEST_F(MainForm, ChildClosingItselfLeavesNoEmptyFrame) {
  MainWindow main(*dm);
  main.show();
  QPointer<QWidget> first = main.openChild("TFTransfers");
  ASSERT_TRUE(first);
  first->close();  // e.g. its own close button
  for (int i = 0; i < 2; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
  main.menuAction("&Sissekanded...")->trigger();
  EXPECT_EQ(openChildren(main), QStringList{"TFTransfers"});
}

TEST_F(MainForm, ItemsOfWindowsNotYetRegisteredAreDisabledUntilThey) {
  test::ScopedSettings withUpdates("[Update]\nUrl=https://uuendus.example.ee/r.ini\n");  // else the item is hidden
  MainWindow main(*dm);
  EXPECT_FALSE(main.menuAction("&Eelarve koostamine...")->isEnabled());  // nobody makes TFBudget here
  EXPECT_TRUE(main.menuAction("&Sissekanded...")->isEnabled());
  EXPECT_TRUE(main.menuAction("&Lõpp")->isEnabled());
  EXPECT_TRUE(main.menuAction("&Programmi uuendus")->isEnabled());

  QAction* pie = main.menuAction("Kulude &jaotus...");
  EXPECT_FALSE(pie->isEnabled());
  RegisterChild<TFPieGraph>();
  auto* reports = qobject_cast<QMenu*>(pie->parent());
  ASSERT_TRUE(reports);
  QMetaObject::invokeMethod(reports, "aboutToShow");  // as when the menu opens
  EXPECT_TRUE(pie->isEnabled());
  // The hint goes to the status bar.
  EXPECT_EQ(pie->statusTip(), "Kulude jaotuse diagramm");
  RegisterChild<TFPieGraph>(nullptr);
  QMetaObject::invokeMethod(reports, "aboutToShow");
  EXPECT_FALSE(pie->isEnabled());
}

// Without an update address the update item is hidden rather than pointing a
// household at a settings file; it shows once an address is set.
TEST_F(MainForm, UpdateItemOnlyWithAnAddress) {
  const struct {
    const char* ini;
    bool shown;
  } cases[] = {
      {"[Type]\nMarvik=0\n", false},
      {"[Update]\nUrl=\n", false},
      {"[Update]\nUrl=https://uuendus.example.ee/r.ini\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    test::ScopedSettings scoped(c.ini);
    MainWindow main(*dm);
    QAction* item = main.menuAction("&Programmi uuendus");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->isVisible(), c.shown);
    // The settings file read again when the menu opens.
    {
      QFile f(scoped.iniFile());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("[Update]\nUrl=https://uuendus.example.ee/r.ini\n");
    }
    QMetaObject::invokeMethod(qobject_cast<QMenu*>(item->parent()), "aboutToShow");
    EXPECT_TRUE(item->isVisible());
  }
}

// The menu is built from the registry's table: every item in its menu, in
// order, with its name and hint; separators where the table puts them.
TEST_F(MainForm, MenuFollowsTheTable) {
  MainWindow main(*dm);
  QStringList shown;
  for (QAction* top : main.menuBar()->actions()) {
    shown << top->text();
    for (QAction* a : top->menu()->actions())
      shown << (a->isSeparator() ? QString("-") : "  " + a->text() + " " + a->objectName() + " " + a->statusTip());
  }
  QStringList expected;
  QString menu;
  for (const MenuItem& m : MainMenu()) {
    if (menu != QString::fromUtf8(m.menu)) expected << (menu = QString::fromUtf8(m.menu));
    if (m.separatorBefore) expected << "-";
    expected << "  " + QString::fromUtf8(m.caption) + " " + m.objectName + " " +
                    QString::fromUtf8(m.hint ? m.hint : "");
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(shown.mid(0, 7),
            (QStringList{"&Fail", "  Varukoopia... Varukoopia1 Andmetest varukoopia tegemine",
                         "  Taasta varukoopiast... Taastavarukoopiast1 Andmete taastamine varukoopiast", "-",
                         "  &Sulge aken Sulgeaken1 Sulge aktiivne aken", "-", "  &Lõpp Lopp1 Lõpeta programmi töö"}));
  EXPECT_EQ(main.menuBar()->actions().size(), 5);
}

// The desktop's own keys stand beside the items and work: quit, close the
// window in front, help contents. F1 in a window inside stays that window's.
TEST_F(MainForm, StandardKeysAreShownAndWork) {
  MainWindow main(*dm);
  // The key shown is the one Linux desktops share; the desktop's own
  // scheme may add others.
  const struct {
    const char* item;
    QKeySequence::StandardKey key;
    const char* shown;
  } items[] = {{"Lopp1", QKeySequence::Quit, "Ctrl+Q"},
               {"Sulgeaken1", QKeySequence::Close, "Ctrl+W"},
               {"Spikriteemad1", QKeySequence::HelpContents, "F1"}};
  for (const auto& i : items) {
    auto* a = main.findChild<QAction*>(i.item);
    ASSERT_TRUE(a) << i.item;
    EXPECT_EQ(a->shortcut(), QKeySequence(QString(i.shown))) << i.item;
    for (const QKeySequence& k : QKeySequence::keyBindings(i.key)) EXPECT_TRUE(a->shortcuts().contains(k)) << i.item;
  }
  main.show();
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  main.openChild("TFTransfers");
  main.openChild("TFCompanyRaport");
  QTest::keySequence(main.mdiArea()->activeSubWindow()->widget(), QKeySequence("Ctrl+W"));
  for (int i = 0; i < 2; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(openChildren(main), QStringList{"TFTransfers"});

  const qsizetype before = ui->helpFiles().size();
  QTest::keyClick(&main, Qt::Key_F1);
  EXPECT_EQ(ui->helpFiles().size(), before + 1);
  main.close();
}

// Keys come from the classes; a class the table does not know, or one
// registered as the wrong kind of window, is refused at once.
TEST(WindowRegistry, KeysComeFromTheClassesAndUnknownOnesAreRefused) {
  EXPECT_EQ(WindowKey(TFTransfers::staticMetaObject), "TFTransfers");
  EXPECT_EQ(WindowKey(sentor::TFBudgetGraph::staticMetaObject), "TFBudgetGraph");
  EXPECT_EQ(WindowKey(RepeatsWindow::staticMetaObject), "TFRepeats");
  EXPECT_TRUE(HasWindowKey(RepeatsWindow::staticMetaObject, "TFTransfers"));
  EXPECT_FALSE(HasWindowKey(TFTransfers::staticMetaObject, "TFRepeats"));

  EXPECT_THROW(RegisterChild<Child>(), std::logic_error);           // no item opens it
  EXPECT_THROW(RegisterChild<TFRepeatPayoff>(), std::logic_error);  // a dialog, not a child window
  EXPECT_THROW(RegisterDialog(TFCompanyIncomeRaport::staticMetaObject, [](TDModule&, QWidget*) {}),
               std::logic_error);                                   // a child window, not a dialog
  EXPECT_THROW(RegisterChild<WrongPayerList>(), std::logic_error);  // passed by the payee item, not derived from it

  // A renamed class is found by its key, and still passed by the register's item.
  RegisterChild<TFTransfers>();
  RegisterChild<RepeatsWindow>();
  ScopedScriptedUi ui;
  test::ScopedSettings settings;
  {
    TDModule dm;  // not connected: the fake windows read nothing
    MainWindow main(dm);
    main.menuAction("&Püsimaksed...")->trigger();
    main.menuAction("&Sissekanded...")->trigger();
    EXPECT_EQ(openChildren(main), (QStringList{"RepeatsWindow", "TFTransfers"}));
  }
  RegisterChild<TFRepeats>();
}

// A dialog runs with the main window as owner on its module; a failure is
// shown, and the other windows hear only of what was committed.
TEST_F(MainForm, DialogsRunOnTheMainWindowsModule) {
  struct Case {
    const char* what;
    const char* caption;
    std::function<void()> outcome;
    QString shown;
  };
  const Case cases[] = {
      {"accounts kept", "&Kontode haldus...", [] {}, QString()},
      {"categories editor failed", "Eelarve &struktuur...", [] { throw db::DbError("Andmebaas ei vasta"); },
       "Andmebaas ei vasta"},
      {"owners kept", "Kontode &omanikud...", [] {}, QString()},
  };
  MainWindow main(*dm);
  for (const Case& c : cases) {
    int runs = 0;
    const DialogRunner runner = [&](TDModule& module, QWidget* owner) {
      ++runs;
      EXPECT_EQ(owner, &main);
      EXPECT_EQ(&module, dm.get());  // the main window's module, not a global
      c.outcome();
    };
    for (const QMetaObject* mo :
         {&TFAndmeloend::staticMetaObject, &TFExpenseTypes::staticMetaObject, &TFAccountGroups::staticMetaObject})
      RegisterDialog(*mo, runner);
    main.updateMenuState();  // as when the menu opens
    const int before = ui->count();
    main.menuAction(QString::fromUtf8(c.caption))->trigger();
    EXPECT_EQ(runs, 1) << c.what;
    EXPECT_EQ(ui->count() - before, c.shown.isEmpty() ? 0 : 1) << c.what;
    EXPECT_EQ(c.shown.isEmpty() ? QString() : ui->lastText(), c.shown) << c.what;
  }
  for (const QMetaObject* mo :
       {&TFAndmeloend::staticMetaObject, &TFExpenseTypes::staticMetaObject, &TFAccountGroups::staticMetaObject})
    RegisterDialog(*mo, nullptr);
}

TEST_F(MainForm, DialogErrorsAreShownExceptForPaymentAndImport) {
  struct Case {
    const QMetaObject* dialog;
    const char* caption;
    bool shown;
  };
  for (const Case c : {Case{&TFRepeatPayoff::staticMetaObject, "Püsimaksete maksmine...", false},
                       Case{&TFImportForm::staticMetaObject, "Toimingute &import", false},
                       Case{&TFAccountGroups::staticMetaObject, "Kontode &omanikud...", true}}) {
    RegisterDialog(*c.dialog, [](TDModule&, QWidget*) { throw std::runtime_error("Faili ei saa lugeda"); });
    MainWindow main(*dm);
    const int before = ui->count();
    main.menuAction(QString::fromUtf8(c.caption))->trigger();
    EXPECT_EQ(ui->count() - before, c.shown ? 1 : 0) << c.caption;
    RegisterDialog(*c.dialog, nullptr);
  }
}

TEST_F(MainForm, ClosingEndsTheSharedTransactionOnceEveryChildHasClosed) {
  test::TestDb db;
  db.disconnect();
  {
    TDModule dm;
    ASSERT_TRUE(dm.start(db.params()));
    MainWindow main(dm);
    auto* stubborn = static_cast<Child*>(main.openChild("TFTransfers"));
    main.openChild("TFCompanyRaport");
    db::QueryValue(dm.connection, dm.reader, "select count(*) from version");

    stubborn->refuseClose = true;
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(dm.reader.active());  // the windows still read through it

    stubborn->refuseClose = false;
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(dm.reader.active());
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
  }
}

TEST_F(MainForm, ClosingAlsoClosesTheHelpWindow) {
  std::unique_ptr<UiSeam> scripted = setUi(std::make_unique<QtUi>());
  {
    MainWindow main(*dm);
    main.show();
    ASSERT_TRUE(RunHelp(kHelpBaseName, HELP_FINDER, 0));
    QPointer<QWidget> help = QtUi::helpWindow();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_TRUE(main.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!help || !help->isVisible());
  }
  setUi(std::move(scripted));
}

// The end of the shared reader fails (here a commit trigger refuses it).
// Every write was committed when it was made, so nothing of the user's is
// lost: the program closes without a question and the failure is logged.
TEST_F(MainForm, FailedEndOfTheSharedReaderDoesNotHoldTheProgram) {
  test::TestDb db;
  db.exec("CREATE EXCEPTION NO_COMMIT 'Salvestamine keelatud'");
  db.exec(
      "CREATE TRIGGER NO_COMMIT_T ON TRANSACTION COMMIT AS BEGIN "
      "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'STOP') = '1') THEN EXCEPTION NO_COMMIT; END");
  db.disconnect();
  {
    TDModule dm;
    ASSERT_TRUE(dm.start(db.params()));
    MainWindow main(dm);
    main.show();
    db::QueryValue(dm.connection, dm.reader,
                   "select rdb$set_context('USER_TRANSACTION', 'STOP', '1') from rdb$database");

    EXPECT_TRUE(main.close());
    EXPECT_FALSE(dm.reader.active());
    EXPECT_NO_THROW(EndRun(dm));  // what the program does after its message loop
    EXPECT_EQ(ui->count(), 0);
  }
}

TEST_F(MainForm, PlacementKeptInFormsIni) {
  {
    MainWindow main(*dm);
    main.setGeometry(40, 50, 800, 600);
    main.show();
    EXPECT_TRUE(main.close());
  }
  MainWindow again(*dm);
  EXPECT_EQ(again.geometry(), QRect(40, 50, 800, 600));
}

// Before anything is saved the window takes most of the screen, so that the
// year's report has room for its months; on a small screen all of it.
TEST(FirstStart, MainWindowFitsTheScreen) {
  const struct {
    QSize available, size;
  } cases[] = {
      {{1920, 1040}, {1728, 936}},
      {{1280, 984}, {1152, 885}},
      {{1024, 728}, {1024, 720}},
      {{800, 560}, {800, 560}},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstStartSize(c.available), c.size) << c.available.width();
}

TEST_F(MainForm, FirstStartTakesMostOfTheScreen) {
  MainWindow main(*dm);
  EXPECT_EQ(main.size(), FirstStartSize(QGuiApplication::primaryScreen()->availableGeometry().size()));
}

TEST_F(MainForm, DueStandingOrdersOpenThePaymentWindow) {
  test::TestDb db;
  db.exec("insert into accounts (id, name, atype) values (1, 'Palgakonto', 1)");
  const QDate today = QDate::currentDate();
  db.disconnect();
  TDModule dm;
  ASSERT_TRUE(dm.start(db.params()));
  int payments = 0;
  struct Case {
    const char* what;
    int daysFromToday;  // due date of the only standing order; 0: none
    bool registered;
    int opened;
  };
  const Case cases[] = {
      {"due today", 0, true, 1},
      {"overdue", -40, true, 1},
      {"due tomorrow", 1, true, 0},
      {"none at all", 99, true, 0},
      {"due, payment window not there yet", -1, false, 0},
  };
  for (const Case& c : cases) {
    test::ExecCommitted(dm.connection, "delete from repeat");
    if (c.daysFromToday != 99)
      test::ExecCommitted(dm.connection,
                          "insert into repeat (id, accid, mdate, income, ttype, period) values (1, 1, :D, -5, -1, 100)",
                          {{"D", today.addDays(c.daysFromToday)}});
    if (c.registered) RegisterDialog(TFRepeatPayoff::staticMetaObject, [&](TDModule&, QWidget*) { ++payments; });
    else RegisterDialog(TFRepeatPayoff::staticMetaObject, nullptr);
    payments = 0;

    MainWindow main(dm);
    QTimer* timer = test::Control<QTimer>(main, "Timer1");
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->isActive());
    main.show();
    EXPECT_TRUE(timer->isActive()) << c.what;  // armed by the first show
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_EQ(payments, 0) << c.what;  // not before it fires
    // The timer fires by itself; the check stops it first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 10000)) << c.what;
    EXPECT_EQ(payments, c.opened) << c.what;
    main.hide();
    main.show();
    EXPECT_FALSE(timer->isActive()) << c.what;
  }
  RegisterDialog(TFRepeatPayoff::staticMetaObject, nullptr);
  EXPECT_EQ(ui->count(), 0);
}

TEST(Edition, MarvikSwitchChoosesSplashAndAboutText) {
  struct Case {
    const char* ini;
    int marvik;
    const char* splash;
  };
  for (const Case c : {Case{nullptr, 0, "Splash"}, Case{"[Database]\nUser=SYSDBA\n", 0, "Splash"},
                       Case{"[Type]\nMarvik=0\n", 0, "Splash"}, Case{"[Type]\nMarvik=1\n", 1, "Splash4"},
                       Case{"[Type]\nMarvik=4\n", 4, "Splash4"}}) {
    test::ScopedSettings settings(c.ini ? QString(c.ini) : QString());
    TDModule dm;  // not connected
    MainWindow main(dm);
    EXPECT_EQ(main.marvik(), c.marvik) << c.ini;
    EXPECT_EQ(main.splashName(), c.splash) << c.ini;
    AboutBox about(main.marvik(), &main);
    EXPECT_EQ(about.windowTitle(), "Üldandmed");
    EXPECT_EQ(test::Control<QLabel>(about, "Version")->text(), "2.0.6.0");  // read back from this program file
    EXPECT_EQ(test::Control<QLabel>(about, "Comments")->isVisibleTo(&about), c.marvik != 0) << c.ini;
  }
}

TEST(Edition, SplashHidesAtAClick) {
  SplashScreen splash(true);
  EXPECT_EQ(splash.objectName(), "Splash4");
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  QTimer::singleShot(0, &splash, [&] {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&splash, &press);
  });
  splash.showBlocking(60000);
  EXPECT_FALSE(splash.isVisible());
}

TEST(SingleInstanceGuard, SecondStartWakesTheFirst) {
  test::ScopedSettings settings;
  const QString key = "sentor-test-" + QUuid::createUuid().toString(QUuid::Id128);
  SingleInstance first(key);
  ASSERT_TRUE(first.isPrimary());
  QSignalSpy woken(&first, &SingleInstance::activationRequested);
  {
    SingleInstance second(key);
    EXPECT_FALSE(second.isPrimary());
  }
  EXPECT_TRUE(woken.wait(5000));

  // While the login is still open the window stays hidden.
  TDModule dm;  // not connected
  MainWindow main(dm);
  main.bringToFront();
  EXPECT_FALSE(main.isVisible());
  main.show();
  main.showMinimized();
  main.bringToFront();
  EXPECT_FALSE(main.isMinimized());

  EXPECT_EQ(InstanceKey("/a/b"), InstanceKey("/a/b/"));
  EXPECT_NE(InstanceKey("/a/b"), InstanceKey("/a/c"));
}

TEST(FirstStart, GuideOnABookWithoutAccountsUntilTheFirstIsSaved) {
  test::TestDb db;
  {
    FirstStartGuide guide(db.conn(), db.tra());
    EXPECT_TRUE(guide.refresh());  // a new empty book
    db.exec("insert into accounts (id, name, atype) values (-3, 'Suletud', 1)");
    EXPECT_TRUE(guide.refresh());  // a deleted account does not count
    db.conn().close();
    EXPECT_FALSE(guide.refresh());  // nor is a book shown that is not open
  }
  db.reconnect();
  db.disconnect();

  test::ScopedSettings settings;
  ScopedScriptedUi ui;
  registerFakeChildren();
  TDModule dm;
  ASSERT_TRUE(dm.start(db.params()));
  MainWindow main(dm);
  QWidget* guide = test::Control<QWidget>(main, "FirstStartGuide");
  ASSERT_TRUE(guide);
  EXPECT_FALSE(guide->isVisibleTo(&main));  // the book is opened after the window is made
  main.show();
  EXPECT_TRUE(guide->isVisible());
  EXPECT_EQ(guide->geometry(), main.mdiArea()->viewport()->rect());

  // It names the menu items as the menu shows them.
  const QString text = test::Control<QLabel>(*guide, "GuideText")->text();
  for (const char* caption :
       {"&Kontode haldus...", "Kontode &omanikud...", "Eelarve &struktuur...", "&Eelarve koostamine...",
        "&Sissekanded...", "Toimingute &import", "Taasta varukoopiast..."}) {
    ASSERT_TRUE(main.menuAction(QString::fromUtf8(caption))) << caption;
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption).remove('&'))) << caption;
  }

  // A child window goes over it; closed, the guide is back.
  QWidget* child = main.openChild("TFTransfers");
  ASSERT_TRUE(child);
  EXPECT_FALSE(guide->isVisible());
  child->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return guide->isVisible(); }, 5000));

  // The accounts dialog closed without saving leaves it; the first account saved ends it.
  int round = 0;
  RegisterDialog(TFAndmeloend::staticMetaObject, [&](TDModule& m, QWidget*) {
    if (++round < 2) return;
    db::Transaction t(m.connection);
    db::TransactionGuard write(t);
    db::ExecSql(m.connection, t, "insert into accounts (id, name, atype) values (1, 'Pank', 1)");
    write.changed(db::BookPart::Accounts);
    write.commit();
  });
  main.runDialog("TFAndmeloend");
  EXPECT_TRUE(guide->isVisible());
  main.runDialog("TFAndmeloend");
  EXPECT_FALSE(guide->isVisible());
  main.openChild("TFTransfers")->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return main.mdiArea()->subWindowList().isEmpty(); }, 5000));
  QCoreApplication::processEvents();
  EXPECT_FALSE(guide->isVisible());
  RegisterDialog(TFAndmeloend::staticMetaObject, nullptr);

  // A book that has accounts shows none from the start.
  MainWindow again(dm);
  again.show();
  EXPECT_FALSE(test::Control<QWidget>(again, "FirstStartGuide")->isVisible());
  EXPECT_EQ(ui->count(), 0);
}

#include "MainWindowTest.moc"
