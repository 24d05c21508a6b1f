/*
 * Base of the chart windows. The constructor builds the month and year lists, the chart view and a
 * read-only snapshot transaction in which every query of the window runs. On first show,
 * loadContents fills the lists, draws once and only then connects list changes to redraw. redraw
 * reads through the subclass's read, commits, and gives a fresh chart to the subclass's fill.
 * Printing builds a ChartPrinter that calls the same fill on a chart of its own.
 */
#include "reports/ChartWindow.h"

#include "common/Common.h"
#include "common/Log.h"
#include "core/DModule.h"
#include "reports/PrintPreview.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace sentor {

ChartWindow::ChartWindow(TDModule& dm, const QString& caption, int helpContext, const QString& title, QWidget* parent)
    : ReportFrame(dm, caption, helpContext, parent),
      title_(title),
      Trans_(std::make_unique<db::Transaction>(dm.connection, db::Transaction::Isolation::Snapshot,
                                               db::Transaction::Access::ReadOnly)),
      QExpenseGraphFilter(ownQuery(kSpendingSql)) {
  monthLabel_ = new QLabel("K&uu:", this);
  monthCombo_ = new QComboBox(this);
  monthCombo_->setObjectName("MonthCombo");
  FillMonthCombo(monthCombo_);
  addControl(monthLabel_, monthCombo_);
  // Every letter of "Aasta" opens a menu of the main window: no access key.
  yearLabel_ = new QLabel("Aasta:", this);
  yearCombo_ = new QComboBox(this);
  yearCombo_->setObjectName("YearCombo");
  addControl(yearLabel_, yearCombo_);

  chartView_ = new QChartView(this);
  chartView_->setObjectName("Chart");
  chartView_->setAccessibleName(windowTitle());
  chartView_->setRenderHint(QPainter::Antialiasing);
  setMainWidget(chartView_);

  connect(printButton(), &QToolButton::clicked, this, &ChartWindow::printChart);
}

ChartWindow::~ChartWindow() = default;

void ChartWindow::loadContents() {
  // showEvent comes at every show. This guard fills and connects the lists once, so redraw is
  // never connected twice.
  if (shown_) return;
  shown_ = true;
  FillYearCombo(yearCombo_);
  loadOwners();
  redraw();
  // Connected after the first redraw, so filling the year list causes no drawing of its own.
  for (QComboBox* c : {monthCombo_, yearCombo_, ownerCombo()})
    connect(c, &QComboBox::currentIndexChanged, this, &ChartWindow::redraw);
}

int ChartWindow::year() const { return YearFromText(yearCombo_->currentText()); }
// Index 0 of the month list is January.
int ChartWindow::month() const { return monthCombo_->currentIndex() + 1; }

std::vector<Spending> ChartWindow::categorySpending(int year, int month, const OwnerRange& owners) {
  return ReadSpending(*QExpenseGraphFilter, MonthStart(year, month), MonthEnd(year, month), owners);
}

std::unique_ptr<db::Query> ChartWindow::ownQuery(const QString& sql) const {
  return std::make_unique<db::Query>(module().connection, *Trans_, sql);
}

void ChartWindow::redraw() {
  // Set before reading, so the chart shows the chosen month even when reading fails.
  titleLines_ = QStringList{title_, MonthTitle(year(), month())};
  try {
    read(year(), month(), owners());
    Trans_->commit();  // the next drawing sees what was written meanwhile
  } catch (const db::DbError& e) {
    // A failing rollback is only logged, so the user sees the original error.
    if (Trans_->active()) {
      try {
        Trans_->rollback();
      } catch (const db::DbError& gone) {
        LogError(QStringLiteral("rollback after a failed drawing"), gone);
      }
    }
    ErrorMsg(e.text());
  }
  // Drawn even after an error, with whatever read left behind.
  showChart();
}

void ChartWindow::showChart() {
  // A new chart each time: Qt Charts keeps no state worth reusing between
  // months, and the old one goes with the view's replacement.
  auto* chart = new QChart;
  fill(chart);
  QChart* old = chartView_->chart();
  chartView_->setChart(chart);
  // QChartView::setChart releases the old chart without deleting it, so it is deleted here after
  // the view has let go.
  delete old;
}

QStringList ChartWindow::titleLines() const { return titleLines_; }

ChartPrinter ChartWindow::makePrinter() const {
  // The printer keeps this window in its lambda and must not outlive it.
  return ChartPrinter([this](QChart* chart) { fill(chart); }, QPageLayout::Landscape);
}

void ChartWindow::printChart() {
  const ChartPrinter printer = makePrinter();
  PrintPreview dlg(PrintJob{[printer](QPrinter* p) { printer.prepare(p); },
                            [printer](QPrinter* p) { return printer.print(p); },
                            [printer](const QString& file) { return printer.printToPdf(file); }},
                   helpContext(), this);
  dlg.exec();
}

void ChartWindow::showEvent(QShowEvent* e) {
  ReportFrame::showEvent(e);
  loadContents();
}

void SetChartTitle(QChart* chart, const QStringList& lines) {
  QStringList escaped;
  for (const QString& l : lines) escaped << l.toHtmlEscaped();
  chart->setTitle("<div align=\"center\">" + escaped.join("<br>") + "</div>");
  QFont f = chart->titleFont();
  f.setBold(true);
  // A font sized in pixels reports no point size and keeps its size.
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() + 2);
  chart->setTitleFont(f);
}

void UseProgramNumbers(QChart* chart) {
  chart->setLocalizeNumbers(true);
  // Qt's Estonian locale leaves four-digit numbers ungrouped ("1234",
  // "1184 567"); the Finnish one writes them as the program does.
  chart->setLocale(QLocale(QLocale::Finnish, QLocale::Finland));
}

}  // namespace sentor
