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

TChartWindow::TChartWindow(const QString& caption, int helpContext, const QString& title, QWidget* parent)
    : TReportFrame(caption, helpContext, parent), title_(title) {
  MonthLabel = new QLabel("&Kuu:", this);
  MonthCombo = new QComboBox(this);
  MonthCombo->setObjectName("MonthCombo");
  FillMonthCombo(MonthCombo);
  AddControl(MonthLabel, MonthCombo);
  YearLabel = new QLabel("&Aasta:", this);
  YearCombo = new QComboBox(this);
  YearCombo->setObjectName("YearCombo");
  AddControl(YearLabel, YearCombo);

  ChartView = new QChartView(this);
  ChartView->setObjectName("Chart");
  ChartView->setRenderHint(QPainter::Antialiasing);
  SetMainWidget(ChartView);

  if (DModule) Trans_ = std::make_unique<db::Transaction>(DModule->IBConn, db::Transaction::Isolation::Snapshot,
                                                        db::Transaction::Access::ReadOnly);
  connect(BPrint, &QToolButton::clicked, this, &TChartWindow::BPrintClick);
}

TChartWindow::~TChartWindow() = default;

void TChartWindow::FormShow() {
  if (shown_) return;
  shown_ = true;
  FillYearCombo(YearCombo);
  LoadOwners();
  Redraw();
  for (QComboBox* c : {MonthCombo, YearCombo, AccountCombo})
    connect(c, &QComboBox::currentIndexChanged, this, &TChartWindow::Redraw);
}

int TChartWindow::Year() const { return YearFromText(YearCombo->currentText()); }
int TChartWindow::Month() const { return MonthCombo->currentIndex() + 1; }

void TChartWindow::Redraw() {
  titleLines_ = QStringList{title_, MonthTitle(Year(), Month())};
  if (Trans_) {
    try {
      Read(Year(), Month(), Owners());
      Trans_->commit();  // the next drawing sees what was written meanwhile
    } catch (const db::DbError& e) {
      if (Trans_->active()) {
        try {
          Trans_->rollback();
        } catch (const db::DbError& gone) {
          LogError(QStringLiteral("rollback after a failed drawing"), gone);
        }
      }
      ErrorMsg(e.text());
    }
  }
  Show();
}

void TChartWindow::Show() {
  // A new chart each time: Qt Charts keeps no state worth reusing between
  // months, and the old one goes with the view's replacement.
  auto* chart = new QChart;
  Fill(chart);
  QChart* old = ChartView->chart();
  ChartView->setChart(chart);
  delete old;
}

QStringList TChartWindow::TitleLines() const { return titleLines_; }

QChart* TChartWindow::Chart() const { return ChartView->chart(); }

ChartPrinter TChartWindow::MakePrinter() const {
  return ChartPrinter([this](QChart* chart) { Fill(chart); }, PrintOrientation());
}

void TChartWindow::BPrintClick() {
  const ChartPrinter printer = MakePrinter();
  TPrintPreview dlg(PrintJob{[printer](QPrinter* p) { printer.Prepare(p); }, [printer](QPrinter* p) { return printer.Print(p); },
                             [printer](const QString& file) { return printer.PrintToPdf(file); }},
                    HelpContext(), this);
  dlg.exec();
}

void TChartWindow::showEvent(QShowEvent* e) {
  TReportFrame::showEvent(e);
  FormShow();
}

void SetChartTitle(QChart* chart, const QStringList& lines) {
  QStringList escaped;
  for (const QString& l : lines) escaped << l.toHtmlEscaped();
  chart->setTitle("<div align=\"center\">" + escaped.join("<br>") + "</div>");
  QFont f = chart->titleFont();
  f.setBold(true);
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
