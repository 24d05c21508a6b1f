// How fast the monthly report, the annual summary and the payee list refresh
// and the two charts draw on the benchmarks' 20-year demo book, each beside
// the time of its bare query on the same database.
//
// A refresh is what the user waits for on choosing another period: the
// window's queries, its figures and the update of its grid, the window on
// screen (the paint that follows is timed apart: it costs a screenful,
// whatever the book holds).
// The refresh and its bare query take turns, round by round, so that both
// meet the same load on a shared machine; their medians make the ratio,
// whose goal is at most 1.1.
#include "BenchBook.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "widgets/ReportGrid.h"
#include "db/FbDatabase.h"
#include "db/IndexStatistics.h"
#include "register/DateEdit.h"
#include "reports/AnnualReportWindow.h"
#include "reports/BudgetChartWindow.h"
#include "reports/ChartData.h"
#include "reports/ExpenseChartWindow.h"
#include "reports/MonthlyReportWindow.h"
#include "reports/PayeeList.h"
#include "reports/PayeeListWindow.h"
#include "reports/ReportData.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace sentor;

namespace {

constexpr int kRuns = 15;
constexpr int kPairedRounds = 61;
constexpr double kGoalRatio = 1.1;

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

// A control of a window, found by its object name.
template <class T>
T* Control(QObject& window, const char* name) {
  T* c = window.findChild<T*>(QString::fromLatin1(name));
  if (!c) qFatal("no control %s", name);
  return c;
}

void Print(const char* what, const Figures& f) {
  std::printf("  %-44s %8.1f %8.1f %8.1f\n", what, f.min, f.median, f.max);
}

QByteArray LoadAverage() {
  QFile f("/proc/loadavg");
  return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A refresh beside its bare query: the two take turns, each round on the
// next period; wall and processor time, medians over the rounds.
void Compare(const char* what, const std::function<void(int)>& bare, const std::function<void(int)>& refresh) {
  std::vector<double> bareWall, bareCpu, refreshWall, refreshCpu;
  auto once = [](const std::function<void(int)>& run, int i, std::vector<double>& wall, std::vector<double>& cpu) {
    const bench::CpuClock clock;
    QElapsedTimer timer;
    timer.start();
    run(i);
    wall.push_back(Ms(timer));
    cpu.push_back(clock.ms());
  };
  for (int i = 0; i < kPairedRounds; ++i) {
    once(bare, i, bareWall, bareCpu);
    once(refresh, i, refreshWall, refreshCpu);
    QCoreApplication::processEvents();  // the window paints, untimed
  }
  const double ratio = Median(refreshWall) / Median(bareWall);
  std::printf("%s, medians of %d rounds (load average %s):\n", what, kPairedRounds, LoadAverage().constData());
  std::printf("  bare query %7.2f ms (processor %7.2f ms)\n", Median(bareWall), Median(bareCpu));
  std::printf("  refresh    %7.2f ms (processor %7.2f ms), slowest %.2f ms\n", Median(refreshWall), Median(refreshCpu),
              *std::max_element(refreshWall.begin(), refreshWall.end()));
  std::printf("  ratio %.2fx (processor %.2fx); goal <= %.1fx %s\n", ratio, Median(refreshCpu) / Median(bareCpu),
              kGoalRatio, ratio <= kGoalRatio ? "met" : "not met");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
  if (!dm.start(params)) return 1;
  const int year = bench::BenchBookOptions().lastDay.year();

  // The indexes were made on empty tables; the program recomputes their
  // selectivity at its next start, as the entries have grown.
  // Until then the chart query walks every split line.
  {
    db::Query spending(dm.connection, dm.reader, kSpendingSql);
    QElapsedTimer t;
    t.start();
    ReadSpending(spending, MonthStart(year, 3), MonthEnd(year, 3), OwnerRange{});
    std::printf("SQL of the charts, one month, index statistics as built: %.1f ms\n", Ms(t));
    t.restart();
    const int indexes = db::RecomputeStatistics(dm.connection);
    std::printf("Index statistics recomputed as at the next start (%d indexes): %.1f ms\n", indexes, Ms(t));
  }
  std::printf("Times in ms over %d runs:                      min   median      max\n", kRuns);

  // The bare report query, read to the end.
  db::Query q(dm.connection, dm.reader, kMovementsRepSql);
  Print("SQL of the report, one month", Time([&](int i) {
          const int m = 1 + i % 12;
          ReadMovements(q, MonthStart(year, m), MonthEnd(year, m), OwnerRange{});
        }));
  Print("SQL of the report, one year",
        Time([&](int i) { ReadMovements(q, QDate(year - i % 3, 1, 1), QDate(year - i % 3, 12, 31), OwnerRange{}); }));

  MonthlyReportWindow monthly(dm);
  monthly.resize(900, 660);
  monthly.show();
  monthly.loadContents();
  Control<QComboBox>(monthly, "YearCombo")->setCurrentText(QString::number(year));
  auto* months = Control<QComboBox>(monthly, "MonthCombo");
  AnnualReportWindow annual(dm);
  annual.resize(1400, 800);
  annual.show();
  annual.loadContents();
  auto* years = Control<QComboBox>(annual, "YearCombo");
  // The first look at each year of the list: its budget is read then.
  {
    std::vector<double> bare, first;
    for (int k = 1; k <= 3; ++k) {
      QElapsedTimer t;
      t.start();
      ReadMovements(q, QDate(year - k + 1, 1, 1), QDate(year - k + 1, 12, 31), OwnerRange{});
      bare.push_back(Ms(t));
      t.restart();
      {
        const QSignalBlocker quiet(years);
        years->setCurrentIndex(k);
      }
      annual.refresh();
      first.push_back(Ms(t));
    }
    std::printf(
        "Annual summary, first look at each of 3 years (its budget read): %.2f %.2f %.2f ms, their bare queries "
        "%.2f %.2f %.2f ms, ratio of the sums %.2fx\n",
        first[0], first[1], first[2], bare[0], bare[1], bare[2],
        (first[0] + first[1] + first[2]) / (bare[0] + bare[1] + bare[2]));
  }
  std::printf("\n");
  Compare(
      "Monthly report (Kuu kokkuvõte), a month of the last year in turn",
      [&](int i) {
        const int m = 1 + i % 12;
        ReadMovements(q, MonthStart(year, m), MonthEnd(year, m), OwnerRange{});
      },
      [&](int i) {
        {
          const QSignalBlocker quiet(months);
          months->setCurrentIndex(i % 12);
        }
        monthly.refresh();
      });
  Compare(
      "Annual summary (Aasta kokkuvõte), each of the last 3 years in turn",
      [&](int i) { ReadMovements(q, QDate(year - i % 3, 1, 1), QDate(year - i % 3, 12, 31), OwnerRange{}); },
      [&](int i) {
        {
          const QSignalBlocker quiet(years);
          years->setCurrentIndex(1 + i % 3);
        }
        annual.refresh();
      });
  std::printf("Rows in the report grid: %d\n", Control<ReportGrid>(annual, "Grid")->numRows());

  // The payee list of a whole year: the bare query read to the end, then the
  // window's refresh (query, sorting, grid).
  db::Query payees(dm.connection, dm.reader, PayeeList(PayeeListKind::Payees).sql);
  PayeeListWindow payeeList(dm);
  payeeList.resize(900, 660);
  payeeList.show();
  payeeList.loadContents();
  auto* date1 = Control<DateEdit>(payeeList, "Date1");
  auto* date2 = Control<DateEdit>(payeeList, "Date2");
  Compare(
      "Payee list (Saajate nimekiri), each of the last 3 years in turn",
      [&](int i) {
        payees.close();
        BindPeriod(payees, QDate(year - i % 3, 1, 1), QDate(year - i % 3, 12, 31), OwnerRange{});
        for (payees.open(); !payees.eof(); payees.next()) {
        }
        payees.close();
      },
      [&](int i) {
        {
          const QSignalBlocker quiet1(date1);
          const QSignalBlocker quiet2(date2);
          date1->setDate(QDate(year - i % 3, 1, 1));
          date2->setDate(QDate(year - i % 3, 12, 31));
        }
        payeeList.refresh();
      });
  std::printf("Rows in the payee list: %d\n", Control<ReportGrid>(payeeList, "Grid")->numRows() - 1);

  // Drawing a screenful of a refreshed grid, apart from the refresh.
  {
    QCoreApplication::processEvents();
    std::printf("\nTimes in ms over %d runs:                      min   median      max\n", kRuns);
    Print("Monthly report painted (900 x 660)", Time([&](int) { monthly.grab(); }));
    Print("Annual summary painted (1400 x 800)", Time([&](int) { annual.grab(); }));
    monthly.hide();
    annual.hide();
    payeeList.hide();
  }

  // The charts of a month: the bare spending query, then reading, building
  // and painting the chart (900 x 600).
  db::Query spending(dm.connection, dm.reader, kSpendingSql);
  Print("SQL of the charts, one month", Time([&](int i) {
          ReadSpending(spending, MonthStart(year, 1 + i % 12), MonthEnd(year, 1 + i % 12), OwnerRange{});
        }));
  auto drawing = [&](ChartWindow& w) {
    w.resize(900, 660);
    w.loadContents();
    Control<QComboBox>(w, "YearCombo")->setCurrentText(QString::number(year));
    auto* months = Control<QComboBox>(w, "MonthCombo");
    auto* view = Control<QChartView>(w, "Chart");
    return Time([&](int i) {
      {
        const QSignalBlocker quiet(months);
        months->setCurrentIndex(i % 12);
      }
      w.redraw();
      view->grab();
    });
  };
  BudgetChartWindow bars(dm);
  Print("Budget chart drawing (Eelarve järgimine)", drawing(bars));
  ExpenseChartWindow pie(dm);
  Print("Pie chart drawing (Kulude jaotus)", drawing(pie));
  Control<QCheckBox>(pie, "Check")->setChecked(true);
  Print("Pie chart by groups (Üldkulud)", drawing(pie));
  return 0;
}
