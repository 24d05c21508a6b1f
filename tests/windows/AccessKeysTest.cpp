// Access keys of every window and dialog of the program: within a window no
// two controls share one, and a child window leaves the letters of the main
// menu bar to the menu (Alt+A must open "Aruanded", not a field of the
// report). Each state of a window's tabs and pages counts apart, since only
// the shown controls take their keys.
#include "main/MainTestSupport.h"
#include "register/RegisterFixture.h"
#include "standing/StandingFixture.h"

#include "budget/BudgetDialog.h"
#include "common/Clock.h"
#include "main/AboutBox.h"
#include "main/MainWindow.h"
#include "main/PasswordDialogs.h"
#include "widgets/ReportGrid.h"
#include "widgets/WindowRegistry.h"
#include "import/ImportWindow.h"
#include "reference/CategoryNameDialog.h"
#include "reference/Reference.h"
#include "register/AccountSelectDialog.h"
#include "register/RegisterEditor.h"
#include "register/FilterDialog.h"
#include "register/MoneyEdit.h"
#include "register/Register.h"
#include "register/SplitDialog.h"
#include "reports/DrillDownList.h"
#include "reports/GridPrinter.h"
#include "reports/PrintPreview.h"
#include "reports/PrintSettings.h"
#include "reports/PrintSettingsDialog.h"
#include "reports/Reports.h"
#include "standing/StandingPaymentDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <map>
#include <set>

using namespace sentor;
using namespace sentor::test;

namespace {

// The access key of a text: the letter after a single "&", lower case.
QChar accessKey(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// The controls of a window shown now (not those of windows it owns), each
// with its text.
void shownTexts(QWidget* w, QStringList& out) {
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c->isWindow() || c->isHidden()) continue;
    if (auto* label = qobject_cast<QLabel*>(c)) {
      if (label->buddy()) out << label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
      out << button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(c)) {
      out << group->title();
    } else if (auto* tabs = qobject_cast<QTabBar*>(c)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) out << tabs->tabText(i);
    }
    shownTexts(c, out);
  }
}

// The faults of one state of a window: keys used twice, keys of the menu bar.
QStringList clashes(QWidget* window, const std::set<QChar>& menuKeys) {
  QStringList texts;
  shownTexts(window, texts);
  std::map<QChar, QStringList> byKey;
  for (const QString& t : texts) {
    const QChar key = accessKey(t);
    if (!key.isNull()) byKey[key] << t;
  }
  QStringList out;
  for (const auto& [key, users] : byKey) {
    if (users.size() > 1) out << QString("Alt+%1 twice: %2").arg(key.toUpper()).arg(users.join(", "));
    if (menuKeys.count(key)) out << QString("Alt+%1 of the menu bar: %2").arg(key.toUpper()).arg(users.join(", "));
  }
  return out;
}

// Every state of the window's tab bars and stacked pages, one switch at a
// time; each switch is put back afterwards.
QStringList clashesInEveryState(QWidget* window, const std::set<QChar>& menuKeys) {
  QStringList out = clashes(window, menuKeys);
  auto note = [&](const QString& state) {
    for (const QString& c : clashes(window, menuKeys))
      if (!out.contains(c)) out << c + " (" + state + ")";
  };
  for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
    if (!tabs->isVisibleTo(window)) continue;
    const int was = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
      tabs->setCurrentIndex(i);
      QCoreApplication::processEvents();
      note(tabs->tabText(i));
    }
    tabs->setCurrentIndex(was);
  }
  for (QStackedWidget* pages : window->findChildren<QStackedWidget*>()) {
    if (qobject_cast<QTabWidget*>(pages->parentWidget()) || !pages->isVisibleTo(window)) continue;
    const int was = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      note(QString("page %1").arg(i));
    }
    pages->setCurrentIndex(was);
  }
  return out;
}

std::set<QChar> menuBarKeys() {
  std::set<QChar> keys;
  for (const MenuItem& m : MainMenu()) keys.insert(accessKey(QString::fromUtf8(m.menu)));
  return keys;
}

class AccessKeys : public StandingWindowTest {
 protected:
  void SetUp() override {
    StandingWindowTest::SetUp();
    // An order due, so that the payment window shows.
    AddOrder(db, 20, 1, {2024, 3, 1}, "Üürileandja", -450, -1, 100, 0, "Korteri üür");
    AddOrderLine(db, 21, 20, 450, 12);
    SetCurrentDate({2024, 3, 10});
    start();
    RegisterMainWindows();
    RegisterBudgetWindows();
    RegisterImportWindows();
    RegisterReferenceWindows();
    RegisterRegisterWindows();
    RegisterReportWindows();
    RegisterStandingWindows();
  }
};

}  // namespace

// The child windows open inside the main window, beside its menu bar.
TEST_F(AccessKeys, ChildWindowsLeaveTheMenuBarItsLetters) {
  MainWindow main(*dm);
  main.show();
  // The due order is for the payment dialog below, not for the start's check.
  main.findChild<QTimer*>("Timer1")->stop();
  const std::set<QChar> menuKeys = menuBarKeys();
  ASSERT_EQ(menuKeys, (std::set<QChar>{'f', 't', 'a', 'p', 's'}));
  int opened = 0;
  for (const MenuItem& m : MainMenu()) {
    if (m.kind != WindowKind::Child) continue;
    SCOPED_TRACE(m.key);
    QWidget* w = main.openChild(QString::fromUtf8(m.key));
    ASSERT_TRUE(w) << ui->lastText().toStdString();
    ++opened;
    QCoreApplication::processEvents();
    EXPECT_EQ(clashesInEveryState(w, menuKeys), QStringList());
    if (QMdiSubWindow* sub = main.mdiArea()->activeSubWindow()) sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(opened, 8);
  main.close();
}

// The dialogs are windows of their own: the menu bar does not reach them, so
// only their own keys must differ.
TEST_F(AccessKeys, EveryDialogHasEachKeyOnce) {
  MainWindow main(*dm);
  main.show();
  // The due order is for the payment dialog below, not for the start's check.
  main.findChild<QTimer*>("Timer1")->stop();
  const std::set<QChar> none;
  QStringList seen;
  for (const MenuItem& m : MainMenu()) {
    if (m.kind != WindowKind::Dialog) continue;
    SCOPED_TRACE(m.key);
    const DialogRunner run = FindDialogRunner(QString::fromUtf8(m.key));
    ASSERT_TRUE(run);
    QStringList found;
    auto shown = whenModal<QDialog>([&](QDialog* d) {
      found = clashesInEveryState(d, none);
      d->done(QDialog::Rejected);
    });
    run(*dm, &main);
    EXPECT_TRUE(*shown);
    EXPECT_EQ(found, QStringList());
    seen << m.key;
  }
  EXPECT_EQ(seen.size(), 7);

  // The small dialogs the windows open.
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
  dialogs.emplace_back("print settings",
                       std::make_unique<PrintSettingsDialog>(
                           settings, [&grid](const PrintSettings& s) { return GridPrinter(&grid, s); }, 120, &main));
  PrintJob job{[](QPrinter*) {}, [](QPrinter*) { return true; }, [](const QString&) { return true; }};
  dialogs.emplace_back("print preview", std::make_unique<PrintPreview>(job, 120, &main));
  for (auto& [what, d] : dialogs) {
    SCOPED_TRACE(what);
    d->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(clashesInEveryState(d.get(), none), QStringList());
    d->hide();
  }
  main.close();
}
