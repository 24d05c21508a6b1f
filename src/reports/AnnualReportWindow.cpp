#include "reports/AnnualReportWindow.h"

#include "common/Common.h"
#include "core/DModule.h"
#include "widgets/ReportGrid.h"

#include <QComboBox>

namespace sentor {

AnnualReportWindow::AnnualReportWindow(TDModule& dm, QWidget* parent)
    : ReportWindow(dm, "Aasta kokkuvõte", 120, "PRINTSETTINGS", 19, parent),
      figures_(std::make_unique<AnnualFigures>(ReportLayout())) {
  setObjectName("FExpenseRaport");
  Grid()->SetCell(4, 0, "Eelarve");
  for (int m = 1; m <= 12; ++m) Grid()->SetCell(m + 4, 0, MonthName(m));
  Grid()->SetCell(kBudgetTotalCol, 0, "Eelarve kokku");
  Grid()->SetCell(kActualTotalCol, 0, "Tulemused kokku");
  Grid()->setColumnHidden(4, true);
}

void AnnualReportWindow::Refresh() {
  const int year = Year();
  try {
    const std::vector<MonthAmount> actual = ReadActuals(QDate(year, 1, 1), QDate(year, 12, 31));
    ClearBody();
    LayOutRows();
    auto figures = std::make_unique<AnnualFigures>(layout_);
    figures->SetActuals(actual);
    figures->SetBudgetTotals(ReadYearBudget(Module(), year, figures->LastMonth() + 1));
    figures->SetMonthBudgets(ReadBudget(Module(), year));
    figures_ = std::move(figures);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  for (int r = 1; r <= totalRow_ && r < layout_.RowCount(); ++r) {
    const auto i = static_cast<size_t>(r);
    for (int m = 1; m <= 12; ++m) Grid()->SetCell(m + 4, r, Money(figures_->Month(m)[i]));
    Grid()->SetCell(kBudgetTotalCol, r, Money(figures_->BudgetTotal()[i]));
    Grid()->SetCell(kActualTotalCol, r, Money(figures_->ActualTotal()[i]));
  }
  Grid()->setColumnHidden(4, true);
  // Twelve months and two totals: each column only as wide as its own
  // figures, so that the year fits a screen of common width.
  FinishGrid(ColumnFit::Own);
}

bool AnnualReportWindow::GridCanClickCell(int col, int row) const {
  return col >= kFirstMonthCol && col < kFirstMonthCol + 12 && layout_.IsEntry(row);
}

void AnnualReportWindow::CellStyleOf(int col, int row, CellStyle& style) const {
  const bool red = col >= kFirstMonthCol && col < kFirstMonthCol + 12 ? figures_->RedMonth(row, col - 4)
                   : col == kActualTotalCol                            ? figures_->RedTotal(row)
                                                                       : false;
  if (red) style.foreground = Qt::red;
}

void AnnualReportWindow::DrillDown(int col, int, QDate& date1, QDate& date2) const {
  date1 = MonthStart(Year(), col - 4);
  date2 = MonthEnd(Year(), col - 4);
}

QString AnnualReportWindow::PeriodText() const { return YearText(); }

}  // namespace sentor
