/*
 * Builds a report window around a grid with a fixed heading row, a settings tool button and the
 * frame's print button. The print settings start from defaults based on the grid's font, are read
 * from the window's print.ini section by loadPrintSettings, and are replaced and saved only when
 * the settings dialog is confirmed. makePrinter is the single place that turns settings into a
 * GridPrinter: it inserts periodLine() into a copy of the title lines and sets the subclass's
 * repeat columns, and it serves both the preview and the dialog.
 */
#include "reports/GridReportWindow.h"

#include "widgets/ReportGrid.h"
#include "reports/GridPrinter.h"
#include "reports/PrintPreview.h"
#include "reports/PrintSettingsDialog.h"
#include "reports/ReportHeaderView.h"

#include <QToolButton>

namespace sentor {

GridReportWindow::GridReportWindow(TDModule& dm, const QString& caption, int helpContext, const QString& printSection,
                                   int columns, QWidget* parent)
    : ReportFrame(dm, caption, helpContext, parent), printSection_(printSection) {
  setup_ = newToolButton("BSetup", "Häälesta...", "Väljatrüki kujundamine");
  addToolButton(setup_);

  grid_ = new ReportGrid(this);
  grid_->setObjectName("Grid");
  grid_->setAccessibleName(windowTitle());
  grid_->setNumCols(columns);
  grid_->setNumRows(1);
  grid_->setFixedRows(1);
  // The report header view takes the place of the grid's own horizontal header.
  header_ = new ReportHeaderView(grid_);
  grid_->setHorizontalHeader(header_);
  header_->show();
  grid_->setShowGrid(true);
  grid_->setGridStyle(Qt::DotLine);
  grid_->setWordWrap(false);
  setMainWidget(grid_);

  connect(printButton(), &QToolButton::clicked, this, &GridReportWindow::printReport);
  connect(setup_, &QToolButton::clicked, this, &GridReportWindow::editPrintSettings);
  // Built from the grid's font, so this must come after the grid is created.
  printSettings_ = PrintSettings::defaults(grid_->font());
}

GridReportWindow::~GridReportWindow() = default;

void GridReportWindow::loadPrintSettings() { printSettings_.load(PrintIniFile(), printSection_); }

GridPrinter GridReportWindow::makePrinter() const { return makePrinter(printSettings_); }

GridPrinter GridReportWindow::makePrinter(const PrintSettings& settings) const {
  // A copy, so the period line reaches the printer but never printSettings_ or print.ini.
  PrintSettings s = settings;
  // After the stored title lines, before the blank ones that end them.
  int at = static_cast<int>(s.titleLines.size());
  while (at > 0 && s.titleLines[at - 1].trimmed().isEmpty()) --at;
  // Trailing blank title lines stay at the end: {"A", "", ""} becomes {"A", period, "", ""}, and
  // an empty list becomes {period}.
  s.titleLines.insert(at, periodLine());
  GridPrinter p(grid_, s);
  p.setRepeatColumns(repeatColumns());
  return p;
}

void GridReportWindow::editPrintSettings() {
  PrintSettingsDialog dlg(
      printSettings_, [this](const PrintSettings& s) { return makePrinter(s); }, helpContext(), this);
  // On cancel, nothing is changed or saved.
  if (dlg.exec() != QDialog::Accepted) return;
  printSettings_ = dlg.settings();
  printSettings_.save(PrintIniFile(), printSection_);
}

void GridReportWindow::printReport() {
  PrintPreview dlg(makePrinter(), helpContext(), this);
  dlg.exec();
}

}  // namespace sentor
