#pragma once
// "Kulude jaotus": one month's expenses as a pie, a slice per expense
// category or, with "&Üldkulud" ("Check"), per group, each with its share in
// per cent.

#include "reports/ChartWindow.h"

#include <QColor>

class QCheckBox;

namespace sentor {

// The expense distribution chart; the menu knows it by its old key.
class ExpenseChartWindow : public ChartWindow {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFPieGraph")
 public:
  explicit ExpenseChartWindow(TDModule& dm, QWidget* parent = nullptr);

  // Slice k's colour: red, green, yellow, blue, white, gray, fuchsia, teal,
  // navy, maroon, lime, olive, purple, silver, aqua, black, then orange.
  static QColor sliceColor(int k);
  // "Kodu, Toit 12,5 %"
  static QString sliceText(const PieShare& share);

 protected:
  void read(int year, int month, const OwnerRange& owners) override;
  void fill(QChart* chart) const override;

 private:
  QCheckBox* groups_;
  std::unique_ptr<db::Query> QMasterExpenseGraphFilter;
  std::vector<PieShare> shares_;
};

}  // namespace sentor
