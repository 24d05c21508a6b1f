// What the export of a whole account costs beside the engine's own reading
// of the same rows: builds the demo book of 5, 20 and 40 years and, for each,
// times `sentor-cli export` of the family's account against isql-fb running
// the export's select over the same rows into /dev/null. Both run cold, each
// round a fresh process that attaches the book on the embedded engine (the
// book's file is in the system's cache for both, after one run of each that
// is not counted); medians of 5 rounds, the two taking turns.
//
// bench_export [--books DIR] keeps the books in DIR and uses them again.
#include "BenchBook.h"
#include "db/FbDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern char** environ;

using namespace sentor;

namespace {

using bench::loadAverage;
using bench::median;
using bench::ms;

constexpr int kRounds = 5;
constexpr double kGoalRatio = 1.3;
const char* const kAccount = "Pere arvelduskonto";  // the family's account, id 1
// The export's own statement (EntryList::rows without a filter).
const char* const kSelect =
    "select id,accid,mdate,benname,details,income,ttype,pair from movements where accid=1 order by mdate,movements.id;\n";

struct Run {
  bool ok = false;
  double wall = 0, cpu = 0;  // ms; processor time of the child, user and system
  QByteArray output;
};

// Runs a program with its standard output into `out` (a file name) and its
// errors into `errors`, and waits for it.
Run spawn(const QStringList& args, const QString& out, const QString& errors) {
  std::vector<QByteArray> bytes;
  for (const QString& a : args) bytes.push_back(QFile::encodeName(a));
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const QByteArray outName = QFile::encodeName(out), errName = QFile::encodeName(errors);
  posix_spawn_file_actions_addopen(&files, 1, outName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, errName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Run r;
  QElapsedTimer t;
  t.start();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) == pid) {
      r.wall = ms(t);
      r.cpu = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
      r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  posix_spawn_file_actions_destroy(&files);
  QFile o(out);
  if (out != "/dev/null" && o.open(QIODevice::ReadOnly)) r.output = o.readAll();
  if (!r.ok) {
    QFile e(errors);
    std::printf("failed: %s\n%s\n", qPrintable(args.join(' ')), e.open(QIODevice::ReadOnly) ? e.readAll().constData() : "");
  }
  return r;
}

QString isqlProgram() {
  for (const char* p : {"/usr/bin/isql-fb", "/usr/lib/firebird/3.0/bin/isql"})
    if (QFileInfo(p).isExecutable()) return p;
  return QString();
}

int accountRows(const QString& path) {
  db::Connection conn;
  db::ConnectParams p;
  p.path = path;
  conn.open(p);
  db::Transaction tra(conn);
  const int n = static_cast<int>(db::QueryValue(conn, tra, "select count(*) from movements where accid=1").asInt());
  tra.commit();
  conn.close();
  return n;
}

struct Figures {
  double exportWall = 0, exportCpu = 0, isqlWall = 0, isqlCpu = 0;
  qint64 fileBytes = 0;
  bool ok = true;
};

Figures measure(const QString& programDir, const QString& work) {
  const QString book = bench::BenchBookPath(programDir);
  const QString query = QDir(work).filePath("select.sql"), workbook = QDir(work).filePath("konto.xlsx"),
                said = QDir(work).filePath("said.txt"), errors = QDir(work).filePath("errors.txt");
  {
    QFile q(query);
    q.open(QIODevice::WriteOnly);
    q.write(kSelect);
  }
  const QStringList isql{isqlProgram(), "-q", "-user", "SYSDBA", "-ch", "UTF8", "-i", query, book};
  const QStringList cli{QString::fromUtf8(SENTOR_CLI), "--dir", programDir, "export", QString::fromUtf8(kAccount), workbook};
  Figures f;
  std::vector<double> ew, ec, iw, ic;
  for (int round = -1; round < kRounds; ++round) {  // round -1: not counted
    const Run i = spawn(isql, "/dev/null", errors);
    const Run e = spawn(cli, said, errors);
    f.ok = f.ok && i.ok && e.ok;
    if (round < 0) continue;
    iw.push_back(i.wall);
    ic.push_back(i.cpu);
    ew.push_back(e.wall);
    ec.push_back(e.cpu);
  }
  f.exportWall = median(ew);
  f.exportCpu = median(ec);
  f.isqlWall = median(iw);
  f.isqlCpu = median(ic);
  f.fileBytes = QFileInfo(workbook).size();
  QFile s(said);
  if (s.open(QIODevice::ReadOnly)) std::printf("  sentor-cli said: %s", s.readAll().constData());
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir temporary;
  const QString dir = argc == 3 && QByteArray(argv[1]) == "--books" ? QString::fromLocal8Bit(argv[2]) : temporary.path();
  QDir().mkpath(dir);
  // The engine's shared files in a folder of this run's own, which the
  // programs it starts use too (they take a folder that is set).
  if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
    QDir().mkpath(QDir(dir).filePath("engine"));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(QDir(dir).filePath("engine")));
    qputenv("FIREBIRD_TMP", QFile::encodeName(QDir(dir).filePath("engine")));
  }
  if (isqlProgram().isEmpty()) {
    std::printf("isql-fb not found (firebird3.0-utils)\n");
    return 1;
  }
  QTemporaryDir work;

  std::printf("cold: each round a fresh process attaching the book on the embedded engine (the book's file in the "
              "system's cache for both); medians of %d rounds; the machine may be shared, see the load average\n",
              kRounds);
  const std::vector<int> years = {5, 20, 40};
  std::vector<Figures> all;
  bool allMet = true;
  for (const int y : years) {
    const QString programDir = QDir(dir).filePath(QString("years%1").arg(y));
    if (!QFile::exists(bench::BenchBookPath(programDir))) {
      DemoOptions demo = bench::BenchBookOptions();
      demo.years = y;
      QElapsedTimer t;
      t.start();
      CreateDemoBook(programDir, demo);
      std::printf("demo book of %d years built in %.0f ms\n", y, ms(t));
    }
    const int rows = accountRows(bench::BenchBookPath(programDir));
    std::printf("%d years, %d rows of the family's account; load average %s\n", y, rows,
                qPrintable(loadAverage()));
    const Figures f = measure(programDir, work.path());
    const double ratio = f.isqlWall > 0 ? f.exportWall / f.isqlWall : 0;
    const double cpuRatio = f.isqlCpu > 0 ? f.exportCpu / f.isqlCpu : 0;
    const bool met = f.ok && ratio <= kGoalRatio;
    allMet = allMet && met;
    std::printf(
        "  export %7.1f ms (%.1f ms processor), workbook %lld bytes; reference isql-fb, same select into /dev/null "
        "%7.1f ms (%.1f ms processor)\n"
        "  ratio %.2fx wall, %.2fx processor time; goal export <= %.1fx isql -> %s\n",
        f.exportWall, f.exportCpu, static_cast<long long>(f.fileBytes), f.isqlWall, f.isqlCpu, ratio, cpuRatio,
        kGoalRatio, met ? "met" : "not met");
  }
  std::printf("load average %s\n", qPrintable(loadAverage()));
  std::printf("goal: export <= %.1fx isql at 5, 20 and 40 years -> %s\n", kGoalRatio, allMet ? "met" : "not met");
  return 0;
}
