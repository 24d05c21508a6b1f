#pragma once
// "Aasta kokkuvõte": a year of actual income and expenses per category and
// month, the year's actual total and the budget of the months that have
// figures.

#include "reports/ReportWindow.h"

#include <memory>

namespace sentor {

// "Aasta kokkuvõte"; the menu knows it by its old key.
class AnnualReportWindow : public ReportWindow {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFExpenseRaport")
 public:
  explicit AnnualReportWindow(TDModule& dm, QWidget* parent = nullptr);

  // Every change of a list: rebuilds the grid. A database error is shown;
  // the window stays open.
  void refresh() override;
  bool gridCanClickCell(int col, int row) const override;

  // After a refresh.
  const AnnualFigures& figures() const { return *figures_; }

  static constexpr int kFirstMonthCol = 5;
  static constexpr int kBudgetTotalCol = 17;
  static constexpr int kActualTotalCol = 18;

 protected:
  void cellStyleOf(int col, int row, CellStyle& style) const override;
  void drillDown(int col, int row, QDate& date1, QDate& date2) const override;
  QString periodText() const override;

 private:
  std::unique_ptr<AnnualFigures> figures_;
};

}  // namespace sentor
