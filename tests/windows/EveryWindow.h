/*
 * Sets up a book with one due order and a fixed current date, then offers three walks over the
 * program's windows for tests to run their checks on. Call showMain first, then any of the walks,
 * each of which hands every window to a visitor in turn. Each walk opens one window at a time,
 * lets pending events run so the window is laid out, calls the visitor, and closes or hides the
 * window before the next one. The two menu walks return how many windows actually appeared, so a
 * test can compare that count with the number it expects.
 */
#pragma once
// Every window and dialog of the program, opened one at a time on a small
// book, for checks that hold for all of them.
#include "app/EveryWindow.h"
#include "main/MainTestSupport.h"
#include "register/RegisterFixture.h"
#include "standing/StandingFixture.h"

#include "budget/BudgetDialog.h"
#include "common/Clock.h"
#include "import/ImportWindow.h"
#include "main/AboutBox.h"
#include "main/MainWindow.h"
#include "main/PasswordDialogs.h"
#include "reference/CategoryNameDialog.h"
#include "reference/Reference.h"
#include "register/AccountSelectDialog.h"
#include "register/FilterDialog.h"
#include "register/MoneyEdit.h"
#include "register/Register.h"
#include "register/RegisterEditor.h"
#include "register/SplitDialog.h"
#include "reports/DrillDownList.h"
#include "reports/GridPrinter.h"
#include "reports/PrintPreview.h"
#include "reports/PrintSettings.h"
#include "reports/PrintSettingsDialog.h"
#include "reports/Reports.h"
#include "standing/StandingPaymentDialog.h"
#include "widgets/ReportGrid.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sentor::test {

// A book with an order due, so that the payment window has a row to show.
class EveryWindowTest : public StandingWindowTest {
 protected:
  // The base fixture's SetUp must run first, because the order rows below are written into its
  // database.
  void SetUp() override {
    StandingWindowTest::SetUp();
    // The order is dated before the current date set below, which keeps it due when the payment
    // window reads it.
    AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -450, -1, 100, 0, "Korteri üür");
    AddOrderLine(db, 21, 20, 450, 12);
    SetCurrentDate({2024, 3, 10});
    start();
    RegisterEveryWindow();
  }

  // The main window shown, without the start's check of due orders.
  void showMain(MainWindow& main) {
    main.show();
    // This relies on a child timer named exactly Timer1; if it is renamed, findChild returns null
    // and this line dereferences it.
    main.findChild<QTimer*>("Timer1")->stop();
  }

  // Each child window the main menu opens, shown inside the main window.
  int forEachChild(MainWindow& main, const std::function<void(QWidget*, const QString&)>& visit) {
    int opened = 0;
    for (const MenuItem& m : MainMenu()) {
      if (m.kind != WindowKind::Child) continue;
      // A key that opens nothing is skipped without being counted, so the caller's expected count
      // reports it.
      QWidget* w = main.openChild(QString::fromUtf8(m.key));
      if (!w) continue;
      ++opened;
      QCoreApplication::processEvents();
      visit(w, QString::fromUtf8(m.key));
      // Only the active sub-window is closed, on the assumption that it is the one just opened.
      if (QMdiSubWindow* sub = main.mdiArea()->activeSubWindow()) sub->close();
      // Runs the pending deferred deletions, so the closed window's widgets are gone before the
      // next window opens.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return opened;
  }

  // Each dialog the main menu runs, while it is open.
  int forEachMenuDialog(MainWindow& main, const std::function<void(QDialog*, const QString&)>& visit) {
    int seen = 0;
    for (const MenuItem& m : MainMenu()) {
      if (m.kind != WindowKind::Dialog) continue;
      const DialogRunner run = FindDialogRunner(QString::fromUtf8(m.key));
      if (!run) continue;
      const QString key = QString::fromUtf8(m.key);
      // The callback runs once the dialog is showing modally, and done(Rejected) ends its loop so
      // that run() returns. The returned flag records whether the dialog appeared at all.
      auto shown = whenModal<QDialog>([&](QDialog* d) {
        visit(d, key);
        d->done(QDialog::Rejected);
      });
      run(*dm, &main);
      if (*shown) ++seen;
    }
    return seen;
  }

  // The small dialogs the windows open, shown one at a time.
  void forEachSmallDialog(MainWindow& main, const std::function<void(QWidget*, const QString&)>& visit) {
    // The account choice dialog is built from this query, which stays alive until the whole walk
    // ends.
    db::Query accounts(dm->connection, dm->reader, RegisterEditor::kAccountsSql);
    std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> dialogs;
    dialogs.emplace_back("split", std::make_unique<SplitDialog>(dm->sortedCategories(), &main));
    dialogs.emplace_back("filter", std::make_unique<FilterDialog>(dm->sortedCategories(), &main));
    dialogs.emplace_back("account choice", std::make_unique<AccountSelectDialog>(accounts, 1, &main));
    dialogs.emplace_back("calculator", std::make_unique<CalcDialog>(Money(), &main));
    dialogs.emplace_back("drill-down", std::make_unique<DrillDownList>(dm->connection, &main, 120));
    dialogs.emplace_back("category name", std::make_unique<CategoryNameDialog>(&main));
    dialogs.emplace_back("login", std::make_unique<LoginDialog>(&main));
    dialogs.emplace_back("about", std::make_unique<AboutBox>(0, &main));
    ReportGrid grid;
    const PrintSettings settings;
    dialogs.emplace_back("print settings", std::make_unique<PrintSettingsDialog>(
                                               settings,
                                               [&grid](const PrintSettings& s) { return GridPrinter(&grid, s); },
                                               120, &main));
    // The callbacks do nothing and report success, so the preview can be built without printing
    // anything.
    PrintJob job{[](QPrinter*) {}, [](QPrinter*) { return true; }, [](const QString&) { return true; }};
    dialogs.emplace_back("print preview", std::make_unique<PrintPreview>(job, 120, &main));
    // Hiding each dialog before the next one is shown keeps a single dialog visible at a time.
    for (auto& [what, d] : dialogs) {
      d->show();
      QCoreApplication::processEvents();
      visit(d.get(), QString::fromUtf8(what));
      d->hide();
    }
  }
};

}  // namespace sentor::test
