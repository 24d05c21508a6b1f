// The import window on a statement of 20,000 lines, on the benchmarks' demo
// book made 5 and 40 years long: the read (the chosen file to the filled,
// painted list) and OK, each cold: a fresh process on a fresh copy of the
// book just attached, medians of 5 rounds, the books taking turns. The
// reference comes from fresh processes on the same books: the bare inserts
// of the rows the read writes (entries, cash legs, split lines, prepared
// statements and nothing else), and for OK the bare inserts of the rows it
// keeps, committed, run after the first ones as OK runs after the read.
// Goals: the read <= 1.5x its bare inserts; the read on 40 years within
// +-10% of the read on 5 years; OK <= 1.2x its bare inserts.
//
// bench_import_window --books DIR keeps the books there for the next run;
// --window ROUNDDIR and --bare ROUNDDIR are the children of one round.
#include "BenchBook.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "db/FbDatabase.h"
#include "db/IndexStatistics.h"
#include "import/ImportWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sentor;

namespace {

using bench::CpuClock;
using bench::loadAverage;
using bench::median;
using bench::ms;

constexpr int kLines = 20000;
constexpr int kRounds = 5;
constexpr double kReadGoal = 1.5;
constexpr double kFlatGoal = 0.10;
constexpr double kOkGoal = 1.2;
constexpr int kCashAccount = 4;

bool isCash(int i) { return i % 50 == 7; }

QString statementText(int i) {
  const QByteArray n = QByteArray::number(i);
  const QByteArray date = QByteArray::number(1 + i % 28) + ".0" + QByteArray::number(1 + i % 9) + ".2008";
  if (isCash(i))
    return "221012345678;20;" + date + ";;K4921123412341234 06.01 12:30 ATM TALLINN;100,00;EEK;D;NEW" + n + ";K\r\n";
  return "221012345678;20;" + date + ";Pood " + QByteArray::number(i % 40) + ";Ostud " + n + ";" + n +
         ",50;EEK;D;NEW" + n + ";MK\r\n";
}

QString writeStatement(const QString& dir) {
  QByteArray out = "Konto;Tyyp;Kuupaev;Saaja;Selgitus;Summa;Valuuta;DK;Viide;Liik\r\n";
  for (int i = 0; i < kLines; ++i) out += statementText(i).toLatin1();
  const QString name = dir + "/valjavote.csv";
  QFile f(name);
  f.open(QIODevice::WriteOnly);
  f.write(out);
  return name;
}

// The demo book as if its bank account had been imported into before: the
// account has the statement's number and every entry of it a bank
// reference, the cash account has the card's number, and 30 of the 40
// payees of the statement have been learned (the rest by the chain's key).
// Ends as the program's start leaves a book: statistics computed, and no
// old versions of rows left for the measured reads to clean up.
void makeBook(const QString& dir, int years) {
  DemoOptions demo = bench::BenchBookOptions();
  demo.years = years;
  CreateDemoBook(dir, demo);
  db::ConnectParams p;
  p.path = bench::BenchBookPath(dir);
  db::Connection conn;
  conn.open(p);
  {
    db::Transaction tra(conn);
    db::ExecSql(conn, tra, "update accounts set number='221012345678' where id=1");
    db::ExecSql(conn, tra, QString("update accounts set number='4921123412341234' where id=%1").arg(kCashAccount));
    db::ExecSql(conn, tra, "update movements set bref='OLD' || id where accid=1");
    db::Query learn(conn, tra);
    learn.setRawSql(
        "execute block as declare i integer = 0; declare e1 integer; declare e2 integer; begin "
        "select min(id), max(id) from expensetypes where inout = -1 and id <> master into :e1, :e2; "
        "while (i < 30) do begin "
        "  insert into importcompanies (id, name, expense, used) "
        "    values (gen_id(id, 1), 'Pood ' || :i, iif(mod(:i, 2) = 0, :e1, :e2), 3); "
        "  i = i + 1; "
        "end end");
    learn.execute();
    tra.commit();
  }
  {
    db::Transaction tra(conn);
    for (const char* table : {"movements", "movement_details", "account_totals"})
      db::QueryValue(conn, tra, QString("select count(*) from %1").arg(table));
    db::ExecSql(conn, tra, "execute procedure compact_account_totals 1");
    tra.commit();
  }
  db::RecomputeStatistics(conn);
  conn.close();
}

// A round's own copy of the book, with the statistics stamp the program's
// start would have left (computed just now).
void prepareRound(const QString& book, const QString& roundDir) {
  QDir(roundDir).removeRecursively();
  QDir().mkpath(roundDir + "/DATA");
  QFile::copy(book, bench::BenchBookPath(roundDir));
  QSettings stamp(roundDir + "/DATA/statistika.ini", QSettings::IniFormat);
  stamp.setValue("Statistics/Computed", QDateTime::currentDateTime().toString(Qt::ISODate));
}

AppSettings roundSettings(const QString& roundDir) {
  AppSettings s;
  s.programDir = roundDir;
  s.configDir = roundDir;
  s.iniFile = roundDir + "/sentor.ini";
  s.dbParams.path = bench::BenchBookPath(roundDir);
  return s;
}

// Child: one cold read and OK in the window. Prints
// "window READ READCPU OK OKCPU ENTRIES LINES KEPTENTRIES KEPTLINES STATS".
int windowRound(const QString& roundDir) {
  SetSettings(roundSettings(roundDir));
  const QString file = writeStatement(roundDir);
  const QString stampBefore = QSettings(Settings().statisticsStamp(), QSettings::IniFormat).value("Statistics/Computed").toString();
  TDModule dm;
  if (!dm.start(Settings().dbParams)) return 1;
  ImportWindow form(dm);
  form.resize(1000, 600);
  form.show();
  QCoreApplication::processEvents();

  QElapsedTimer t;
  t.start();
  CpuClock cpu;
  form.readFile(file);
  form.grab();  // the list painted once
  const double read = ms(t), readCpu = cpu.ms();

  // What the read wrote, from the list: an importable row is an entry (a
  // cash withdrawal two), with a split line when it got a category.
  int entries = 0, lines = 0;
  const QAbstractItemModel* m = form.model();
  for (int r = 0; r < m->rowCount(); ++r) {
    if (!(m->flags(m->index(r, colImport)) & Qt::ItemIsEnabled)) continue;
    const QString category = m->data(m->index(r, colCategory), Qt::DisplayRole).toString();
    const bool cash = category == QString::fromUtf8(kTransferText);
    entries += cash ? 2 : 1;
    lines += !cash && !category.isEmpty() ? 1 : 0;
  }

  t.restart();
  cpu = CpuClock();
  form.importLines();
  const double ok = ms(t), okCpu = cpu.ms();
  const QString stampAfter = QSettings(Settings().statisticsStamp(), QSettings::IniFormat).value("Statistics/Computed").toString();

  db::Transaction tra(dm.connection);
  const qint64 keptEntries =
      db::QueryValue(dm.connection, tra, "select count(*) from movements where bref starting with 'NEW'").asInt();
  const qint64 keptLines = db::QueryValue(dm.connection, tra,
                                          "select count(*) from movement_details d join movements m on "
                                          "m.id = d.master_id where m.bref starting with 'NEW'")
                               .asInt();
  tra.commit();
  std::printf("window %.2f %.2f %.2f %.2f %d %d %lld %lld %d\n", read, readCpu, ok, okCpu, entries, lines,
              static_cast<long long>(keptEntries), static_cast<long long>(keptLines), stampAfter != stampBefore);
  return 0;
}

// Child: the reference. The rows the read writes, inserted bare (and taken
// back to a savepoint), then the rows OK keeps inserted bare and committed.
// Prints "bare READ READCPU OK OKCPU ENTRIES LINES".
int bareRound(const QString& roundDir) {
  SetSettings(roundSettings(roundDir));
  db::Connection conn;
  conn.open(Settings().dbParams);
  db::Transaction tra(conn);
  db::TransactionGuard guard(tra);

  auto insertAll = [&](int& entries, int& lines) {
    db::Query cats(conn, tra, "select min(id), max(id) from expensetypes where inout = -1 and id <> master");
    cats.open();
    const int e1 = static_cast<int>(cats.field(0).asInt()), e2 = static_cast<int>(cats.field(1).asInt());
    cats.close();
    db::Query ins(conn, tra,
                  "INSERT INTO MOVEMENTS(ID, ACCID, MDATE, BENNAME, DETAILS, INCOME, TTYPE, PAIR, BREF) "
                  "VALUES (:ID, :ACCID, :MDATE, :BENNAME, :DETAILS, :INCOME, :TTYPE, :PAIR, :BREF)");
    db::Query line(conn, tra,
                   "INSERT INTO MOVEMENT_DETAILS (ID, MASTER_ID, AMOUNT, EXPENSE) "
                   "VALUES (:ID, :MASTER_ID, :AMOUNT, :EXPENSE)");
    int cash = 0;
    for (int i = 0; i < kLines; ++i) cash += isCash(i) ? 1 : 0;
    const int rows = kLines - cash + 2 * cash + (kLines - cash);
    qint64 id = db::GenId(conn, tra, "GEN_TRANSFER", rows) - rows + 1;
    qint64 pair = db::GenId(conn, tra, "ID", cash) - cash + 1;
    entries = lines = 0;
    auto entry = [&](int i, int accid, const QString& ben, const QString& details, Money income, int ttype,
                     qint64 pairId) {
      ins.setParam("ID", id++);
      ins.setParam("ACCID", accid);
      ins.setParam("MDATE", QDate(2008, 1 + i % 9, 1 + i % 28));
      ins.setParam("BENNAME", ben);
      ins.setParam("DETAILS", details);
      ins.setParam("INCOME", income);
      ins.setParam("TTYPE", ttype);
      ins.setParam("PAIR", pairId);
      ins.setParam("BREF", QString("NEW%1").arg(i));
      ins.execute();
      ++entries;
    };
    for (int i = 0; i < kLines; ++i) {
      if (isCash(i)) {
        const qint64 p = pair++;
        entry(i, 1, "Rahakott", "ATM TALLINN", -Money::fromUnits(10000), 0, p);
        entry(i, kCashAccount, "Pank", "ATM TALLINN", Money::fromUnits(10000), 0, p);
        continue;
      }
      const Money amount = Money::fromUnits(i * 100LL + 50);
      const qint64 master = id;
      entry(i, 1, QString("Pood %1").arg(i % 40), QString("Ostud %1").arg(i), -amount, -1, 0);
      line.setParam("ID", id++);
      line.setParam("MASTER_ID", master);
      line.setParam("AMOUNT", amount);
      line.setParam("EXPENSE", (i % 40) % 2 == 0 ? e1 : e2);
      line.execute();
      ++lines;
    }
  };

  int entries = 0, lines = 0;
  tra.start();
  db::ExecSql(conn, tra, "SAVEPOINT BEFORE_OK");
  QElapsedTimer t;
  t.start();
  CpuClock cpu;
  insertAll(entries, lines);
  const double read = ms(t), readCpu = cpu.ms();
  db::ExecSql(conn, tra, "ROLLBACK TO SAVEPOINT BEFORE_OK");

  t.restart();
  cpu = CpuClock();
  insertAll(entries, lines);
  guard.commit();
  const double ok = ms(t), okCpu = cpu.ms();
  std::printf("bare %.2f %.2f %.2f %.2f %d %d\n", read, readCpu, ok, okCpu, entries, lines);
  return 0;
}

QStringList runChild(const QString& self, const QString& mode, const QString& roundDir, const char* tag) {
  QProcess child;
  child.start(self, {mode, roundDir});
  child.waitForFinished(-1);
  const QString out = QString::fromLatin1(child.readAllStandardOutput()).trimmed();
  const QStringList parts = out.split('\n').last().split(' ');
  if (parts.value(0) != tag) {
    std::printf("a %s round failed: %s %s\n", tag, out.toLatin1().constData(), child.readAllStandardError().constData());
    return {};
  }
  return parts;
}

struct Figures {
  double read = 0, readCpu = 0, ok = 0, okCpu = 0;
  double bareRead = 0, bareReadCpu = 0, bareOk = 0, bareOkCpu = 0;
  QString counts, bareCounts;
  int statsRounds = 0;
};

// The figures of every round on one book.
struct Rounds {
  std::vector<double> read, readCpu, ok, okCpu, bRead, bReadCpu, bOk, bOkCpu;
  Figures f;
};

// One round on book: the window's child, then the reference's, each on a
// fresh copy.
void measureRound(const QString& self, const QString& book, const QString& work, Rounds& r) {
  const QString roundDir = QDir(work).filePath("round");
  prepareRound(book, roundDir);
  const QStringList w = runChild(self, "--window", roundDir, "window");
  prepareRound(book, roundDir);
  const QStringList b = runChild(self, "--bare", roundDir, "bare");
  QDir(roundDir).removeRecursively();
  if (w.size() < 10 || b.size() < 7) return;
  Figures& f = r.f;
  r.read.push_back(w[1].toDouble());
  r.readCpu.push_back(w[2].toDouble());
  r.ok.push_back(w[3].toDouble());
  r.okCpu.push_back(w[4].toDouble());
  f.counts = QString("read wrote %1 entries, %2 split lines; OK kept %3 and %4").arg(w[5], w[6], w[7], w[8]);
  f.statsRounds += w[9].toInt();
  r.bRead.push_back(b[1].toDouble());
  r.bReadCpu.push_back(b[2].toDouble());
  r.bOk.push_back(b[3].toDouble());
  r.bOkCpu.push_back(b[4].toDouble());
  f.bareCounts = QString("%1 entries, %2 split lines").arg(b[5], b[6]);
  if (w[5] != b[5] || w[6] != b[6] || w[7] != b[5] || w[8] != b[6])
    std::printf("  the reference wrote other rows than the window: %s vs %s\n", f.counts.toLatin1().constData(),
                f.bareCounts.toLatin1().constData());
}

Figures medians(const Rounds& r) {
  Figures f = r.f;
  f.read = median(r.read);
  f.readCpu = median(r.readCpu);
  f.ok = median(r.ok);
  f.okCpu = median(r.okCpu);
  f.bareRead = median(r.bRead);
  f.bareReadCpu = median(r.bReadCpu);
  f.bareOk = median(r.bOk);
  f.bareOkCpu = median(r.bOkCpu);
  return f;
}

const char* verdict(bool met) { return met ? "met" : "not met"; }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QByteArray mode = argc == 3 ? QByteArray(argv[1]) : QByteArray();
  if (mode == "--window") return windowRound(QString::fromLocal8Bit(argv[2]));
  if (mode == "--bare") return bareRound(QString::fromLocal8Bit(argv[2]));

