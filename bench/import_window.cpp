// The import window on a statement of 20 000 lines over a book of some 20
// years: the time from the chosen file to the filled list, the time of OK,
// and beside them the bare inserts of as many entries. Goal: < 2 s each.
#include "db/FbDatabase.h"
#include "db/Upgrade.h"
#include "import/ImportForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace sentor;

namespace {

constexpr int kBookEntries = 60000;  // some 20 years of a family's entries
constexpr int kLines = 20000;

void makeBook(const db::ConnectParams& p) {
  db::Connection conn;
  db::CreateVersion1Database(conn, p);
  db::Transaction tra(conn);
  db::UpgradeDatabase(conn, tra);
  db::ExecSql(conn, tra, "insert into accounts (id, name, atype, number) values (1, 'Pank', 1, '221012345678')");
  db::ExecSql(conn, tra, "insert into accounts (id, name, atype, number) values (2, 'Rahakott', 4, '4921123412341234')");
  db::ExecSql(conn, tra, "insert into expensetypes (id, master, name, inout) values (10, 10, 'Kodu', -1)");
  db::ExecSql(conn, tra, "insert into expensetypes (id, master, name, inout) values (11, 10, 'Elekter', -1)");
  db::ExecSql(conn, tra, "insert into expensetypes (id, master, name, inout) values (12, 10, 'Toit', -1)");
  tra.commit();
  // Earlier imports: every entry has a bank reference, and 30 of the 40
  // payees of the statement have been learned.
  db::Query fill(conn, tra);
  fill.setRawSql(QString(
      "execute block as declare i integer = 0; begin "
      "while (i < %1) do begin "
      "  insert into movements (id, accid, mdate, benname, details, income, ttype, pair, bref) "
      "    values (:i + 1, 1, cast('01.01.1990' as date) + :i / 8, 'Selver ' || mod(:i, 40), 'Ostud', "
      "            -(mod(:i, 500) + 1.25), -1, 0, 'OLD' || :i); "
      "  insert into movement_details (id, master_id, amount, expense) values (100000 + :i, :i + 1, mod(:i, 500) + 1.25, 12); "
      "  i = i + 1; "
      "end "
      "i = 0; while (i < 30) do begin "
      "  insert into importcompanies (id, name, expense, used) values (gen_id(id, 1), 'Pood ' || :i, 11 + mod(:i, 2), 3); "
      "  i = i + 1; "
      "end end").arg(kBookEntries));
  fill.execute();
  tra.commit();
  db::ExecSql(conn, tra, "set generator GEN_TRANSFER to 300000");
  tra.commit();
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

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Processor time of the process (the embedded engine runs in it), which a
// machine busy with other work stretches less than wall time.
struct CpuClock {
  std::clock_t start = std::clock();
  double ms() const { return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("DATA");
  db::ConnectParams p;
  p.path = dir.path() + "/DATA/sentor.fdb";

  QElapsedTimer t;
  t.start();
  makeBook(p);
  const QString file = statement(dir.path());
  std::printf("book of %d entries and a statement of %d lines built in %.0f ms\n", kBookEntries, kLines, ms(t));

  db::Connection conn;
  conn.open(p);
  {
    TFImportForm form(nullptr, &conn);
    form.resize(1000, 600);
    form.show();
    QCoreApplication::processEvents();
    t.restart();
    CpuClock cpu;
    form.ReadFile(file);
    form.grab();  // the list painted once
    std::printf("file chosen to the filled list: %8.1f ms, %8.1f ms processor time (%d rows)\n", ms(t), cpu.ms(),
                form.Model()->rowCount());
    t.restart();
    cpu = CpuClock();
    form.BOKClick();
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
