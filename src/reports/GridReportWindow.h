#pragma once
// A report window whose figures stand in a grid that is printed: the tool
// button "Häälesta..." with the print settings kept in the window's section
// of print.ini, and "Prindi..." opening the print preview. What the window
// shows is told on one line under the stored title lines.

#include "reports/PrintSettings.h"
#include "reports/ReportFrame.h"

namespace sentor {

class GridPrinter;
class ReportHeaderView;
class ReportGrid;

class GridReportWindow : public ReportFrame {
  Q_OBJECT
 public:
  // printSection: the window's section of print.ini.
  GridReportWindow(TDModule& dm, const QString& caption, int helpContext, const QString& printSection, int columns,
                   QWidget* parent = nullptr);
  ~GridReportWindow() override;

  // The grid as printed with the window's settings (or the given ones).
  GridPrinter makePrinter() const;
  GridPrinter makePrinter(const PrintSettings& settings) const;
  // "Häälesta...": the settings dialog; confirmed settings go to print.ini.
  void editPrintSettings();
  // "Prindi...": the print preview.
  void printReport();
  // The line printed under the stored title lines; rebuilt at every print
  // and never stored.
  virtual QString periodLine() const = 0;
  // The print settings in use: the built-in ones, those of print.ini once
  // the window is shown, or those last confirmed.
  const PrintSettings& printSetup() const { return printSettings_; }

 protected:
  // The report's grid ("Grid").
  ReportGrid* grid() const { return grid_; }
  // Leading columns repeated when the grid continues on further pages.
  virtual int repeatColumns() const { return 0; }
  // The built-in title lines, before print.ini is read.
  void setPrintTitle(const QStringList& lines) { printSettings_.titleLines = lines; }
  // The print settings of the window's section, when print.ini exists.
  void loadPrintSettings();
  ReportHeaderView* header() const { return header_; }

 private:
  QString printSection_;
  PrintSettings printSettings_;
  QToolButton* setup_;
  ReportGrid* grid_;
  ReportHeaderView* header_;
};

}  // namespace sentor
