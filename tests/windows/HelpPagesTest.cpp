// Help that tells the program as it is: every window of the program opens a
// page of its own with F1, and every menu item and button a help page names
// is one the program has. The pages mark them: <b class="menu">Fail &rarr;
// Varukoopia...</b> for the main menu (or an item of a window's own menu
// without the arrow) and <b class="nupp">OK</b> for a button, a tab or a
// check box, named by its text or, for a button with only an icon, its tip.
#include "EveryWindow.h"
#include "main/MainTestSupport.h"
#include "register/RegisterFixture.h"
#include "standing/StandingFixture.h"

#include "budget/BudgetDialog.h"
#include "common/Clock.h"
#include "common/Common.h"
#include "common/HelpSearch.h"
#include "import/ImportWindow.h"
#include "main/AboutBox.h"
#include "main/MainWindow.h"
#include "main/PasswordDialogs.h"
#include "reference/CategoryNameDialog.h"
#include "reference/Reference.h"
#include "register/AccountSelectDialog.h"
#include "register/DateEdit.h"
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
#include "widgets/QtUi.h"
#include "widgets/ReportGrid.h"
#include "widgets/WindowRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <set>

using namespace sentor;
using namespace sentor::test;

namespace {

// A name as the help writes it: without access key marks, the "..." of a
// command that asks more, the arrows of a step button and a label's colon.
QString plain(QString text) {
  text.replace(QLatin1String("&&"), QString(QChar(1)));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(1), QLatin1Char('&'));
  text.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
  text = text.simplified();
  for (const char* tail : {"...", "\u2026", ":"})
    if (text.endsWith(QString::fromUtf8(tail))) text.chop(QString::fromUtf8(tail).size());
  return text.trimmed();
}

// What the program shows a user by name.
struct ProgramNames {
  std::set<std::pair<QString, QString>> mainMenu;  // (menu, item)
  std::set<QString> menus;                         // the menu bar's menus
  std::set<QString> windowItems;                   // items of the windows' own menus
  std::set<QString> controls;                      // buttons, tabs, check boxes

  void addMainMenu(QMenuBar* bar) {
    for (QAction* top : bar->actions()) {
      if (!top->menu()) continue;
      menus.insert(plain(top->text()));
      for (QAction* item : top->menu()->actions())
        if (!item->isSeparator()) mainMenu.insert({plain(top->text()), plain(item->text())});
    }
  }

  // A window's controls, shown or not, and those of the windows it owns
  // (a date field's calendar). A checkable tool button is read in both
  // states, since it may change its text ("Kokku", "Lahti").
  void addWindow(QWidget* window) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets << window;
    for (QWidget* w : widgets) {
      if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->isCheckable() && tool->isEnabled()) {
        tool->click();
        addName(tool->text());
        tool->click();
      }
      if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        for (const QString& t : {b->text(), b->toolTip(), b->accessibleName()}) addName(t);
      } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) addName(tabs->tabText(i));
      }
    }
    for (QAction* a : window->findChildren<QAction*>())
      if (!a->isSeparator() && !a->text().isEmpty()) windowItems.insert(plain(a->text()));
  }

  void addName(const QString& text) {
    if (!plain(text).isEmpty()) controls.insert(plain(text));
  }

  // Why a mark names nothing of the program; empty when it does.
  QString fault(const QString& kind, const QString& text) const {
    if (kind == "nupp") return controls.count(text) ? QString() : QString("no button, tab or check box");
    const QStringList path = text.split(QString::fromUtf8("\u2192"));
    if (path.size() == 2)
      return mainMenu.count({path[0].trimmed(), path[1].trimmed()}) ? QString() : QString("no such main menu item");
    if (path.size() != 1) return "a menu path of one step only";
    if (menus.count(text) || windowItems.count(text)) return QString();
    for (const auto& item : mainMenu)
      if (item.second == text) return QString();
    return "no such menu item";
  }
};

struct Mark {
  QString page;
  QString kind;  // "menu" or "nupp"
  QString text;  // as a reader sees it
};

std::vector<Mark> helpMarks() {
  const QRegularExpression mark(QStringLiteral("<b class=\"(menu|nupp)\">(.*?)</b>"),
                                QRegularExpression::DotMatchesEverythingOption);
  std::vector<Mark> out;
  const QDir dir(HelpDir());
  for (const QString& page : dir.entryList({"*.html"}, QDir::Files)) {
    QFile f(dir.filePath(page));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString html = QString::fromUtf8(f.readAll());
    for (auto it = mark.globalMatch(html); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      out.push_back({page, m.captured(1), HelpSearch::PlainText(m.captured(2))});
    }
  }
  return out;
}

class HelpPagesTest : public EveryWindowTest {
 protected:
  // The page F1 opens in the window, as a file name; empty when none opens.
  QString f1Page(QWidget* keysTo, QWidget* window) {
    // Asked for once, a dialog opened from the menu may stay behind it.
    EXPECT_TRUE(QTest::qWaitFor([window] {
      if (QApplication::activeWindow() != window) window->activateWindow();
      return QApplication::activeWindow() == window;
    }));
    const int before = static_cast<int>(ui->helpFiles().size());
    QTest::keyClick(keysTo, Qt::Key_F1);
    const QStringList shown = ui->helpFiles();
    return shown.size() > before ? QFileInfo(shown.back()).fileName() : QString();
  }

