#pragma once
// "Kuu kokkuvõte": one month's actual income and expenses per category
// beside the month's budget, red where spending ran over.

#include "reports/ReportWindow.h"

namespace sentor {

// "Kuu kokkuvõte"; the menu knows it by its old key.
class MonthlyReportWindow : public ReportWindow {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFExpenseMonthlyRaport")
 public:
  explicit MonthlyReportWindow(TDModule& dm, QWidget* parent = nullptr);

  // Every change of a list: rebuilds the grid. A database error is shown and
  // ends the window.
  void Refresh() override;
  bool GridCanClickCell(int col, int row) const override;

  int Month() const;
  const MonthlyFigures& Figures() const { return figures_; }

 protected:
  void CellStyleOf(int col, int row, CellStyle& style) const override;
  void DrillDown(int col, int row, QDate& date1, QDate& date2) const override;
  QString PeriodText() const override;

 private:
  QLabel* monthLabel_;
  QComboBox* monthCombo_;
  MonthlyFigures figures_;
};

}  // namespace sentor