  QTemporaryDir temporary;
  const QString dir = mode == "--books" ? QString::fromLocal8Bit(argv[2]) : temporary.path();
  const std::vector<int> years = {5, 40};
  std::vector<QString> books;
  std::vector<qint64> entries;
  for (const int y : years) {
    const QString bookDir = QDir(dir).filePath(QString("book%1").arg(y));
    const QString book = bench::BenchBookPath(bookDir);
    if (!QFile::exists(book)) {
      QElapsedTimer t;
      t.start();
      QDir().mkpath(bookDir);
      makeBook(bookDir, y);
      std::printf("demo book of %d years built in %.0f ms\n", y, ms(t));
    }
    db::Connection conn;
    db::ConnectParams p;
    p.path = book;
    conn.open(p);
    db::Transaction tra(conn);
    entries.push_back(db::QueryValue(conn, tra, "select count(*) from movements").asInt());
    tra.commit();
    conn.close();
    books.push_back(book);
  }
  std::printf("load average %s\n", loadAverage().toLatin1().constData());
  // The books take turns round by round, so that a slower spell of the
  // machine falls on both alike.
  std::vector<Rounds> rounds(years.size());
  for (int r = 0; r < kRounds; ++r)
    for (size_t i = 0; i < years.size(); ++i) measureRound(app.applicationFilePath(), books[i], dir, rounds[i]);
  std::vector<Figures> figures;
  for (size_t i = 0; i < years.size(); ++i) {
    const Figures f = medians(rounds[i]);
    figures.push_back(f);
    std::printf("%2d-year book, %lld entries; %s (reference: %s)\n", years[i], static_cast<long long>(entries[i]),
                f.counts.toLatin1().constData(), f.bareCounts.toLatin1().constData());
    std::printf("  read, file to painted list: %7.1f ms (%7.1f ms processor); bare inserts %7.1f ms (%7.1f ms): %.2fx\n",
                f.read, f.readCpu, f.bareRead, f.bareReadCpu, f.bareRead > 0 ? f.read / f.bareRead : 0);
    std::printf("  OK, stored and committed:   %7.1f ms (%7.1f ms processor); bare inserts + commit %7.1f ms (%7.1f ms): %.2fx\n",
                f.ok, f.okCpu, f.bareOk, f.bareOkCpu, f.bareOk > 0 ? f.ok / f.bareOk : 0);
    if (f.statsRounds)
      std::printf("  (in %d of %d rounds OK also recomputed the index statistics: the book grew by over a quarter)\n",
                  f.statsRounds, kRounds);
  }
  std::printf("load average %s (other programs share the machine: wall times stretch, processor times less)\n",
              loadAverage().toLatin1().constData());
  std::printf("cold: a fresh process on a fresh copy of the book, just attached; medians of %d rounds\n", kRounds);
  for (size_t i = 0; i < years.size(); ++i) {
    const Figures& f = figures[i];
    const double r = f.bareRead > 0 ? f.read / f.bareRead : 0;
    std::printf("goal: read <= %.1fx its bare inserts, %d years: %.2fx -> %s\n", kReadGoal, years[i], r,
                verdict(r > 0 && r <= kReadGoal));
  }
  const double flat = figures[0].read > 0 ? figures[1].read / figures[0].read : 0;
  const double flatCpu = figures[0].readCpu > 0 ? figures[1].readCpu / figures[0].readCpu : 0;
  std::printf("goal: read on 40 years within +-%.0f%% of 5 years: %.2fx (%.2fx processor) -> %s\n", kFlatGoal * 100, flat,
              flatCpu, verdict(flat >= 1 - kFlatGoal && flat <= 1 + kFlatGoal));
  for (size_t i = 0; i < years.size(); ++i) {
    const Figures& f = figures[i];
    const double r = f.bareOk > 0 ? f.ok / f.bareOk : 0;
    std::printf("goal: OK <= %.1fx its bare inserts, %d years: %.2fx -> %s\n", kOkGoal, years[i], r,
                verdict(r > 0 && r <= kOkGoal));
  }
  return 0;
}
