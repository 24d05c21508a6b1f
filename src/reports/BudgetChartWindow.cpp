#include "reports/BudgetChartWindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QValueAxis>

#include <algorithm>

namespace sentor {

namespace {

constexpr double kMinLabelPoints = 6;  // axis labels are made no smaller than this
constexpr double kLabelRoom = 1.25;    // the value axis reaches this far above the tallest bar, for its mark

// The category axis draws its labels as rich text: each word on a line of
// its own, the lines centred under the bars. Equal labels are told apart
// by a comment nobody sees, as the axis keeps only one of equal categories.
QStringList AxisLabels(const std::vector<BudgetBar>& bars) {
  QStringList out;
  for (const BudgetBar& b : bars) {
    QStringList words;
    for (const QString& w : BreakAtBlanks(b.label).split(QLatin1Char('\n'))) words << w.toHtmlEscaped();
    const QString text = "<div align=\"center\">" + words.join("<br>") + "</div>";
    QString label = text;
    for (int n = 1; out.contains(label); ++n) label = text + QString("<!--%1-->").arg(n);
    out << label;
  }
  return out;
}

// The axis font made smaller until the longest word fits the width of one
// category, so no label runs into its neighbour's.
void FitAxisLabels(QBarCategoryAxis* axis, const std::vector<BudgetBar>& bars, const QFont& base, double plotWidth) {
  if (bars.empty() || plotWidth <= 0) return;
  const double room = plotWidth / static_cast<double>(bars.size()) - 4;
  const QFontMetricsF fm(base);
  double widest = 0;
  for (const BudgetBar& b : bars)
    for (const QString& w : BreakAtBlanks(b.label).split(QLatin1Char('\n')))
      widest = std::max(widest, fm.horizontalAdvance(w));
  QFont f = base;
  if (widest > room && base.pointSizeF() > 0)
    f.setPointSizeF(std::max(kMinLabelPoints, base.pointSizeF() * room / widest));
  if (f != axis->labelsFont()) axis->setLabelsFont(f);
}

}  // namespace

BudgetChartWindow::BudgetChartWindow(TDModule& dm, QWidget* parent)
    : ChartWindow(dm, "Eelarve järgimine", 130, "Eelarve järgimine", parent),
      QBudgetValue(ownQuery("SELECT AMOUNT FROM BUDGET where mon=:MONTH and expense=:EXPENSE and byear=:year")) {
  setObjectName("FBudgetGraph");
}

void BudgetChartWindow::read(int year, int month, const OwnerRange& owners) {
  bars_.clear();
  const std::vector<Spending> rows = categorySpending(year, month, owners);
  bars_ = BudgetBars(rows, [&](int id) { return ReadBudgetValue(*QBudgetValue, year, month, id); });
}

void BudgetChartWindow::fill(QChart* chart) const {
  SetChartTitle(chart, titleLines());
  UseProgramNumbers(chart);
  QMargins m = chart->margins();
  m.setBottom(10);
  chart->setMargins(m);
  chart->legend()->setAlignment(Qt::AlignTop);

  auto* budget = new QBarSet("Eelarve");
  budget->setObjectName("Series1");
  auto* actual = new QBarSet("Tegelikkus");
  actual->setObjectName("Series2");
  qint64 low = 0, high = 0;
  for (const BudgetBar& b : bars_) {
    budget->append(static_cast<double>(b.budget));
    actual->append(static_cast<double>(b.actual));
    low = std::min({low, b.budget, b.actual});
    high = std::max({high, b.budget, b.actual});
  }
  auto* series = new QBarSeries;
  series->append(budget);
  series->append(actual);
  // Each bar's whole-unit value above it, standing upright so that wide
  // figures do not run into the neighbouring bars.
  series->setLabelsVisible(true);
  series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  series->setLabelsFormat("@value");
  series->setLabelsPrecision(15);
  series->setLabelsAngle(-90);
  for (QBarSet* s : {budget, actual}) s->setLabelColor(Qt::black);
  chart->addSeries(series);

  auto* categories = new QBarCategoryAxis;
  categories->append(AxisLabels(bars_));
  categories->setTruncateLabels(false);
  chart->addAxis(categories, Qt::AlignBottom);
  series->attachAxis(categories);
  auto* values = new QValueAxis;
  values->setLabelFormat("%.0f");
  values->setRange(static_cast<double>(low) * kLabelRoom, std::max<double>(static_cast<double>(high) * kLabelRoom, 10));
  values->applyNiceNumbers();
  chart->addAxis(values, Qt::AlignLeft);
  series->attachAxis(values);

  const QFont base = categories->labelsFont();
  const std::vector<BudgetBar> bars = bars_;
  QObject::connect(chart, &QChart::plotAreaChanged, categories, [categories, bars, base](const QRectF& area) {
    FitAxisLabels(categories, bars, base, area.width());
  });
}

}  // namespace sentor
