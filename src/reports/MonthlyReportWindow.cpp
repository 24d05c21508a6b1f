/*
 * Shows one month's budget and actual figures in columns 4 and 5 of a six-column grid, with the
 * month chosen in a combo added to the report controls. refresh reads the month's actual amounts,
 * takes that month's budget from the year's budget, lays out the rows, computes figures_ with
 * ComputeMonthly, and then writes the headings and figures. The cell style, cell clicks and
 * drill-down all rely on layout_ and figures_ from the last successful refresh, and drill-down
 * always covers the whole chosen month.
 */
#include "reports/MonthlyReportWindow.h"

#include "common/Common.h"
#include "core/DModule.h"
#include "widgets/ReportGrid.h"

#include <QComboBox>
#include <QLabel>

namespace sentor {

namespace {
constexpr int kBudgetCol = 4;
constexpr int kActualCol = 5;
}  // namespace

MonthlyReportWindow::MonthlyReportWindow(TDModule& dm, QWidget* parent)
    : ReportWindow(dm, "Kuu kokkuvõte", 110, "MONTHPRINTSETTINGS", 6, parent) {
  setObjectName("FExpenseMonthlyRaport");
  monthLabel_ = new QLabel("K&uu:", this);
  monthCombo_ = new QComboBox(this);
  monthCombo_->setObjectName("MonthCombo");
  FillMonthCombo(monthCombo_);
  addControl(monthLabel_, monthCombo_, true);
  connect(monthCombo_, &QComboBox::currentIndexChanged, this, [this] {
    // A month change rebuilds the grid only once list() is set.
    if (list()) refresh();  // only once the window is up
  });

  grid()->setCell(kBudgetCol, 0, "Eelarve");
  grid()->setCell(kActualCol, 0, "Tegelik");
}

// The combo index 0 gives month 1, and index 11 gives month 12.
int MonthlyReportWindow::month() const { return monthCombo_->currentIndex() + 1; }

void MonthlyReportWindow::refresh() {
  const int year = this->year();
  const int month = this->month();
  try {
    const std::vector<MonthAmount> lines = readActuals(MonthStart(year, month), MonthEnd(year, month));
    const std::vector<IdAmount> budget = MonthBudget(yearBudget(year), month);
    // Must run before ComputeMonthly, which takes layout_.
    layOutRows();
    std::vector<IdAmount> actual;
    actual.reserve(lines.size());
    // Only the id and amount of each line are passed on.
    for (const MonthAmount& a : lines) actual.push_back({a.id, a.amount});
    figures_ = ComputeMonthly(layout_, actual, budget);
  } catch (const db::DbError& e) {
    // figures_ is assigned only after every read has succeeded, so on an error the previous
    // figures are kept and the window then closes.
    ErrorMsg(e.text());
    closeWindow();
    return;
  }
  // For example, the heading is "<month name>, <year>", with a comma, whereas periodText uses
  // none.
  setHeading(kActualCol, monthCombo_->currentText() + ", " + yearText());
  // Starts at 1 to skip the heading row, and stops at whichever limit comes first: with totalRow_
  // 10 and 8 layout rows, it writes rows 1 to 7.
  for (int r = 1; r <= totalRow_ && r < layout_.numRows(); ++r) {
    setFigure(kBudgetCol, r, figures_.budget[static_cast<size_t>(r)]);
    setFigure(kActualCol, r, figures_.actual[static_cast<size_t>(r)]);
  }
  finishGrid();
}

// Only actual figures on entry rows can be clicked.
bool MonthlyReportWindow::gridCanClickCell(int col, int row) const { return col == kActualCol && layout_.isEntry(row); }

void MonthlyReportWindow::cellStyleOf(int col, int row, CellStyle& style) const {
  if (col == kActualCol && figures_.red(layout_, row)) style.foreground = Qt::red;
}

// The column and row are ignored, so every clickable cell drills into the whole month.
void MonthlyReportWindow::drillDown(int, int, QDate& date1, QDate& date2) const {
  date1 = MonthStart(year(), month());
  date2 = MonthEnd(year(), month());
}

QString MonthlyReportWindow::periodText() const { return monthCombo_->currentText() + " " + yearText(); }

}  // namespace sentor
