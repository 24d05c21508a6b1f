#pragma once
// What the benchmarks share: their clocks, and the 20-year book every one
// measures on: the demo family's book, with enough purchases a month that
// the family's account gets some 50,000 entries. It ends with the last day
// of the year before the current one, so a whole year of figures lies
// behind it.
#include "core/DemoBook.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <ctime>
#include <vector>

namespace sentor::bench {

constexpr int kBookYears = 20;
constexpr int kBookPurchasesPerMonth = 330;

inline DemoOptions BenchBookOptions() {
  DemoOptions demo;
  demo.years = kBookYears;
  demo.lastDay = QDate(QDate::currentDate().year() - 1, 12, 31);
  demo.purchasesPerMonth = kBookPurchasesPerMonth;
  return demo;
}

// Makes DIR/DATA/sentor.fdb.
inline DemoSummary CreateBenchBook(const QString& programDir) { return CreateDemoBook(programDir, BenchBookOptions()); }

inline QString BenchBookPath(const QString& programDir) { return QDir(programDir).filePath("DATA/sentor.fdb"); }

// The machine's load averages of 1, 5 and 15 minutes, printed beside the
// figures: a shared machine stretches wall times.
inline QString loadAverage() {
  QFile f("/proc/loadavg");
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QString("?");
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

inline double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Processor time of the whole process (the embedded engine runs in it too),
// which a busy machine does not stretch the way it stretches wall time.
struct CpuClock {
  std::clock_t start = std::clock();
  double ms() const { return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }
};

}  // namespace sentor::bench
