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
  setup_ = NewToolButton("BSetup", "Häälesta...", "Väljatrüki kujundamine");
  AddToolButton(setup_);

  grid_ = new ReportGrid(this);
  grid_->setObjectName("Grid");
  grid_->SetColCount(columns);
  grid_->SetRowCount(1);
  grid_->SetFixedRows(1);
  header_ = new ReportHeaderView(grid_);
  grid_->setHorizontalHeader(header_);
  header_->show();
  grid_->setShowGrid(true);
  grid_->setGridStyle(Qt::DotLine);
  grid_->setWordWrap(false);
  SetMainWidget(grid_);

  connect(PrintButton(), &QToolButton::clicked, this, &GridReportWindow::printReport);
  connect(setup_, &QToolButton::clicked, this, &GridReportWindow::editPrintSettings);
  printSettings_ = PrintSettings::Defaults(grid_->font());
}

GridReportWindow::~GridReportWindow() = default;

void GridReportWindow::LoadPrintSettings() { printSettings_.Load(PrintIniFile(), printSection_); }

GridPrinter GridReportWindow::MakePrinter() const { return MakePrinter(printSettings_); }

GridPrinter GridReportWindow::MakePrinter(const PrintSettings& settings) const {
  PrintSettings s = settings;
  // After the stored title lines, before the blank ones that end them.
  int at = static_cast<int>(s.titleLines.size());
  while (at > 0 && s.titleLines[at - 1].trimmed().isEmpty()) --at;
  s.titleLines.insert(at, PeriodLine());
  GridPrinter p(grid_, s);
  p.SetRepeatColumns(RepeatColumns());
  return p;
}

void GridReportWindow::editPrintSettings() {
  PrintSettingsDialog dlg(printSettings_, [this](const PrintSettings& s) { return MakePrinter(s); }, HelpContext(),
                          this);
  if (dlg.exec() != QDialog::Accepted) return;
  printSettings_ = dlg.Settings();
  printSettings_.Save(PrintIniFile(), printSection_);
}

void GridReportWindow::printReport() {
  PrintPreview dlg(MakePrinter(), HelpContext(), this);
  dlg.exec();
}

}  // namespace sentor
