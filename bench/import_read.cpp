// Reading and interpreting a statement file of 20 000 lines, for each bank:
// first with look-ups in memory (reader and rules alone), then against an
// embedded database (the look-ups the import window makes). These are parts
// of the import window's read, whose goals bench_import_window checks: the
// read <= 1.5x the bare inserts of what it writes, and as fast on a 40-year
// book as on a 5-year one (+-10%).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "db/FbDatabase.h"
#include "db/Upgrade.h"
#include "import/BankStatement.h"
#include "import/PayeeLearning.h"
#include "import/StatementFile.h"

using namespace sentor;

namespace {

constexpr int kLines = 20000;

// Look-ups held in a map keyed by account number, standing in for the database so that the reader
// and its rules can be timed alone.
class MemoryLookups : public ImportLookups {
 public:
  std::map<QString, AccountRef> accounts;
  std::optional<AccountRef> accountByNumber(const QString& n) override {
    const auto it = accounts.find(n);
    return it == accounts.end() ? std::nullopt : std::optional<AccountRef>(it->second);
  }
  // Drops one leading '%' and returns the first account, in key order, whose number ends with the
  // rest. "%5678" matches both 10220012345678 and 221012345678, and the first key wins, so it
  // returns id 2.
  std::optional<AccountRef> accountLike(const QString& p) override {
    for (const auto& [number, a] : accounts)
      if (number.endsWith(QStringView(p).mid(p.startsWith('%') ? 1 : 0))) return a;
    return std::nullopt;
  }
  // Removes spaces and then needs an exact number.
  std::optional<AccountRef> accountByCompactNumber(const QString& n) override {
    return accountByNumber(QString(n).remove(QLatin1Char(' ')));
  }
  // Any reference ending in "00" counts as already imported; of the references REFn written below,
  // that is n = 100, 200, …, 19900, which is 199 lines.
  bool wasImportedBefore(const QString& r) override { return r.endsWith(QLatin1String("00")); }
};

QByteArray statement(const char* bank) {
  QByteArray out;
  const QByteArray b(bank);
  // Padded to 99 bytes, so the time and place start at a fixed column.
  const QByteArray sampoAtm =
      QByteArray("ATM SULARAHA V\xC3\x84LJAMAKSE CARD TRANSACTION 493000000012345").leftJustified(99) + "12:30 VIRU";
  for (int i = 0; i < kLines; ++i) {
    const QByteArray n = QByteArray::number(i);
    // The day is not zero-padded here, e.g. i = 30 gives "3.04.2008".
    const QByteArray date = QByteArray::number(1 + i % 28) + ".0" + QByteArray::number(1 + i % 9) + ".2008";
    if (b == "hansa") {
      if (i == 0) out += "Konto;Tyyp;Kuupaev;Saaja;Selgitus;Summa;Valuuta;DK;Viide;Liik\r\n";
      // Each entry is "type;direction", cycled by i % 4. left() gives the type for the last column
      // and mid() gives the direction; a "K" type leaves the payee empty, e.g. i = 1.
      const char* kinds[] = {"MK;D", "K;D", "KM;D", "MK;K"};
      const QByteArray kind = kinds[i % 4];
      // Every eighth line (i % 8 == 1) carries card number 4921123412341234, which is account 7
      // below.
      const QByteArray details =
          i % 8 == 1 ? "K4921123412341234 06.01 12:30 ATM TALLINN" : "05.01.2008 10:15 P\xC3\x95LD " + n;
      out += "221012345678;20;" + date + ";" + (kind.startsWith("K;") ? "" : "Saaja " + n) + ";" + details + ";" + n +
             ",50;EEK;" + kind.mid(kind.indexOf(';') + 1) + ";REF" + n + ";" + kind.left(kind.indexOf(';')) + "\r\n";
    } else if (b == "seb") {
      if (i == 0) out += "h;h;h;h;h;h;h;h;h;h;h;h;h;h;h\r\n";
      // Details cycle by i % 3; the third kind is quoted and holds a semicolon inside its field.
      const QByteArray details = i % 3 == 0   ? "Ost kaart...123456 RIMI " + n + " #TALLINN"
                                 : i % 3 == 1 ? "Sularaha kaart...123456 SEB ATM VIRU"
                                              : "\"Arve; nr " + n + "\"";
      out += "10220012345678;" + n + ";" + date + ";;Saaja " + n + ";;;D;" + n + ".10;;REF" + n + ";" + details +
             ";0.25;EEK;\r\n";
    } else {
      if (i == 0) out += "h;h;h;h;h;h;h;h;h;h;h\r\n";
      const QByteArray details = i % 3 == 0   ? sampoAtm
                                 : i % 3 == 1 ? QByteArray("DEEBET KAART").leftJustified(64) + "12.01 RIMI>TALLINN"
                                              : "Arve " + n;
      out += "33012345678;" + date + ";MK;Saaja " + n + ";;" + details + ";" + n + ",00;;EEK;;REF" + n + "\r\n";
    }
  }
  return out;
}

// With five runs this is the third value after sorting.
double medianMs(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir tmp;

  // The same six accounts go into the database below, so both kinds of look-up know the same
  // numbers.
  MemoryLookups memory;
  memory.accounts["221012345678"] = {1, "Hansa", "221012345678"};
  memory.accounts["10220012345678"] = {2, "SEB", "10220012345678"};
  memory.accounts["33012345678"] = {3, "Sampo", "33012345678"};
  memory.accounts["4921123412341234"] = {7, "Sularaha", "4921123412341234"};
  memory.accounts["5100123456"] = {8, "Rahakott", "5100123456"};
  memory.accounts["493000000012345"] = {9, "Sularaha Sampo", "493000000012345"};

  db::ConnectParams params;
  QDir(tmp.path()).mkpath("DATA");
  params.path = tmp.path() + "/DATA/sentor.fdb";
  db::Connection conn;
  db::CreateVersion1Database(conn, params);
  db::Transaction tra(conn);
  db::UpgradeDatabase(conn, tra);
  for (const auto& [number, a] : memory.accounts)
    db::ExecSql(conn, tra,
                QString("insert into accounts (id, name, atype, number) values (%1, '%2', 1, '%3')")
                    .arg(a.id)
                    .arg(a.name, number));
  // 2000 entries of account 1 with references REF0, REF10, …, REF19990.
  for (int i = 0; i < 2000; ++i)
    db::ExecSql(conn, tra,
                QString("insert into movements (id, accid, mdate, income, ttype, pair, bref) values "
                        "(%1, 1, '01.01.2008', -1, -1, 0, 'REF%2')")
                    .arg(i + 1)
                    .arg(i * 10));
  tra.commit();

  std::printf("Statement files of %d lines: read (copy, decode, split) and interpret; median of 5 runs\n", kLines);
  std::printf("%-10s %10s %12s %14s %14s\n", "bank", "bytes", "read ms", "+rules ms", "+database ms");
  for (const char* bank : {"hansa", "seb", "sampo"}) {
    const QString file = QDir(tmp.path()).filePath(QString(bank) + ".csv");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    const QByteArray bytes = statement(bank);
    f.write(bytes);
    f.close();

    std::vector<double> readMs, memoryMs, dbMs;
    size_t lines = 0;
    for (int run = 0; run < 5; ++run) {
      QElapsedTimer t;
      t.start();
      // The "read" column times the file alone. The "+rules" column adds the in-memory
      // interpretation to that read, so the two columns are cumulative.
      const StatementFile sf = ReadStatementFile(file);
      readMs.push_back(t.nsecsElapsed() / 1e6);
      t.restart();
      lines = InterpretStatement(sf.table, memory).lines.size();
      memoryMs.push_back(readMs.back() + t.nsecsElapsed() / 1e6);

      // The database column times a fresh read plus loading the learned payees and look-ups, so it
      // compares with "+rules", not with the difference.
      t.restart();
      const StatementFile again = ReadStatementFile(file);
      PayeeLearning learning;
      learning.load(conn, tra);
      DbImportLookups lookups(conn, tra, DbImportLookups::peekBoundary(conn, tra));
      const StatementImport r = InterpretStatement(again.table, lookups, &learning);
      // Ends this run's transaction without committing anything.
      tra.rollback();
      dbMs.push_back(t.nsecsElapsed() / 1e6);
      // A different count of lines between the two kinds of look-up is printed but does not stop
      // the run.
      if (r.lines.size() != lines)
        std::printf("  (database reading took %zu lines, memory %zu)\n", r.lines.size(), lines);
    }
    // The count of lines taken is the one from the last in-memory run.
    std::printf("%-10s %10lld %12.1f %14.1f %14.1f   (%zu lines taken)\n", bank, static_cast<long long>(bytes.size()),
                medianMs(readMs), medianMs(memoryMs), medianMs(dbMs), lines);
  }
  std::printf("no goal of its own: bench_import_window checks the window's read (<= 1.5x its bare inserts, "
              "flat +-10%% from 5 to 40 years) and OK (<= 1.2x)\n");
  return 0;
}
