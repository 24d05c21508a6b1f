// The import window on a statement of 20 000 card lines of today's form
// (shop, street, town and postcode in the payee) from 40 chains of 25 shops,
// over a book that has learned 5 shops of each chain: the time from the
// chosen file to the filled list, with clean payees and proposals by key,
// and with them off. Goal: < 2 s.
#include "BenchBook.h"
#include "common/PayeeNames.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "db/FbDatabase.h"
#include "db/Upgrade.h"
#include "import/BankStatement.h"
#include "import/ImportWindow.h"
#include "import/PayeeLearning.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace sentor;

namespace {

constexpr int kLines = 20000;
constexpr int kChains = 40;
const char* const kTowns[] = {"TALLINN", "TARTU", "PARNU", "NARVA", "VILJANDI"};

// Builds the chain's name from two letters, 'A' + c % 26 and then 'A' + c / 26, so c = 0 gives
// "KETTAA" and c = 27 gives "KETTBB"; with 40 chains c / 26 is 0 or 1, so all 40 names differ.
QString chain(int c) { return QString("KETT%1%2").arg(QChar('A' + c % 26)).arg(QChar('A' + c / 26)); }

// Creates a version-1 book and upgrades it in the same transaction, then adds one account whose
// number is the one every statement line carries, twenty categories 10 to 29 under master 10, and
// the learned payees, all committed together.
void makeBook(const db::ConnectParams& p) {
  db::Connection conn;
  db::CreateVersion1Database(conn, p);
  db::Transaction tra(conn);
  db::UpgradeDatabase(conn, tra);
  db::ExecSql(conn, tra,
              "insert into accounts (id, name, atype, number) values (1, 'Swedbank', 1, 'EE352200221012345678')");
  for (int e = 10; e < 30; ++e)
    db::ExecSql(conn, tra,
                QString("insert into expensetypes (id, master, name, inout) values (%1, 10, 'Kulu %1', -1)").arg(e));
  // Records shops 10 to 14 of each chain, each with its own town (shop s + 10 with kTowns[s]), so
  // 40 × 5 = 200 names are learned; the category is 10 + c % 20, so chains c and c + 20 share one,
  // e.g. chain 23 gets category 13.
  for (int c = 0; c < kChains; ++c)
    for (int s = 0; s < 5; ++s)
      PayeeLearning::record(conn, tra, QString("%1 %2 %3").arg(chain(c)).arg(s + 10).arg(kTowns[s]), 10 + c % 20);
  tra.commit();
}

// Writes a statement of kLines card lines under a header of twelve quoted columns, each line
// ending in CRLF, and returns the file's name.
QString statement(const QString& dir) {
  QByteArray out =
      "\"Kliendi konto\";\"Reatüüp\";\"Kuupäev\";\"Saaja/Maksja\";\"Selgitus\";\"Summa\";\"Valuuta\";"
      "\"Deebet/Kreedit\";\"Arhiveerimistunnus\";\"Tehingu tüüp\";\"Viitenumber\";\"Dokumendi number\"\r\n";
  for (int i = 0; i < kLines; ++i) {
    const QByteArray n = QByteArray::number(i);
    // Day 1 to 28, padded to two digits, and month 1 to 9 written after ".0"; e.g. i = 30 gives
    // "03.04.2024".
    const QByteArray date =
        QByteArray::number(1 + i % 28).rightJustified(2, '0') + ".0" + QByteArray::number(1 + i % 9) + ".2024";
    const char* town = kTowns[i % 5];
    // Every tenth line (i % 10 == 3) is a person and gets the other transaction type. Any other
    // line names chain i % 40, shop i % 25 + 10 and town i % 5. Because i % 5 equals (i % 25) % 5,
    // a shop always comes with the town it was learned with: i = 27 gives "KETTBB 12 PARNU", a
    // learned name. Only shops 10 to 14 are learned, so shops 15 to 34 are not.
    const QByteArray payee = i % 10 == 3 ? QByteArray("Mari Maasikas")
                                         : chain(i % kChains).toUtf8() + " " + QByteArray::number(i % 25 + 10) + " " +
                                               town + "\\TEE " + n + "           \\" + town + "      \\1" +
                                               QByteArray::number(i % 10000).rightJustified(4, '0') + "     ESTEST";
    // The amount is "i,50" and the archive mark "NEW" + i, so every line has its own.
    out += "\"EE352200221012345678\";\"20\";\"" + date + "\";\"" + payee + "\";\"'(..1234) " + date + "\";\"" + n +
           ",50\";\"EUR\";\"D\";\"NEW" + n + "\";\"" + (i % 10 == 3 ? "MK" : "K") + "\";\"\";\"\"\r\n";
  }
  const QString name = dir + "/valjavote.csv";
  QFile f(name);
  f.open(QIODevice::WriteOnly);
  f.write(out);
  return name;
}

using bench::CpuClock;
using bench::ms;

}  // namespace

