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
  void refresh() override;
  bool gridCanClickCell(int col, int row) const override;

  int month() const;
  const MonthlyFigures& figures() const { return figures_; }

 protected:
  void cellStyleOf(int col, int row, CellStyle& style) const override;
  void drillDown(int col, int row, QDate& date1, QDate& date2) const override;
  QString periodText() const override;

 private:
  QLabel* monthLabel_;
  QComboBox* monthCombo_;
  MonthlyFigures figures_;
};

}  // namespace sentor
