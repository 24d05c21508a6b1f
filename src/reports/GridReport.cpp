/*
 * Sets up a report frame whose main widget is a grid with one fixed heading row, a "BSetup" tool
 * button and a print button. The print settings start from defaults built on the grid's font, can
 * be loaded from the frame's section of the print ini file, and are edited in a dialog and saved
 * only when confirmed. Each print or settings dialog gets a GridPrinter built by MakePrinter from
 * a copy of the settings, with PeriodLine() inserted among the title lines and the frame's repeat
 * columns.
 */
#include "reports/GridReport.h"

#include "core/ReportGrid.h"
#include "reports/GridPrinter.h"
#include "reports/PrintPreview.h"
#include "reports/PrintSettingsDialog.h"
#include "reports/ReportHeaderView.h"

#include <QToolButton>

namespace sentor {

TGridReport::TGridReport(const QString& caption, int helpContext, const QString& printSection, int columns,
                         QWidget* parent)
    : TReportFrame(caption, helpContext, parent), printSection_(printSection) {
  BSetup = NewToolButton("BSetup", "Häälesta...", "Väljatrüki kujundamine");
  AddToolButton(BSetup);

  Grid = new TReportGrid(this);
  Grid->setObjectName("Grid");
  Grid->SetColCount(columns);
  Grid->SetRowCount(1);
  // Row 0 is the fixed row that holds the column headings.
  Grid->SetFixedRows(1);
  header_ = new ReportHeaderView(Grid);
  Grid->setHorizontalHeader(header_);
  header_->show();
  Grid->setShowGrid(true);
  Grid->setGridStyle(Qt::DotLine);
  Grid->setWordWrap(false);
  SetMainWidget(Grid);

  connect(BPrint, &QToolButton::clicked, this, &TGridReport::BPrintClick);
  connect(BSetup, &QToolButton::clicked, this, &TGridReport::BSetupClick);
  // Runs after the grid exists because the defaults take the grid's font; they stay in use until
  // LoadPrintSettings reads the section.
  printSettings = PrintSettings::Defaults(Grid->font());
}

TGridReport::~TGridReport() = default;

void TGridReport::LoadPrintSettings() { printSettings.Load(PrintIniFile(), printSection_); }

GridPrinter TGridReport::MakePrinter() const { return MakePrinter(printSettings); }

GridPrinter TGridReport::MakePrinter(const PrintSettings& settings) const {
  // The copy keeps the period line out of printSettings, so it is never saved to the ini file.
  PrintSettings s = settings;
  // After the stored title lines, before the blank ones that end them.
  int at = static_cast<int>(s.titleLines.size());
  while (at > 0 && s.titleLines[at - 1].trimmed().isEmpty()) --at;
  // For the lines {"Title", ""}, at starts at 2, stops at 1 on "Title", and the result is
  // {"Title", period, ""}; an empty or all-blank list puts the period line first.
  s.titleLines.insert(at, PeriodLine());
  GridPrinter p(Grid, s);
  p.SetRepeatColumns(RepeatColumns());
  return p;
}

void TGridReport::BSetupClick() {
  // Every printer the dialog builds from the settings it edits goes through MakePrinter, so it
  // carries the same period line and repeat columns as a real print.
  PrintSettingsDialog dlg(printSettings, [this](const PrintSettings& s) { return MakePrinter(s); }, HelpContext(),
                          this);
  // A cancelled dialog leaves both printSettings and the ini file as they were.
  if (dlg.exec() != QDialog::Accepted) return;
  printSettings = dlg.Settings();
  printSettings.Save(PrintIniFile(), printSection_);
}

void TGridReport::BPrintClick() {
  TPrintPreview dlg(MakePrinter(), HelpContext(), this);
  dlg.exec();
}

}  // namespace sentor
