// How long the step that moves a WIN1252 book to UTF8 holds the start: the
// 20-year book made as older versions made it, in WIN1252 and at the version
// before the step, then converted; around it, reads of every entry (the
// engine converts rows written before the step as it reads them).
#include "BenchBook.h"
#include "db/FbDatabase.h"
#include "db/Upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace sentor;

namespace {

int conversionStep() {
  for (const auto& [n, s] : db::UpgradeScripts())
    if (s.text.contains("SET DEFAULT CHARACTER SET UTF8", Qt::CaseInsensitive)) return n;
  return -1;
}

// Reads every text of every entry; returns how many rows.
qint64 readEntries(db::Connection& conn, db::Transaction& tra) {
  db::Query q(conn, tra, "select benname, details, bref from movements");
  qint64 n = 0;
  for (q.open(); !q.eof(); q.next()) ++n;
  q.close();
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir tmp;
  QDir(tmp.path()).mkpath("DATA");
  db::ConnectParams p;
  p.path = bench::BenchBookPath(tmp.path());
  const int step = conversionStep();
  if (step < 0) {
    std::fprintf(stderr, "no conversion step\n");
    return 1;
  }

  DemoSummary sum;
  {
    db::Connection conn;
    db::CreateVersion1Database(conn, p, QStringLiteral("WIN1252"));
    std::map<int, db::UpgradeScript> before;
    for (const auto& [n, s] : db::UpgradeScripts())
      if (n < step) before[n] = s;
    {
      db::Transaction tra(conn);
      db::UpgradeDatabase(conn, tra, before);
    }
    sum = FillDemoBook(conn, bench::BenchBookOptions());
  }
  std::printf("WIN1252 book of %d years: %d entries, %d split lines, %d learned payees, %.1f MB\n", bench::kBookYears,
              sum.entries, sum.lines, sum.learnedPayees,
              static_cast<double>(QFileInfo(p.path).size()) / (1024.0 * 1024.0));

  db::Connection conn;
  conn.open(p);
  db::Transaction tra(conn);
  QElapsedTimer t;
  t.start();
  readEntries(conn, tra);
  std::printf("%-40s %10.1f ms\n", "read of every entry before the step", bench::ms(t));
  tra.commit();
  t.restart();
  const bench::CpuClock cpu;
  db::UpgradeDatabase(conn, tra);
  std::printf("%-40s %10.1f ms (processor %.1f ms)\n", "conversion step", bench::ms(t), cpu.ms());

  t.restart();
  const qint64 rows = readEntries(conn, tra);
  std::printf("%-40s %10.1f ms (%lld rows)\n", "read of every entry after the step", bench::ms(t), static_cast<long long>(rows));
  t.restart();
  readEntries(conn, tra);
  std::printf("%-40s %10.1f ms\n", "read again", bench::ms(t));
  tra.commit();
  return 0;
}
