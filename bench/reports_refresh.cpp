// How fast the monthly report and the annual summary refresh on 20 years of
// a family's entries (the demo book with some 200,000 entries), beside the
// time of the bare report query on the same database, built in a temporary
// folder.
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "core/DemoBook.h"
#include "db/IndexStatistics.h"
#include "core/ReportGrid.h"
#include "db/FbDatabase.h"
#include "reports/Expensemonthlyraport.h"
#include "reports/Expenseraport.h"
#include "reports/ReportData.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace sentor;

namespace {

constexpr int kYears = 20;
constexpr int kPurchasesPerMonth = 800;  // some 200,000 entries in 20 years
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

  TDModule dm;
  db::ConnectParams params;
  params.path = dir.path() + "/DATA/sentor.fdb";
  if (!dm.Start(params)) return 1;

  const int lastYear = QDate::currentDate().year();
  QElapsedTimer build;
  build.start();
  DemoOptions demo;
  demo.years = kYears;
  demo.lastDay = QDate(lastYear, 12, 31);
  demo.purchasesPerMonth = kPurchasesPerMonth;
  const DemoSummary book = FillDemoBook(dm.IBConn, demo);
  // As the program does at start: the statistics of the grown tables.
  db::RecomputeStatistics(dm.IBConn);
  std::printf("Database: the demo book, %d entries, %d split lines over %d years, built in %.1f s\n", book.entries,
              book.lines, kYears, Ms(build) / 1000);
  std::printf("Times in ms over %d runs:                      min   median      max\n", kRuns);

  // The bare report query, read to the end.
  const int year = lastYear - 1;
  db::Query q(dm.IBConn, dm.Trans, kMovementsRepSql);
  Print("SQL of the report, one month", Time([&](int i) {
          const int m = 1 + i % 12;
          ReadMovements(q, MonthStart(year, m), MonthEnd(year, m), OwnerRange{});
        }));
  Print("SQL of the report, one year", Time([&](int i) {
          ReadMovements(q, QDate(year - i % 3, 1, 1), QDate(year - i % 3, 12, 31), OwnerRange{});
        }));

  TFExpenseMonthlyRaport monthly;
  monthly.FormShow();
  monthly.YearCombo->setCurrentText(QString::number(year));
  Print("Monthly report refresh (Kuu kokkuvõte)", Time([&](int i) {
          {
            const QSignalBlocker quiet(monthly.MonthCombo);
            monthly.MonthCombo->setCurrentIndex(i % 12);
          }
          monthly.Refresh();
        }));
  TFExpenseRaport annual;
  annual.FormShow();
  Print("Annual summary refresh (Aasta kokkuvõte)", Time([&](int i) {
          {
            const QSignalBlocker quiet(annual.YearCombo);
            annual.YearCombo->setCurrentIndex(1 + i % 3);
          }
          annual.Refresh();
        }));
  std::printf("Rows in the report grid: %d\n", annual.Grid->RowCount());
  return 0;
}
