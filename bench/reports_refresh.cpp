// How fast the monthly report, the annual summary and the payee list refresh
// and the two charts draw on the benchmarks' 20-year demo book, each beside
// the time of its bare query on the same database.
#include "BenchBook.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "core/ReportGrid.h"
#include "db/FbDatabase.h"
#include "db/IndexStatistics.h"
#include "reports/Budgetgraph.h"
#include "reports/ChartData.h"
#include "reports/Companyraport.h"
#include "reports/MonthlyReportWindow.h"
#include "reports/AnnualReportWindow.h"
#include "reports/PayeeList.h"
#include "reports/Piegraph.h"
#include "reports/ReportData.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace sentor;

namespace {

constexpr int kRuns = 15;

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

struct Figures {
  double min = 0, median = 0, max = 0;
};

Figures Time(const std::function<void(int)>& run) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    run(i);
    t.push_back(Ms(timer));
  }
  std::sort(t.begin(), t.end());
  return {t.front(), t[t.size() / 2], t.back()};
}

void Print(const char* what, const Figures& f) {
  std::printf("  %-44s %8.1f %8.1f %8.1f\n", what, f.min, f.median, f.max);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  AppSettings settings;
  settings.programDir = dir.path();
  SetSettings(settings);

  QElapsedTimer build;
  build.start();
  const DemoSummary book = bench::CreateBenchBook(dir.path());
  std::printf("Database: demo book, %d entries, %d split lines over %d years, built in %.1f s\n", book.entries,
              book.lines, bench::kBookYears, Ms(build) / 1000);

  TDModule dm;
  db::ConnectParams params;
  params.path = bench::BenchBookPath(dir.path());
  if (!dm.Start(params)) return 1;
  const int year = bench::BenchBookOptions().lastDay.year();

  // The indexes were made on empty tables; the program recomputes their
  // selectivity at its next start, as the entries have grown.
  // Until then the chart query walks every split line.
  {
    db::Query spending(dm.IBConn, dm.Trans, dm.QExpenseGraphFilter.sql());
    QElapsedTimer t;
    t.start();
    ReadSpending(spending, MonthStart(year, 3), MonthEnd(year, 3), OwnerRange{});
    std::printf("SQL of the charts, one month, index statistics as built: %.1f ms\n", Ms(t));
    t.restart();
    const int indexes = db::RecomputeStatistics(dm.IBConn);
    std::printf("Index statistics recomputed as at the next start (%d indexes): %.1f ms\n", indexes, Ms(t));
  }
  std::printf("Times in ms over %d runs:                      min   median      max\n", kRuns);

  // The bare report query, read to the end.
  db::Query q(dm.IBConn, dm.Trans, kMovementsRepSql);
  Print("SQL of the report, one month", Time([&](int i) {
          const int m = 1 + i % 12;
          ReadMovements(q, MonthStart(year, m), MonthEnd(year, m), OwnerRange{});
        }));
  Print("SQL of the report, one year", Time([&](int i) {
          ReadMovements(q, QDate(year - i % 3, 1, 1), QDate(year - i % 3, 12, 31), OwnerRange{});
        }));

  MonthlyReportWindow monthly;
  monthly.FormShow();
  monthly.YearCombo->setCurrentText(QString::number(year));
  Print("Monthly report refresh (Kuu kokkuvõte)", Time([&](int i) {
          {
            const QSignalBlocker quiet(monthly.MonthCombo);
            monthly.MonthCombo->setCurrentIndex(i % 12);
          }
          monthly.Refresh();
        }));
  AnnualReportWindow annual;
  annual.FormShow();
  Print("Annual summary refresh (Aasta kokkuvõte)", Time([&](int i) {
          {
            const QSignalBlocker quiet(annual.YearCombo);
            annual.YearCombo->setCurrentIndex(1 + i % 3);
          }
          annual.Refresh();
        }));
  std::printf("Rows in the report grid: %d\n", annual.Grid->RowCount());

  // The payee list of a whole year: the bare query read to the end, then the
  // window's refresh (query, sorting, grid).
  db::Query payees(dm.IBConn, dm.Trans, PayeeList(PayeeListKind::Payees).sql);
  Print("SQL of the payee list, one year", Time([&](int i) {
          payees.close();
          BindPeriod(payees, QDate(year - i % 3, 1, 1), QDate(year - i % 3, 12, 31), OwnerRange{});
          for (payees.open(); !payees.eof(); payees.next()) {
          }
          payees.close();
        }));
  TFCompanyRaport payeeList;
  payeeList.FormShow();
  Print("Payee list refresh, one year (Saajate nimekiri)", Time([&](int i) {
          const QSignalBlocker quiet1(payeeList.Date1);
          const QSignalBlocker quiet2(payeeList.Date2);
          payeeList.Date1->setDate(QDate(year - i % 3, 1, 1));
          payeeList.Date2->setDate(QDate(year - i % 3, 12, 31));
          payeeList.Refresh();
        }));
  std::printf("Rows in the payee list: %d\n", payeeList.Grid->RowCount() - 1);

  // The charts of a month: the bare spending query, then reading, building
  // and painting the chart (900 x 600).
  db::Query spending(dm.IBConn, dm.Trans, dm.QExpenseGraphFilter.sql());
  Print("SQL of the charts, one month", Time([&](int i) {
          ReadSpending(spending, MonthStart(year, 1 + i % 12), MonthEnd(year, 1 + i % 12), OwnerRange{});
        }));
  auto drawing = [&](TChartWindow& w) {
    w.resize(900, 660);
    w.FormShow();
    w.YearCombo->setCurrentText(QString::number(year));
    return Time([&](int i) {
      {
        const QSignalBlocker quiet(w.MonthCombo);
        w.MonthCombo->setCurrentIndex(i % 12);
      }
      w.Redraw();
      w.ChartView->grab();
    });
  };
  TFBudgetGraph bars;
  Print("Budget chart drawing (Eelarve järgimine)", drawing(bars));
  TFPieGraph pie;
  Print("Pie chart drawing (Kulude jaotus)", drawing(pie));
  pie.Check->setChecked(true);
  Print("Pie chart by groups (Üldkulud)", drawing(pie));
  return 0;
}
