// What fresh index statistics are worth: the report query on the demo book of
// 20 years, first with the statistics its indexes got when they were built
// on empty tables (as a book that grew from empty has them), then after the
// program's refresh.
#include "BenchBook.h"
#include "db/FbDatabase.h"
#include "db/IndexStatistics.h"
#include "reports/ReportData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace sentor;

namespace {

constexpr int kRuns = 9;

double median(const std::function<void(int)>& run) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    run(i);
    t.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// Month and year queries of the reports, on a connection of their own so
// that each side starts with the statistics as stored.
void measure(const db::ConnectParams& p, int year, const char* label) {
  db::Connection conn;
  conn.open(p);
  db::Transaction tra(conn);
  db::Query q(conn, tra, kMovementsRepSql);
  const auto growth = db::ReadTableGrowth(conn, tra);
  const double month = median([&](int i) {
    const int m = 1 + i % 12;
    ReadMovements(q, MonthStart(year, m), MonthEnd(year, m), OwnerRange{});
  });
  const double wholeYear =
      median([&](int i) { ReadMovements(q, QDate(year - i % 3, 1, 1), QDate(year - i % 3, 12, 31), OwnerRange{}); });
  const double owner = median([&](int i) {
    const int m = 1 + i % 12;
    ReadMovements(q, MonthStart(year, m), MonthEnd(year, m), OwnerRange{1, 1});
  });
  std::printf("%-34s %10lld %12.1f %12.1f %14.1f\n", label, static_cast<long long>(growth[0].rowsComputed), month,
              wholeYear, owner);
  tra.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  QElapsedTimer build;
  build.start();
  const DemoSummary book = bench::CreateBenchBook(dir.path());
  std::printf("demo book: %d entries, %d split lines over %d years, built in %.1f s\n", book.entries, book.lines,
              bench::kBookYears, static_cast<double>(build.elapsed()) / 1000);
  db::ConnectParams p;
  p.path = bench::BenchBookPath(dir.path());
  const int year = bench::BenchBookOptions().lastDay.year();

  std::printf("report query, median ms of %d runs   rows known   one month    one year   one owner/month\n", kRuns);
  measure(p, year, "statistics of the empty tables");
  {
    db::Connection conn;
    conn.open(p);
    QElapsedTimer t;
    t.start();
    db::RecomputeStatistics(conn);
    std::printf("(recomputing the statistics took %.0f ms)\n", static_cast<double>(t.elapsed()));
  }
  measure(p, year, "fresh statistics");
  return 0;
}
