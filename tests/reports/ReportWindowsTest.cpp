// The monthly report, the annual summary and the drill-down list against
// real embedded databases.
#include "ReportFixture.h"
#include "widgets/FormPlacement.h"
#include "widgets/ReportGrid.h"
#include "widgets/WindowRegistry.h"
#include "reports/DrillDownList.h"
#include "reports/MonthlyReportWindow.h"
#include "reports/AnnualReportWindow.h"
#include "reports/ReportHeaderView.h"
#include "reports/Reports.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

using namespace sentor;
using namespace sentor::test;

namespace {

// Opens a report on the given year (and month for the monthly report).
template <typename W>
W* Open(TDModule& dm, int year, int month = 0) {
  // The month is set before loadContents so the first load already reads it. Month m becomes combo
  // index m - 1, so the default 0 gives index -1; only the monthly report has a month combo. The
  // caller owns the returned window.
  auto* w = new W(dm);
  if constexpr (std::is_same_v<W, MonthlyReportWindow>)
    Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(month - 1);
  w->loadContents();
  // QComboBox::setCurrentText selects only an item already in the list, so the year is picked
  // after loadContents and must be one the loaded list offers, as the fixture's year is.
  Control<QComboBox>(*w, "YearCombo")->setCurrentText(QString::number(year));
  return w;
}

// Collects the item texts in combo order, so a whole combo can be checked against one QStringList.
QStringList ComboItems(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// A cell counts as red only when its foreground is exactly Qt::red; any other colour reads as not
// red.
bool IsRed(const ReportGrid* g, int col, int row) { return g->styleOf(col, row).foreground == QColor(Qt::red); }

// All a grid shows: column widths, then each cell's text, span, colour and font.
QStringList Picture(const ReportGrid* g) {
  QStringList out;
  // A hidden column is written as width -1 whatever width it keeps, so two grids match when the
  // same columns are hidden, even if their stored widths differ.
  for (int c = 0; c < g->numCols(); ++c) out << QString("width %1").arg(g->isColumnHidden(c) ? -1 : g->columnWidth(c));
  // Row 0 is included, so the headings are compared as well as the figures.
  for (int r = 0; r < g->numRows(); ++r)
    for (int c = 0; c < g->numCols(); ++c) {
      const CellStyle st = g->styleOf(c, r);
      // One line per cell with column, row, text, merged width, colour name and font description;
      // a difference in any of these makes the two pictures differ.
      out << QString("%1,%2 %3 %4 %5 %6")
                 .arg(c)
                 .arg(r)
                 .arg(g->cell(c, r))
                 .arg(g->mergedWidth(c, r))
                 .arg(st.foreground.name(), st.font.toString());
    }
  return out;
}

}  // namespace

using MonthlyReport = ReportDb;
using AnnualSummary = ReportDb;
using DrillDown = ReportDb;

TEST_F(MonthlyReport, MonthBesideItsBudget) {
  budget(year, 3, 21, 100);
  budget(year, 3, 22, 20);
  budget(year, 3, 20, 999);  // the group's own row gives way to the sum of its categories
  budget(year, 3, 99, 500);  // left behind by a removed category
  budget(year, 3, 11, 1400);
  budget(year, 4, 21, 77);
  // One cent over Elekter's budget of 100, which the row table expects to show red.
  expense(kFamilyAcc, QDate(year, 3, 15), 21, 100.01);
  expense(kFamilyAcc, QDate(year, 3, 31), 20, 10);  // booked on the group itself
  expense(kFamilyAcc, QDate(year, 4, 1), 21, 1000);
  income(kFamilyAcc, QDate(year, 3, 1), 11, 1500);
  start();
  std::unique_ptr<MonthlyReportWindow> w(Open<MonthlyReportWindow>(dm, year, 3));
  ReportGrid* g = GridOf(*w);
  // Column 5 holds the actual figures under the month and year, column 4 the budget, and column 3
  // is hidden in the monthly report.
  EXPECT_EQ(g->cell(5, 0), QString("Märts, %1").arg(year));
  EXPECT_EQ(g->cell(4, 0), "Eelarve");
  EXPECT_TRUE(g->isColumnHidden(3));
  ASSERT_EQ(w->totalRow(), kTotal);

  struct Row {
    int row;
    const char* budget;
    const char* actual;
    bool red;
  };
  // Worked through: Kodu's budget is 100 + 20 = 120 with the group's 999 ignored, and its actual
  // is 100.01 + 10 = 110.01. The balance budget is 1400 - 120 = 1280 and the actual balance 1500 -
  // 110.01 = 1389.99. The 500 on id 99 appears nowhere. Figures use a space between thousands and
  // a decimal comma.
  const Row rows[] = {
      {kIncome, "1 400,00", "1 500,00", false},
      {kPalk, "1 400,00", "1 500,00", false},
      {kPohipalk, "1 400,00", "1 500,00", false},
      {kPreemia, "", "", false},
      {kExpense, "120,00", "110,01", false},
      {kAuto, "", "", false},
      {kKodu, "120,00", "110,01", false},
      {kElekter, "100,00", "100,01", true},
      {kVesi, "20,00", "", false},
      {kTotal, "1 280,00", "1 389,99", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(g->cell(4, r.row), QString::fromUtf8(r.budget));
    EXPECT_EQ(g->cell(5, r.row), QString::fromUtf8(r.actual));
    EXPECT_EQ(IsRed(g, 5, r.row), r.red);
    // The budget column is never coloured red, whatever the figures.
    EXPECT_FALSE(IsRed(g, 4, r.row));
  }
  // Categories italic; roots and the total bold and underlined; groups plain.
  EXPECT_TRUE(g->styleOf(2, kElekter).font.italic());
  EXPECT_FALSE(g->styleOf(1, kKodu).font.italic());
  EXPECT_FALSE(g->styleOf(1, kKodu).font.bold());
  for (int r : {kIncome, kExpense, kTotal}) {
    EXPECT_TRUE(g->styleOf(0, r).font.bold() && g->styleOf(0, r).font.underline()) << r;
    EXPECT_TRUE(g->styleOf(0, r).background.isValid()) << r;
  }

  // The budgeted balance above the actual one turns the total red.
  Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(3);  // April: 1000 spent against 77
  EXPECT_EQ(g->cell(5, 0), QString("Aprill, %1").arg(year));
  EXPECT_EQ(g->cell(5, kElekter), "1 000,00");
  EXPECT_TRUE(IsRed(g, 5, kElekter));
  EXPECT_TRUE(IsRed(g, 5, kTotal));
  EXPECT_FALSE(IsRed(g, 5, kIncome));
}

// A refresh writes only the cells that change: turning from period to
// period shows what a window opened on the last period shows.
TEST_F(MonthlyReport, ARefreshShowsWhatAFreshWindowShows) {
  addOwners();
  for (int m : {1, 2}) {
    budget(year, m, 21, 100);
    budget(year - 1, m, 21, 50);
  }
  expense(kFamilyAcc, QDate(year, 1, 5), 21, 150);
  expense(kMariAcc, QDate(year, 1, 6), 22, 1234567.89);  // wider than the figure columns
  expense(kFamilyAcc, QDate(year, 2, 5), 21, 80);
  expense(kFamilyAcc, QDate(year - 1, 2, 5), 21, 80);
  income(kJaanAcc, QDate(year, 2, 10), 11, 900);
  start();
  std::unique_ptr<MonthlyReportWindow> turning(Open<MonthlyReportWindow>(dm, year, 1));
  std::unique_ptr<AnnualReportWindow> turningYears(Open<AnnualReportWindow>(dm, year));
  struct Period {
    int year, month, owner;
  };
  // The periods revisit earlier ones and also change year and owner. Index 0 selects every owner,
  // and indexes 2 and 3 select single owners.
  const Period periods[] = {{year, 2, 0}, {year, 1, 0}, {year, 3, 0}, {year - 1, 2, 0},
                            {year, 1, 3}, {year, 1, 2}, {year, 2, 0}};
  // Each step turns the long-lived windows to the period, then opens fresh windows straight on it.
  // The two must match cell for cell, widths and styles included.
  for (const Period& p : periods) {
    SCOPED_TRACE(QString("%1-%2 owner %3").arg(p.year).arg(p.month).arg(p.owner).toStdString());
    for (ReportWindow* w :
         {static_cast<ReportWindow*>(turning.get()), static_cast<ReportWindow*>(turningYears.get())}) {
      Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(p.owner);
      Control<QComboBox>(*w, "YearCombo")->setCurrentText(QString::number(p.year));
    }
    Control<QComboBox>(*turning, "MonthCombo")->setCurrentIndex(p.month - 1);
    // Fresh windows are opened on the period's year and month, and then only the owner is set.
    std::unique_ptr<MonthlyReportWindow> fresh(Open<MonthlyReportWindow>(dm, p.year, p.month));
    std::unique_ptr<AnnualReportWindow> freshYear(Open<AnnualReportWindow>(dm, p.year));
    for (ReportWindow* w : {static_cast<ReportWindow*>(fresh.get()), static_cast<ReportWindow*>(freshYear.get())})
      Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(p.owner);
    EXPECT_EQ(Picture(GridOf(*turning)), Picture(GridOf(*fresh)));
    EXPECT_EQ(Picture(GridOf(*turningYears)), Picture(GridOf(*freshYear)));
  }
}

TEST_F(MonthlyReport, EmptyMonthShowsZerosOnSummaryRowsOnly) {
  start();
  // Month 5 has no entries and no budget, so only summary rows show 0,00 and every other row stays
  // blank in both columns.
  std::unique_ptr<MonthlyReportWindow> w(Open<MonthlyReportWindow>(dm, year, 5));
  const ReportGrid* g = GridOf(*w);
  for (int r = 1; r <= kTotal; ++r) {
    SCOPED_TRACE(r);
    const QString expected = w->reportLayout().isSummary(r) ? "0,00" : "";
    EXPECT_EQ(g->cell(4, r), expected);
    EXPECT_EQ(g->cell(5, r), expected);
  }
}

TEST_F(MonthlyReport, ReservedRowIsNoRow) {
  // A budget booked on the reserved id 0 must reach no row.
  budget(year, 3, 0, 50);
  start();
  std::unique_ptr<MonthlyReportWindow> w(Open<MonthlyReportWindow>(dm, year, 3));
  const ReportGrid* g = GridOf(*w);
  // Ten rows below the heading row 0, with none added for id 0.
  ASSERT_EQ(g->numRows(), kTotal + 1);
  for (int r = 1; r <= kTotal; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NE(g->cell(c, r), "0") << r;
  EXPECT_EQ(w->reportLayout().findRow(0), -1);
  // The income root's budget stays 0,00 because the amount on id 0 is not counted.
  EXPECT_EQ(g->cell(4, kIncome), "0,00");
}

// A book from before names were checked: a category named like its group,
// twins and an empty name. Each has a row of its own that counts.
TEST_F(MonthlyReport, NamesTheTreeOnceHidStillCount) {
  // An Auto category under the Auto group, a second Vesi and a category with an empty name.
  db.exec("insert into expensetypes (id, master, name, inout) values (31, 30, 'Auto', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (23, 20, 'Vesi', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (24, 20, '', -1)");
  expense(kFamilyAcc, QDate(year, 3, 1), 31, 1);
  expense(kFamilyAcc, QDate(year, 3, 2), 22, 10);
  expense(kFamilyAcc, QDate(year, 3, 3), 23, 100);
  expense(kFamilyAcc, QDate(year, 3, 4), 24, 1000);
  income(kFamilyAcc, QDate(year, 3, 5), 11, 5000);
  start();
  std::unique_ptr<MonthlyReportWindow> w(Open<MonthlyReportWindow>(dm, year, 3));
  const CategoryRows& l = w->reportLayout();
  const ReportGrid* g = GridOf(*w);
  struct Row {
    int id;
    int col;
    const char* name;
    const char* actual;
  };
  // Worked through: Kodu is 10 + 100 + 1000 = 1110, the expense root is 1110 + 1 = 1111, and the
  // balance is 5000 - 1111 = 3889. The name column follows the level, so the group Auto sits in
  // column 1 and its same-named category in column 2. The twin is shown as "Vesi (2)" and the
  // empty name as "(nimetu)".
  const Row rows[] = {{30, 1, "Auto", "1,00"},  {31, 2, "Auto", "1,00"},       {20, 1, "Kodu", "1 110,00"},
                      {22, 2, "Vesi", "10,00"}, {23, 2, "Vesi (2)", "100,00"}, {24, 2, "(nimetu)", "1 000,00"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const int row = l.findRow(r.id);
    // Each id must map to a real row, below the heading row 0.
    ASSERT_GT(row, 0);
    EXPECT_EQ(g->cell(r.col, row), QString::fromUtf8(r.name));
    EXPECT_EQ(g->cell(5, row), r.actual);
  }
  EXPECT_EQ(g->cell(5, l.expenseRoot()), "1 111,00");
  EXPECT_EQ(g->cell(5, l.total()), "3 889,00");
}

TEST_F(MonthlyReport, OwnerFilter) {
  {  // No owners: "Kõik" alone, and nothing to choose.
    start();
    std::unique_ptr<MonthlyReportWindow> w(Open<MonthlyReportWindow>(dm, year, 1));
    const QComboBox* owners = Control<QComboBox>(*w, "AccountCombo");
    EXPECT_EQ(ComboItems(owners), QStringList{"Kõik"});
    EXPECT_FALSE(owners->isEnabled());
    EXPECT_FALSE(Control<QLabel>(*w, "AccountLabel")->isEnabled());
  }
  // The data module's reader and connection are ended before the fixture reconnects and writes
  // owners and entries; the second start() hands the database over again.
  dm.reader.commit();
  dm.connection.close();
  db.reconnect();
  addOwners();
  expense(kFamilyAcc, QDate(year, 1, 10), 21, 10);
  expense(kMariAcc, QDate(year, 1, 11), 21, 20);
  expense(kJaanAcc, QDate(year, 1, 12), 21, 40);
  start();
  std::unique_ptr<MonthlyReportWindow> w(Open<MonthlyReportWindow>(dm, year, 1));
  QComboBox* owners = Control<QComboBox>(*w, "AccountCombo");
  EXPECT_EQ(ComboItems(owners), (QStringList{"Kõik", "Kogu pere", "Jaan", "Mari"}));
  EXPECT_TRUE(owners->isEnabled());
  struct Case {
    int index;
    const char* elekter;
    int low, high;
  };
  // Worked through: all owners give 10 + 20 + 40 = 70 over the range 0..9999999. Index 1 shows
  // only the family account's 10 (group 0). Index 2 gives Jaan's 40 (group 2) and index 3 Mari's
  // 20 (group 1).
  for (const Case c :
       {Case{0, "70,00", 0, 9999999}, Case{1, "10,00", 0, 0}, Case{2, "40,00", 2, 2}, Case{3, "20,00", 1, 1}}) {
    owners->setCurrentIndex(c.index);
    EXPECT_EQ(GridOf(*w)->cell(5, kElekter), c.elekter) << c.index;
    EXPECT_EQ(w->owners(), (OwnerRange{c.low, c.high})) << c.index;
  }
}

TEST_F(MonthlyReport, DatabaseErrorIsShownAndClosesTheWindow) {
  start();
  QPointer<MonthlyReportWindow> w = Open<MonthlyReportWindow>(dm, year, 1);
  w->show();
  // With the connection closed, the read triggered by the next month change fails.
  dm.connection.close();
  Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(1);
  EXPECT_EQ(ui->lastText(), "Andmebaasiga ei ole ühendust");
  // qWait(0) lets queued work run, and sending DeferredDelete events carries out any deleteLater.
  // A window that closed itself is then gone and the QPointer reads null.
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(AnnualSummary, YearByMonthWithBudgetOfMonthsWithFigures) {
  for (int m = 1; m <= 12; ++m) {
    budget(year, m, 21, 100);
    budget(year, m, 20, 100);  // as the budget window stores a group with categories
    budget(year, m, 11, 1000);
    budget(year, m, 10, 1000);
  }
  expense(kFamilyAcc, QDate(year, 1, 5), 21, 150);
  expense(kFamilyAcc, QDate(year, 2, 5), 21, 100);
  expense(kFamilyAcc, QDate(year, 6, 30), 21, 50);
  income(kFamilyAcc, QDate(year, 6, 10), 11, 900);
  start();
  std::unique_ptr<AnnualReportWindow> w(Open<AnnualReportWindow>(dm, year));
  ReportGrid* g = GridOf(*w);
  // There are 19 columns: 0 to 2 for names by level, 3 and 4 hidden, months at column month + 4 (5
  // to 16), then the budget total at 17 and the actual total at 18.
  EXPECT_EQ(g->numCols(), 19);
  EXPECT_TRUE(g->isColumnHidden(3) && g->isColumnHidden(4));
  EXPECT_EQ(g->cell(5, 0), "Jaanuar");
  EXPECT_EQ(g->cell(16, 0), "Detsember");
  EXPECT_EQ(g->cell(17, 0), "Eelarve kokku");
  EXPECT_EQ(g->cell(18, 0), "Tulemused kokku");
  // The last month with figures is June, the latest entry of the year.
  EXPECT_EQ(w->figures().lastMonth(), 6);

  struct Row {
    int row;
    const char* budget;
    const char* actual;
    bool red;
  };
  // Worked through: budget totals count only months up to June, so Elekter is 6 × 100 = 600, Palk
  // 6 × 1000 = 6000 and the balance 6000 - 600 = 5400. The actual Elekter is 150 + 100 + 50 = 300,
  // and the balance 900 - 300 = 600 is under 5400, so it is red. Vesi has no budget but still gets
  // an actual total of 0,00.
  const Row totals[] = {
      {kElekter, "600,00", "300,00", false}, {kKodu, "600,00", "300,00", false},
      {kExpense, "600,00", "300,00", false}, {kVesi, "", "0,00", false},
      {kPalk, "6 000,00", "900,00", false},  {kIncome, "6 000,00", "900,00", false},
      {kTotal, "5 400,00", "600,00", true},
  };
  for (const Row& r : totals) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(g->cell(17, r.row), r.budget);
    EXPECT_EQ(g->cell(18, r.row), QString::fromUtf8(r.actual));
    EXPECT_EQ(IsRed(g, 18, r.row), r.red);
  }
  // Each month against that row's own budget of the month.
  struct Month {
    int month;
    int row;
    const char* text;
    bool red;
  };
  // Worked through: January's Elekter is 150 against 100, so red; February is 100 against 100, so
  // plain; March has no entry and stays blank. The January balance is 0 - 150 = -150, which is
  // red, and June's is 900 - 50 = 850, which is plain.
  const Month months[] = {
      {1, kElekter, "150,00", true},   {2, kElekter, "100,00", false}, {6, kElekter, "50,00", false},
      {3, kElekter, "", false},        {1, kKodu, "150,00", true},     {1, kExpense, "150,00", true},
      {6, kPohipalk, "900,00", false}, {1, kTotal, "-150,00", true},   {6, kTotal, "850,00", false},
      {3, kTotal, "0,00", false},
  };
  for (const Month& m : months) {
    SCOPED_TRACE(QString("month %1 row %2").arg(m.month).arg(m.row).toStdString());
    EXPECT_EQ(g->cell(m.month + 4, m.row), m.text);
    EXPECT_EQ(IsRed(g, m.month + 4, m.row), m.red);
  }

  // A year without entries: no budget on entry rows, zeros on summary rows.
  Control<QComboBox>(*w, "YearCombo")->setCurrentText(QString::number(year - 1));
  EXPECT_EQ(w->figures().lastMonth(), 0);
  for (int r = 1; r <= kTotal; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(g->cell(17, r), w->reportLayout().isSummary(r) ? "0,00" : "");
    EXPECT_EQ(g->cell(18, r), "0,00");
  }
}

TEST_F(AnnualSummary, DatabaseErrorIsShownAndTheWindowStays) {
  start();
  QPointer<AnnualReportWindow> w = Open<AnnualReportWindow>(dm, year);
  w->show();
  dm.connection.close();
  Control<QComboBox>(*w, "YearCombo")->setCurrentIndex(2);
  EXPECT_EQ(ui->lastText(), "Andmebaasiga ei ole ühendust");
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  // The window survived and no smart pointer holds it, so the test deletes it.
  delete w;
}

// A busy year, maximised in the main window of a screen 1400 pixels wide: the
// whole year shows without scrolling sideways, and no figure or heading is cut.
TEST_F(AnnualSummary, AYearFitsAScreen1400PixelsWide) {
  for (int m = 1; m <= 12; ++m) {
    expense(kFamilyAcc, QDate(year, m, 5), 21, 12345.67);
    income(kFamilyAcc, QDate(year, m, 10), 11, 23456.78);
    budget(year, m, 21, 10000);
  }
  start();
  QMdiArea area;
  area.resize(1400, 800);
  auto* w = new AnnualReportWindow(dm);
  QMdiSubWindow* sub = area.addSubWindow(w);
  area.show();
  sub->showMaximized();
  Control<QComboBox>(*w, "YearCombo")->setCurrentText(QString::number(year));
  QCoreApplication::processEvents();  // the header takes its height after the columns
  ReportGrid* g = GridOf(*w);
  // 12 × 23456.78 = 281481.36, which confirms the year is loaded before anything is measured.
  ASSERT_EQ(g->cell(18, kIncome), "281 481,36");

  // The visible column widths together must fit the viewport, leaving the horizontal scroll bar no
  // range.
  int total = 0;
  for (int c = 0; c < g->numCols(); ++c) total += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
  EXPECT_LE(total, g->viewport()->width());
  EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);

  // Every text within its cell, the view's own margins included.
  const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
  for (int r = 1; r < g->numRows(); ++r)
    for (int c = 0; c < g->numCols(); ++c) {
      if (g->isColumnHidden(c) || g->cell(c, r).isEmpty()) continue;
      int width = 0;
      // A merged cell may use the width of every column it spans, and at least one column.
      for (int k = c; k < c + std::max(1, g->mergedWidth(c, r)); ++k)
        width += g->isColumnHidden(k) ? 0 : g->columnWidth(k);
      const int need = QFontMetrics(g->styleOf(c, r).font).horizontalAdvance(g->cell(c, r)) + margins;
      EXPECT_LE(need, width) << g->cell(c, r).toStdString() << " in column " << c;
    }

  // The headings too: a long one in lines that fit, the header tall enough for them.
  auto* header = qobject_cast<ReportHeaderView*>(g->horizontalHeader());
  ASSERT_NE(header, nullptr);
  QFont bold = header->font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  // From column 5 on, each heading line fits its column in bold. The lines rejoined with spaces
  // give the heading text back, and the header is tall enough for all of them.
  for (int c = 5; c < g->numCols(); ++c) {
    for (const QString& line : header->lines(c))
      EXPECT_LE(fm.horizontalAdvance(line), g->columnWidth(c)) << line.toStdString();
    EXPECT_EQ(header->lines(c).join(' '), g->cell(c, 0));
    EXPECT_GE(header->height(), header->lines(c).size() * fm.height()) << c;
  }
  EXPECT_EQ(header->lines(18), (QStringList{"Tulemused", "kokku"}));
  EXPECT_EQ(header->lines(5), QStringList{"Jaanuar"});
}

TEST_F(DrillDown, ListsTheSplitLinesBehindAFigure) {
  entry(kFamilyAcc, QDate(year, 3, 5), "Eesti Energia", "arve 3", -1, {{21, 40}});
  entry(kFamilyAcc, QDate(year, 3, 31), "Kaubamaja", "jaotatud", -1, {{21, 30}, {22, 70}});
  entry(kFamilyAcc, QDate(year, 4, 1), "Eesti Energia", "arve 4", -1, {{21, 45}});
  db.exec("insert into accounts (id, name, atype, balance, groupid) values (4, 'Suletud konto', 1, 0, 0)");
  entry(4, QDate(year, 3, 6), "Vana arve", "", -1, {{21, 99}});
  db.exec("update accounts set id=-id where id=4");  // deleted: its entries carry the negated id
  start();
  std::unique_ptr<MonthlyReportWindow> w(Open<MonthlyReportWindow>(dm, year, 3));
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  ReportGrid* g = GridOf(*w);
  // 70,00 is 40 + 30. April's 45 is outside March, and the 99 entered under the account whose id
  // was then negated is left out.
  EXPECT_EQ(g->cell(5, kElekter), "70,00");
  DrillDownList* list = w->list();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Ülevaade");
  EXPECT_TRUE(list->windowFlags() & Qt::WindowStaysOnTopHint);
  QTableWidget* grid = Control<QTableWidget>(*list, "Grid");

  // A real click on the actual figure of a category.
  const QRect cell = g->visualRect(g->model()->index(kElekter, 5));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(list->isVisible());
  // Two lines with the earlier date first; the split entry contributes only its Elekter part.
  ASSERT_EQ(grid->rowCount(), 2);
  const QStringList first = {grid->item(0, 0)->text(), grid->item(0, 1)->text(), grid->item(0, 2)->text(),
                             grid->item(0, 3)->text()};
  EXPECT_EQ(first, (QStringList{QString("05.03.%1").arg(year), "Eesti Energia", "arve 3", "40,00"}));
  EXPECT_EQ(grid->item(1, 3)->text(), "30,00");  // only the part booked on the category
  list->hide();

  // Budget cells, names, summary rows and the total open nothing.
  for (const auto& [col, row] :
       std::vector<std::pair<int, int>>{{4, kElekter}, {2, kElekter}, {5, kKodu}, {5, kExpense}, {5, kTotal}, {5, 0}}) {
    w->gridClickCell(col, row);
    EXPECT_FALSE(list->isVisible()) << col << "," << row;
  }
  // A category without entries opens an empty list.
  w->gridClickCell(5, kPreemia);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(grid->rowCount(), 0);
  list->close();  // closing only hides it
  EXPECT_EQ(w->list(), list);
}

TEST_F(DrillDown, AnnualMonthCellsOpenThatMonth) {
  addOwners();
  expense(kMariAcc, QDate(year, 2, 1), 30, 12);
  expense(kMariAcc, QDate(year, 2, 28), 30, 13);
  expense(kJaanAcc, QDate(year, 2, 14), 30, 50);
  expense(kMariAcc, QDate(year, 3, 1), 30, 14);
  start();
  std::unique_ptr<AnnualReportWindow> w(Open<AnnualReportWindow>(dm, year));
  Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(3);  // Mari
  // Column 6 is February. Mari's 12 + 13 = 25, with Jaan's 50 filtered out and March's 14 in the
  // next column.
  EXPECT_EQ(GridOf(*w)->cell(6, kAuto), "25,00");
  // The hidden budget column, both total columns and the name column open nothing.
  for (int col : {4, 17, 18, 1}) {
    w->gridClickCell(col, kAuto);
    EXPECT_FALSE(w->list()->isVisible()) << col;
  }
  w->gridClickCell(6, kAuto);  // February
  ASSERT_TRUE(w->list()->isVisible());
  ASSERT_EQ(w->list()->lines().size(), 2u);
  EXPECT_EQ(w->list()->lines()[1].date, QDate(year, 2, 28));
  // The split lines carry amounts in cents: 12 + 13 is 2500.
  EXPECT_EQ(w->list()->lines()[0].amount + w->list()->lines()[1].amount, Cents(2500));
}

TEST_F(DrillDown, ListKeepsItsPlaceInFormsIni) {
  start();
  QRect placed;
  {
    std::unique_ptr<MonthlyReportWindow> w(Open<MonthlyReportWindow>(dm, year, 1));
    w->gridClickCell(5, kAuto);
    w->list()->setGeometry(120, 130, 500, 300);
    placed = w->list()->geometry();
    w->list()->close();
  }
  // Under the key forms.ini has always known it by.
  QSettings ini(FormsIniFile(), QSettings::IniFormat);
  // Exactly one group is written to the ini.
  EXPECT_EQ(ini.childGroups(), QStringList{"TFExpenseList"});
  std::unique_ptr<MonthlyReportWindow> w(Open<MonthlyReportWindow>(dm, year, 1));
  // A new window's list comes back at the stored size and position.
  EXPECT_EQ(w->list()->geometry().size(), placed.size());
  EXPECT_EQ(w->list()->geometry().topLeft(), placed.topLeft());
}

TEST_F(MonthlyReport, HelpTopicsFromButtonAndF1) {
  start();
  std::unique_ptr<MonthlyReportWindow> monthly(Open<MonthlyReportWindow>(dm, year, 1));
  std::unique_ptr<AnnualReportWindow> annual(Open<AnnualReportWindow>(dm, year));
  for (ReportWindow* w : std::initializer_list<ReportWindow*>{monthly.get(), annual.get()}) {
    // The help page name is the window's help context number.
    const QString page = QString("%1.html").arg(w->helpContext());
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Only the help calls made from here on are counted: button, F1 on the grid and F1 on the
    // list.
    ui->calls.clear();
    Control<QPushButton>(*w, "BHelp")->click();
    GridOf(*w)->setFocus();
    QTest::keyClick(GridOf(*w), Qt::Key_F1);
    // The click opens the list so that F1 can be sent to it.
    w->gridClickCell(5, kElekter);
    QTest::keyClick(w->list(), Qt::Key_F1);  // the list answers with its report's topic
    ASSERT_EQ(ui->helpFiles().size(), 3) << page.toStdString();
    for (const QString& f : ui->helpFiles()) EXPECT_TRUE(f.endsWith(page)) << f.toStdString();
    w->hide();
  }
  EXPECT_EQ(monthly->helpContext(), 110);
  EXPECT_EQ(annual->helpContext(), 120);
}

TEST(ReportRegistry, MainMenuFindsBothReports) {
  RegisterReportWindows();
  TDModule dm;  // not connected: the windows read nothing until shown
  for (const char* name : {"TFExpenseMonthlyRaport", "TFExpenseRaport"}) {
    // Factories are found by the window key the main menu uses.
    ChildFactory make = FindChildFactory(name);
    ASSERT_TRUE(make) << name;
    std::unique_ptr<QWidget> w(make(dm));
    // The window's key from its meta object equals the name it was found by, and it deletes itself
    // on close.
    EXPECT_EQ(WindowKey(*w->metaObject()), name);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
  }
}

TEST(ReportRegistry, ListsAndChartsWithTheirCaptionsAndHelp) {
  ScopedScriptedUi ui;
  RegisterReportWindows();
  TDModule dm;  // not connected: the windows read nothing until shown
  struct Case {
    const char* name;
    const char* caption;
    int help;
  };
  const Case cases[] = {{"TFCompanyRaport", "Saajate nimekiri", 160},
                        {"TFCompanyIncomeRaport", "Raha maksjate nimekiri", 160},
                        {"TFBudgetGraph", "Eelarve järgimine", 130},
                        {"TFPieGraph", "Kulude jaotus", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildFactory make = FindChildFactory(c.name);
    ASSERT_TRUE(make);
    std::unique_ptr<QWidget> w(make(dm));
    // HasWindowKey is used here because one window can answer to more than one key.
    EXPECT_TRUE(HasWindowKey(*w->metaObject(), c.name));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    ui->calls.clear();
    w->findChild<QPushButton*>("BHelp")->click();
    EXPECT_EQ(ui->helpFiles().size(), 1);
    // The help file path ends with the case's help number as "/<number>.html".
    EXPECT_TRUE(ui->helpFiles().value(0).endsWith(QString("/%1.html").arg(c.help)));
  }
  // A payer list is a payee list too, so the main window's payee command
  // skips it; a payee list is no payer list.
  std::unique_ptr<QWidget> payers(FindChildFactory("TFCompanyIncomeRaport")(dm));
  std::unique_ptr<QWidget> payees(FindChildFactory("TFCompanyRaport")(dm));
  EXPECT_TRUE(HasWindowKey(*payers->metaObject(), "TFCompanyRaport"));
  EXPECT_FALSE(HasWindowKey(*payees->metaObject(), "TFCompanyIncomeRaport"));
}
