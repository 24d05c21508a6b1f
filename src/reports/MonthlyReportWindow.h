#pragma once
// "Kuu kokkuvõte": one month's actual income and expenses per category
// beside the month's budget, red where spending ran over.

#include "reports/ReportWindow.h"

#include <memory>

namespace sentor::db {
class Query;
}

// "Kuu kokkuvõte"; the menu knows it by its old key.
class MonthlyReportWindow : public sentor::TReportWindow {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFExpenseMonthlyRaport")
 public:
  explicit MonthlyReportWindow(QWidget* parent = nullptr);
  ~MonthlyReportWindow() override;

  // Every change of a list: rebuilds the grid. A database error is shown and
  // ends the window.
  void Refresh() override;
  bool GridCanClickCell(int col, int row) const override;

  int Month() const;
  const sentor::MonthlyFigures& Figures() const { return figures_; }

  QLabel* MonthLabel;
  QComboBox* MonthCombo;

 protected:
  void CellStyleOf(int col, int row, sentor::CellStyle& style) const override;
  void DrillDown(int col, int row, QDate& date1, QDate& date2) const override;
  QString PeriodText() const override;

 private:
  std::unique_ptr<sentor::db::Query> QMovementsRep;
  sentor::MonthlyFigures figures_;
};