int main(int argc, char** argv) {
  // Uses the offscreen platform unless one is set, so the window runs without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("DATA");
  db::ConnectParams p;
  p.path = dir.path() + "/DATA/sentor.fdb";
  makeBook(p);
  const QString file = statement(dir.path());

  std::printf("Statement of %d card lines of %d chains, 200 shops learned\n", kLines, kChains);
  // The reading and its rules alone: what cleaning and keys add.
  {
    // This pass uses no window. Its one transaction is rolled back once all four passes are done.
    db::Connection conn;
    conn.open(p);
    db::Transaction tra(conn);
    // Each twice: the first reading warms the caches.
    for (const bool clean : {false, true, false, true}) {
      // Each pass reads the file again and rebuilds the learned payees and the look-ups, so their
      // loading is inside the measured processor time.
      const CpuClock cpu;
      const StatementFile sf = ReadStatementFile(file);
      PayeeLearning learning;
      learning.load(conn, tra);
      DbImportLookups lookups(conn, tra, DbImportLookups::peekBoundary(conn, tra));
      // The second field of ImportOptions is the cleaning flag this loop switches.
      const StatementImport r = InterpretStatement(sf, lookups, &learning, ImportOptions{QString(), clean});
      int proposed = 0;
      // A line counts as proposed when it has a nonzero ProposalId.
      for (const ImportLine& l : r.lines) proposed += l.ProposalId ? 1 : 0;
      std::printf("CleanPayees=%d: read and interpreted in %8.1f ms processor time, %d proposals\n", clean ? 1 : 0,
                  cpu.ms(), proposed);
    }
    tra.rollback();
  }
  for (const bool clean : {true, false}) {
    // The setting is stored globally before the data module and window are made, so the window is
    // built with it.
    AppSettings settings = Settings();
    settings.importCleanPayees = clean;
    SetSettings(settings);
    TDModule dm;
    dm.connection.open(p);
    ImportWindow form(dm);
    form.resize(1000, 600);
    form.show();
    // Lets the empty window show before the clock starts, so showing it is not timed.
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    const CpuClock cpu;
    form.readFile(file);
    form.grab();  // the list painted once
    const double elapsed = ms(t), processor = cpu.ms();
    const ImportListModel& list = *form.model();
    int proposed = 0;
    // Here a proposal is a non-empty category cell in the window's list.
    for (int i = 0; i < list.rowCount(); ++i)
      if (!list.index(i, colCategory).data().toString().isEmpty()) ++proposed;
    std::printf(
        "CleanPayees=%d: file chosen to the filled list %8.1f ms, %8.1f ms processor time, %d of %d lines "
        "with a proposal\n",
        clean ? 1 : 0, elapsed, processor, proposed, list.rowCount());
  }
  // The goal is only printed; the figures above are not checked against it.
  std::printf("goal: under 2000 ms\n");
  return 0;
}
