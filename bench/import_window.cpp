// The import window on a statement of 20 000 lines over the benchmarks'
// 20-year demo book: the time from the chosen file to the filled list, the time of OK,
// and beside them the bare inserts of as many entries. Goal: < 2 s each.
#include "BenchBook.h"
#include "db/FbDatabase.h"
#include "core/DModule.h"
#include "import/ImportWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

using namespace sentor;

namespace {

constexpr int kLines = 20000;

// The benchmarks' demo book as if its bank account had been imported into
// before: the account has the statement's number and every entry of it a
// bank reference, the cash account has the card's number, and 30 of the 40
// payees of the statement have been learned.
DemoSummary makeBook(const QString& programDir, const db::ConnectParams& p) {
  const DemoSummary book = bench::CreateBenchBook(programDir);
  db::Connection conn;
  conn.open(p);
  db::Transaction tra(conn);
  db::ExecSql(conn, tra, "update accounts set number='221012345678' where id=1");
  db::ExecSql(conn, tra, "update accounts set number='4921123412341234' where id=4");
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
  return book;
}

QString statement(const QString& dir) {
  QByteArray out = "Konto;Tyyp;Kuupaev;Saaja;Selgitus;Summa;Valuuta;DK;Viide;Liik\r\n";
  for (int i = 0; i < kLines; ++i) {
    const QByteArray n = QByteArray::number(i);
    const QByteArray date = QByteArray::number(1 + i % 28) + ".0" + QByteArray::number(1 + i % 9) + ".2008";
    if (i % 50 == 7)
      out += "221012345678;20;" + date + ";;K4921123412341234 06.01 12:30 ATM TALLINN;100,00;EEK;D;NEW" + n + ";K\r\n";
    else
      out += "221012345678;20;" + date + ";Pood " + QByteArray::number(i % 40) + ";Ostud " + n + ";" + n +
             ",50;EEK;D;NEW" + n + ";MK\r\n";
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  db::ConnectParams p;
  p.path = bench::BenchBookPath(dir.path());

  QElapsedTimer t;
  t.start();
  const DemoSummary book = makeBook(dir.path(), p);
  const QString file = statement(dir.path());
  std::printf("demo book of %d entries and a statement of %d lines built in %.0f ms\n", book.entries, kLines, ms(t));

  TDModule dm;
  dm.connection.open(p);
  db::Connection& conn = dm.connection;
  {
    ImportWindow form(dm);
    form.resize(1000, 600);
    form.show();
    QCoreApplication::processEvents();
    t.restart();
    CpuClock cpu;
    form.readFile(file);
    form.grab();  // the list painted once
    std::printf("file chosen to the filled list: %8.1f ms, %8.1f ms processor time (%d rows)\n", ms(t), cpu.ms(),
                form.model()->rowCount());
    t.restart();
    cpu = CpuClock();
    form.importLines();
    std::printf("OK (deletes, learning, commit): %8.1f ms, %8.1f ms processor time\n", ms(t), cpu.ms());
  }

  // The same number of entries inserted with nothing else around them.
  {
    db::Transaction tra(conn);
    db::Query ins(conn, tra,
                  "INSERT INTO MOVEMENTS( ID, ACCID, MDATE, BENNAME, DETAILS, INCOME, TTYPE, PAIR,BREF) "
                  "VALUES ( :ID, :ACCID, :MDATE, :BENNAME, :DETAILS, :INCOME, :TTYPE, :PAIR,:BREF)");
    const qint64 first = db::GenId(conn, tra, "GEN_TRANSFER", kLines) - kLines + 1;
    t.restart();
    const CpuClock cpu;
    for (int i = 0; i < kLines; ++i) {
      ins.setParam("ID", first + i);
      ins.setParam("ACCID", 1);
      ins.setParam("MDATE", QDate(2008, 1, 1 + i % 28));
      ins.setParam("BENNAME", QString("Pood %1").arg(i % 40));
      ins.setParam("DETAILS", QString("Ostud %1").arg(i));
      ins.setParam("INCOME", -1.5);
      ins.setParam("TTYPE", -1);
      ins.setParam("PAIR", 0);
      ins.setParam("BREF", QString("BARE%1").arg(i));
      ins.execute();
    }
    tra.commit();
    std::printf("bare inserts of %d entries:    %8.1f ms, %8.1f ms processor time\n", kLines, ms(t), cpu.ms());
  }
  return 0;
}