  // Records the window's names and its help page.
  void visit(const QString& what, QWidget* keysTo, QWidget* window) {
    SCOPED_TRACE(what.toStdString());
    names.addWindow(window);
    const QString page = f1Page(keysTo, window);
    EXPECT_FALSE(page.isEmpty()) << "F1 opens no help";
    EXPECT_NE(page, "index.html") << "the window's topic is missing: the contents were shown";
    ++visited;
  }

  ProgramNames names;
  int visited = 0;
};

}  // namespace

TEST_F(HelpPagesTest, EveryWindowHasItsPageAndThePagesNameWhatTheProgramHas) {
  MainWindow main(*dm);
  main.show();
  // The due order is for the payment dialog below, not for the start's check.
  main.findChild<QTimer*>("Timer1")->stop();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  names.addMainMenu(main.menuBar());

  for (const MenuItem& m : MainMenu()) {
    if (m.kind != WindowKind::Child) continue;
    QWidget* w = main.openChild(QString::fromUtf8(m.key));
    ASSERT_TRUE(w) << m.key;
    QCoreApplication::processEvents();
    // A child window lives in the main window, which is the active one.
    QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
    visit(m.key, focus, &main);
    if (QMdiSubWindow* sub = main.mdiArea()->activeSubWindow()) sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  for (const MenuItem& m : MainMenu()) {
    if (m.kind != WindowKind::Dialog) continue;
    const DialogRunner run = FindDialogRunner(QString::fromUtf8(m.key));
    ASSERT_TRUE(run) << m.key;
    auto shown = whenModal<QDialog>([&](QDialog* d) {
      visit(m.key, d, d);
      d->done(QDialog::Rejected);
    });
    run(*dm, &main);
    EXPECT_TRUE(*shown) << m.key;
  }

  // The small dialogs the windows open.
  db::Query accounts(dm->connection, dm->reader, RegisterEditor::kAccountsSql);
  std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> dialogs;
  dialogs.emplace_back("split", std::make_unique<SplitDialog>(dm->sortedCategories(), &main));
  dialogs.emplace_back("filter", std::make_unique<FilterDialog>(dm->sortedCategories(), &main));
  dialogs.emplace_back("account choice", std::make_unique<AccountSelectDialog>(accounts, 1, &main));
  dialogs.emplace_back("drill-down", std::make_unique<DrillDownList>(dm->connection, &main, 120));
  dialogs.emplace_back("category name", std::make_unique<CategoryNameDialog>(&main));
  dialogs.emplace_back("login", std::make_unique<LoginDialog>(&main));
  ReportGrid grid;
  const PrintSettings settings;
  dialogs.emplace_back("print settings",
                       std::make_unique<PrintSettingsDialog>(
                           settings, [&grid](const PrintSettings& s) { return GridPrinter(&grid, s); }, 120, &main));
  PrintJob job{[](QPrinter*) {}, [](QPrinter*) { return true; }, [](const QString&) { return true; }};
  dialogs.emplace_back("print preview", std::make_unique<PrintPreview>(job, 120, &main));
  for (auto& [what, d] : dialogs) {
    d->show();
    QCoreApplication::processEvents();
    visit(what, d.get(), d.get());
    d->hide();
  }
  EXPECT_EQ(visited, 8 + 7 + 8);

  // Windows without a page of their own: their names still count.
  CalcDialog calc(Money(), &main);
  names.addWindow(&calc);
  AboutBox about(0, &main);
  names.addWindow(&about);
  // The date fields' drop-down calendar, made when first opened.
  EstonianCalendar calendar(&main);
  names.addWindow(&calendar);
  QtUi qtUi;
  ASSERT_TRUE(qtUi.showHelp(HelpFile(HELP_FINDER, 0)));
  names.addWindow(QtUi::helpWindow());
  qtUi.closeHelp();
  main.close();

  const std::vector<Mark> marks = helpMarks();
  ASSERT_GT(marks.size(), 50u);
  QStringList faults;
  for (const Mark& m : marks) {
    const QString why = names.fault(m.kind, m.text);
    if (!why.isEmpty()) faults << QString("%1: %2 \"%3\": %4").arg(m.page, m.kind, m.text, why);
  }
  EXPECT_EQ(faults.join('\n').toStdString(), "");
}

// The check itself: a name the program lacks, a path that is not the menu's.
TEST(HelpMarks, NameOnlyWhatTheProgramHas) {
  ProgramNames names;
  names.menus = {"Fail"};
  names.mainMenu = {{"Fail", "Varukoopia"}};
  names.windowItems = {"Kustuta"};
  names.controls = {"OK", "Jaota"};
  const struct {
    const char* kind;
    const char* text;
    bool found;
  } cases[] = {
      {"menu", "Fail \u2192 Varukoopia", true}, {"menu", "Fail", true},
      {"menu", "Varukoopia", true},             {"menu", "Kustuta", true},
      {"menu", "Tegevused \u2192 Varukoopia", false},
      {"menu", "Fail \u2192 Taasta", false},    {"menu", "Taasta", false},
      {"nupp", "Jaota", true},                  {"nupp", "Kustuta", false},
      {"nupp", "Hansapank", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(names.fault(c.kind, QString::fromUtf8(c.text)).isEmpty(), c.found);
  }
  EXPECT_EQ(plain("S&wedbank"), "Swedbank");
  EXPECT_EQ(plain("< &Tagasi"), "Tagasi");
  EXPECT_EQ(plain("&Sissekanded..."), "Sissekanded");
  EXPECT_EQ(plain("Joone s&tiil:"), "Joone stiil");
  EXPECT_EQ(plain("Tom && Jerry"), "Tom & Jerry");
}
