#pragma once
// What the two chart windows share: the month, year and owner lists, a
// chart redrawn at every change of them, its two title lines, the window's
// own queries in its own transaction (the month's spending per expense
// category among them), and "Prindi..." with the chart on a landscape page
// of its own.

#include "reports/ChartData.h"
#include "reports/ChartPrinter.h"
#include "reports/ReportFrame.h"

#include <memory>

class QChart;
class QChartView;

namespace sentor {

namespace db {
class Query;
class Transaction;
}  // namespace db

class ChartWindow : public ReportFrame {
  Q_OBJECT
 public:
  ChartWindow(TDModule& dm, const QString& caption, int helpContext, const QString& title, QWidget* parent = nullptr);
  ~ChartWindow() override;

  // Runs once, when the window is first shown: fills the lists and draws.
  void loadContents();
  // Reads the month again and redraws; a database error is shown and the
  // window stays.
  void redraw();

  int year() const;
  int month() const;
  // The title as drawn: the chart's name and the month ("Märts, 2009").
  QStringList titleLines() const;

  // The chart as printed.
  ChartPrinter makePrinter() const;
  // "Prindi...": the print preview, from which the chart goes to the printer
  // or a PDF file.
  void printChart();

 protected:
  // Reads the month's figures in the window's transaction.
  virtual void read(int year, int month, const OwnerRange& owners) = 0;
  // Puts the figures read into an empty chart (on the screen or a page).
  virtual void fill(QChart* chart) const = 0;
  // The month's spending per expense category, largest first.
  std::vector<Spending> categorySpending(int year, int month, const OwnerRange& owners);
  // A query of the window's own, in its transaction.
  std::unique_ptr<db::Query> ownQuery(const QString& sql) const;

  void showEvent(QShowEvent* e) override;

 private:
  void showChart();
  QString title_;
  QStringList titleLines_;
  QLabel* monthLabel_;
  QComboBox* monthCombo_;
  QLabel* yearLabel_;
  QComboBox* yearCombo_;
  QChartView* chartView_;
  std::unique_ptr<db::Transaction> Trans_;
  std::unique_ptr<db::Query> QExpenseGraphFilter;
  bool shown_ = false;
};

// Two title lines as a chart draws them.
void SetChartTitle(QChart* chart, const QStringList& lines);
// Numbers on a chart as the program writes amounts: every group of three
// digits apart ("1 234"), a decimal comma.
void UseProgramNumbers(QChart* chart);

}  // namespace sentor
