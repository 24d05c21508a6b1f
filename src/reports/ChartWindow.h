#pragma once
// What the two chart windows share: the month, year and owner lists, a
// chart redrawn at every change of them, its two title lines, the window's
// own queries in its own transaction, and "Prindi..." with the chart on a
// page of its own.

#include "reports/ChartPrinter.h"
#include "reports/ReportFrame.h"

#include <memory>

class QChart;
class QChartView;

namespace sentor {

namespace db {
class Transaction;
}

class TChartWindow : public TReportFrame {
  Q_OBJECT
 public:
  TChartWindow(const QString& caption, int helpContext, const QString& title, QWidget* parent = nullptr);
  ~TChartWindow() override;

  // Runs once, when the window is first shown: fills the lists and draws.
  void FormShow();
  // Reads the month again and redraws; a database error is shown and the
  // window stays.
  void Redraw();

  int Year() const;
  int Month() const;
  // The title as drawn: the chart's name and the month ("Märts, 2009").
  QStringList TitleLines() const;
  QChart* Chart() const;

  // The chart as printed.
  ChartPrinter MakePrinter() const;
  // "Prindi...": the print preview, from which the chart goes to the printer
  // or a PDF file.
  void BPrintClick();

  QLabel* MonthLabel;
  QComboBox* MonthCombo;
  QLabel* YearLabel;
  QComboBox* YearCombo;
  QChartView* ChartView;

 protected:
  // Reads the month's figures in the window's transaction.
  virtual void Read(int year, int month, const OwnerRange& owners) = 0;
  // Puts the figures read into an empty chart (on the screen or a page).
  virtual void Fill(QChart* chart) const = 0;
  virtual QPageLayout::Orientation PrintOrientation() const = 0;
  db::Transaction& Trans() const { return *Trans_; }

  void showEvent(QShowEvent* e) override;

 private:
  void Show();
  QString title_;
  QStringList titleLines_;
  std::unique_ptr<db::Transaction> Trans_;
  bool shown_ = false;
};

// Two title lines as a chart draws them.
void SetChartTitle(QChart* chart, const QStringList& lines);
// Numbers on a chart as the program writes amounts: every group of three
// digits apart ("1 234"), a decimal comma.
void UseProgramNumbers(QChart* chart);

}  // namespace sentor
