#pragma once
// "Eelarve järgimine": for one month, a pair of bars per expense category,
// the budget beside the actual spending, for the 17 categories that spent
// the most.

#include "reports/ChartData.h"
#include "reports/ChartWindow.h"

#include <memory>

namespace sentor::db {
class Query;
}

// Outside the namespace, so that its meta-object class name is the plain
// "TFBudgetGraph" that inherits() and the window registry use.
class TFBudgetGraph : public sentor::TChartWindow {
  Q_OBJECT
 public:
  explicit TFBudgetGraph(QWidget* parent = nullptr);
  ~TFBudgetGraph() override;

  // The bars of the last drawing, in order.
  const std::vector<sentor::BudgetBar>& Bars() const { return bars_; }

 protected:
  void Read(int year, int month, const sentor::OwnerRange& owners) override;
  void Fill(QChart* chart) const override;
  QPageLayout::Orientation PrintOrientation() const override { return QPageLayout::Landscape; }

 private:
  std::unique_ptr<sentor::db::Query> QExpenseGraphFilter;
  std::unique_ptr<sentor::db::Query> QBudgetValue;
  std::vector<sentor::BudgetBar> bars_;
};
