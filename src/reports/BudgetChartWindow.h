#pragma once
// "Eelarve järgimine": for one month, a pair of bars per expense category,
// the budget beside the actual spending, for the 17 categories that spent
// the most.

#include "reports/ChartWindow.h"

namespace sentor {

// The budget fulfilment chart; the menu knows it by its old key.
class BudgetChartWindow : public ChartWindow {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFBudgetGraph")
 public:
  explicit BudgetChartWindow(TDModule& dm, QWidget* parent = nullptr);

  // The bars of the last drawing, in order.
  const std::vector<BudgetBar>& bars() const { return bars_; }

 protected:
  void read(int year, int month, const OwnerRange& owners) override;
  void fill(QChart* chart) const override;

 private:
  std::unique_ptr<db::Query> QBudgetValue;
  std::vector<BudgetBar> bars_;
};

}  // namespace sentor
