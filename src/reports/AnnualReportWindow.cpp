/*
 * Shows one year of actual figures per category row and month, with a budget total column and an
 * actual total column. refresh reads the year's actuals and budget and builds a new AnnualFigures
 * on the current row layout. It then copies month, budget-total and actual-total figures into the
 * grid. Cell colouring and drill-down read figures_ as the last successful refresh left it. Month
 * m sits in column m + 4.
 */
#include "reports/AnnualReportWindow.h"

#include "common/Common.h"
#include "core/DModule.h"
#include "widgets/ReportGrid.h"

#include <QComboBox>

namespace sentor {

// figures_ gets an object here, so figures() and cellStyleOf have something to read before the
// first refresh.
AnnualReportWindow::AnnualReportWindow(TDModule& dm, QWidget* parent)
    : ReportWindow(dm, "Aasta kokkuvõte", 120, "PRINTSETTINGS", 19, parent),
      figures_(std::make_unique<AnnualFigures>(CategoryRows())) {
  setObjectName("FExpenseRaport");
  grid()->setCell(4, 0, "Eelarve");
  // January lands in column 5 (kFirstMonthCol) and December in 16, just before kBudgetTotalCol at
  // 17.
  for (int m = 1; m <= 12; ++m) grid()->setCell(m + 4, 0, MonthName(m));
  grid()->setCell(kBudgetTotalCol, 0, "Eelarve kokku");
  grid()->setCell(kActualTotalCol, 0, "Tulemused kokku");
  grid()->setColumnHidden(4, true);
  // Twelve months and two totals: each column only as wide as its own
  // figures, so that the year fits a screen of common width.
  setColumnFit(ColumnFit::Own);
}

void AnnualReportWindow::refresh() {
  const int year = this->year();
  try {
    const std::vector<MonthAmount> actual = readActuals(QDate(year, 1, 1), QDate(year, 12, 31));
    const std::vector<MonthAmount>& budget = yearBudget(year);
    layOutRows();
    // The figures are built in a local and moved in last, so a DbError in any step before the move
    // leaves figures_ as it was.
    auto figures = std::make_unique<AnnualFigures>(layout_);
    figures->setActuals(actual);
    figures->setBudgetTotals(BudgetBelow(budget, figures->lastMonth() + 1));
    figures->setMonthBudgets(budget);
    figures_ = std::move(figures);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  // Row 0 holds the headers written in the constructor. Each row number also indexes the figure
  // vectors.
  for (int r = 1; r <= totalRow_ && r < layout_.numRows(); ++r) {
    const auto i = static_cast<size_t>(r);
    for (int m = 1; m <= 12; ++m) setFigure(m + 4, r, figures_->month(m)[i]);
    setFigure(kBudgetTotalCol, r, figures_->budgetTotal()[i]);
    setFigure(kActualTotalCol, r, figures_->actualTotal()[i]);
  }
  finishGrid();
}

bool AnnualReportWindow::gridCanClickCell(int col, int row) const {
  return col >= kFirstMonthCol && col < kFirstMonthCol + 12 && layout_.isEntry(row);
}

void AnnualReportWindow::cellStyleOf(int col, int row, CellStyle& style) const {
  // Column 5 asks redMonth for month 1. The budget total column is never red.
  const bool red = col >= kFirstMonthCol && col < kFirstMonthCol + 12 ? figures_->redMonth(row, col - 4)
                   : col == kActualTotalCol                           ? figures_->redTotal(row)
                                                                      : false;
  if (red) style.foreground = Qt::red;
}

void AnnualReportWindow::drillDown(int col, int, QDate& date1, QDate& date2) const {
  // Column 5 gives the first and last day of January of the shown year; the row plays no part.
  date1 = MonthStart(year(), col - 4);
  date2 = MonthEnd(year(), col - 4);
}

QString AnnualReportWindow::periodText() const { return yearText(); }

}  // namespace sentor
