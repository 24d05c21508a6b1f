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
  AddControl(monthLabel_, monthCombo_, true);
  connect(monthCombo_, &QComboBox::currentIndexChanged, this, [this] {
    if (List()) Refresh();  // only once the window is up
  });

  Grid()->SetCell(kBudgetCol, 0, "Eelarve");
  Grid()->SetCell(kActualCol, 0, "Tegelik");
}

int MonthlyReportWindow::Month() const { return monthCombo_->currentIndex() + 1; }

void MonthlyReportWindow::Refresh() {
  Grid()->SetCell(kActualCol, 0, monthCombo_->currentText() + ", " + YearText());
  const int year = Year();
  const int month = Month();
  try {
    const std::vector<MonthAmount> lines = ReadActuals(MonthStart(year, month), MonthEnd(year, month));
    ClearBody();
    LayOutRows();
    std::vector<IdAmount> actual;
    actual.reserve(lines.size());
    for (const MonthAmount& a : lines) actual.push_back({a.id, a.amount});
    figures_ = ComputeMonthly(layout_, actual, ReadMonthBudget(Module(), year, month));
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    CloseWindow();
    return;
  }
  for (int r = 1; r <= totalRow_ && r < layout_.RowCount(); ++r) {
    Grid()->SetCell(kBudgetCol, r, Money(figures_.budget[static_cast<size_t>(r)]));
    Grid()->SetCell(kActualCol, r, Money(figures_.actual[static_cast<size_t>(r)]));
  }
  FinishGrid();
}

bool MonthlyReportWindow::GridCanClickCell(int col, int row) const {
  return col == kActualCol && layout_.IsEntry(row);
}

void MonthlyReportWindow::CellStyleOf(int col, int row, CellStyle& style) const {
  if (col == kActualCol && figures_.Red(layout_, row)) style.foreground = Qt::red;
}

void MonthlyReportWindow::DrillDown(int, int, QDate& date1, QDate& date2) const {
  date1 = MonthStart(Year(), Month());
  date2 = MonthEnd(Year(), Month());
}

QString MonthlyReportWindow::PeriodText() const { return monthCombo_->currentText() + " " + YearText(); }

}  // namespace sentor
