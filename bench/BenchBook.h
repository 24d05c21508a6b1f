#pragma once
// The 20-year book every benchmark measures on: the demo family's book, with
// enough purchases a month that the family's account gets some 50,000
// entries. Ends with the last day of the year before the current one, so a
// whole year of figures lies behind it.
#include "core/DemoBook.h"

#include <QDate>
#include <QDir>
#include <QString>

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

}  // namespace sentor::bench
