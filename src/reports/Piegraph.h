#pragma once
// "Kulude jaotus": one month's expenses as a pie, a slice per expense
// category or, with "&Üldkulud", per group, each with its share in per cent.

#include "reports/ChartData.h"
#include "reports/ChartWindow.h"

#include <QColor>
#include <memory>

class QCheckBox;

namespace sentor::db {
class Query;
}

// Outside the namespace, so that its meta-object class name is the plain
// "TFPieGraph" that inherits() and the window registry use.
class TFPieGraph : public sentor::TChartWindow {
  Q_OBJECT
 public:
  explicit TFPieGraph(QWidget* parent = nullptr);
  ~TFPieGraph() override;

  // The slices of the last drawing, in order.
  // Slice k's colour: red, green, yellow, blue, white, gray, fuchsia, teal,
  // navy, maroon, lime, olive, purple, silver, aqua, black, then orange.
  static QColor SliceColor(int k);
  // "Kodu, Toit 12,5 %"
  static QString SliceText(const sentor::PieShare& share);

  QCheckBox* Check;

 protected:
  void Read(int year, int month, const sentor::OwnerRange& owners) override;
  void Fill(QChart* chart) const override;
  QPageLayout::Orientation PrintOrientation() const override { return QPageLayout::Landscape; }

 private:
  std::unique_ptr<sentor::db::Query> QExpenseGraphFilter;
  std::unique_ptr<sentor::db::Query> QMasterExpenseGraphFilter;
  std::vector<sentor::PieShare> shares_;
};
