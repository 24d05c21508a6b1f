#include "reports/ExpenseChartWindow.h"

#include "core/DModule.h"
#include "reports/PieMarks.h"

#include <QChart>
#include <QCheckBox>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>

#include <memory>

namespace sentor {

ExpenseChartWindow::ExpenseChartWindow(TDModule& dm, QWidget* parent)
    : ChartWindow(dm, "Kulude jaotus", 100, "Kulude jaotus, %%", parent),
      QMasterExpenseGraphFilter(ownQuery(kGroupSpendingSql)) {
  setObjectName("FPieGraph");
  groups_ = new QCheckBox("&Üldkulud", this);
  groups_->setObjectName("Check");
  addAfterOwners(groups_);
  connect(groups_, &QCheckBox::clicked, this, &ExpenseChartWindow::redraw);
}

QColor ExpenseChartWindow::sliceColor(int k) {
  static const QColor palette[] = {QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0xFF, 0xFF, 0x00),
                                   QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0xFF, 0xFF), QColor(0x80, 0x80, 0x80),
                                   QColor(0xFF, 0x00, 0xFF), QColor(0x00, 0x80, 0x80), QColor(0x00, 0x00, 0x80),
                                   QColor(0x80, 0x00, 0x00), QColor(0x00, 0xFF, 0x00), QColor(0x80, 0x80, 0x00),
                                   QColor(0x80, 0x00, 0x80), QColor(0xC0, 0xC0, 0xC0), QColor(0x00, 0xFF, 0xFF),
                                   QColor(0x00, 0x00, 0x00)};
  constexpr int n = static_cast<int>(sizeof palette / sizeof palette[0]);
  // The 17th slice lies between black and the first slice's red.
  if (k == n) return QColor(0xFF, 0x80, 0x00);
  return palette[((k % n) + n) % n];
}

QString ExpenseChartWindow::sliceText(const PieShare& share) {
  return share.label + " " + PercentText(share.tenths) + QChar(0x00A0) + "%";
}

void ExpenseChartWindow::read(int year, int month, const OwnerRange& owners) {
  shares_.clear();
  const bool groups = groups_->isChecked();
  const std::vector<Spending> rows =
      groups ? ReadSpending(*QMasterExpenseGraphFilter, MonthStart(year, month), MonthEnd(year, month), owners)
             : categorySpending(year, month, owners);
  shares_ = PieShares(rows, groups);
}

void ExpenseChartWindow::fill(QChart* chart) const {
  SetChartTitle(chart, titleLines());
  chart->legend()->hide();
  QMargins m = chart->margins();
  m.setRight(5);
  m.setBottom(5);
  chart->setMargins(m);
  auto* series = new QPieSeries;
  series->setObjectName("Series1");
  // The largest slice begins at three o'clock, so the smallest ones end up
  // just above it, where their marks stand one under the other.
  series->setPieStartAngle(90);
  series->setPieEndAngle(450);
  for (size_t k = 0; k < shares_.size(); ++k) {
    auto* slice = new QPieSlice(sliceText(shares_[k]), shares_[k].tenths / 10.0);
    slice->setColor(sliceColor(static_cast<int>(k)));
    slice->setBorderColor(Qt::darkGray);  // a white slice on white paper
    series->append(slice);
  }
  chart->addSeries(series);
  // The marks go beside the pie once the chart knows its size, and again at
  // every new size.
  auto marks = std::make_shared<std::vector<QGraphicsItem*>>();
  QObject::connect(chart, &QChart::plotAreaChanged, series,
                   [chart, series, marks](const QRectF& area) { PlacePieMarks(chart, series, area, *marks); });
}

}  // namespace sentor
