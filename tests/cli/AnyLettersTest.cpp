// A statement with Latvian, Polish and Cyrillic names imports whole, and the
// names come out exactly everywhere they are written: the entries, the
// learned payees, the payee list of sentor-cli report and the workbook export.
#include <gtest/gtest.h>

#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestDb.h"
#include "XlsxRead.h"
#include "import/ImportSession.h"

// Prints QString values in gtest failure output as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sentor {
namespace {

// Account 1's number matches the first column of the statement, and categories 5, 6 and 8 are the
// split targets used below.
TEST(AnyLetters, AStatementImportsWholeAndEveryNameComesOutExactly) {
  test::TestDb db;
  db.exec("insert into accounts (id, name, atype, number) values (1, 'Hansa', 1, '221012345678')");
  db.exec("insert into expensetypes (id, master, name, inout) values (4, 4, 'Kodu', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (5, 4, 'Kommunaal', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (6, 4, 'Toit', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (8, 8, 'Kingid', 1)");
  QTemporaryDir files;
  const QString statement = QDir(files.path()).filePath("valjavote.csv");
  {
    QFile f(statement);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two rows are marked D and one is marked K. The reports below list the D payees and the K
    // payer separately.
    f.write(QString::fromUtf8(
                "Kliendi konto;Dokumendi tüüp;Kuupäev;Saaja/Maksja;Selgitus;Summa;Valuuta;DK;Viide;Liik\n"
                "221012345678;20;03.01.2009;SIA Rīgas ūdens;Rēķins 7;12,40;EEK;D;R1;MK\n"
                "221012345678;20;04.01.2009;Żabka Polska;Łódź;3,50;EEK;D;R2;MK\n"
                "221012345678;20;05.01.2009;ООО Ромашка;подарок;50,00;EEK;K;R3;MK\n")
                .toUtf8());
  }
  {
    ImportSession s(db.conn());
    ASSERT_EQ(s.readFile(statement).outcome, ImportSession::ReadOutcome::Read);
    ASSERT_EQ(s.rowCount(), 3);
    // Each row is split in full into one category. The import learns the payee for that category,
    // as the check on importcompanies shows.
    s.applySplit(0, Cents(1240), {{5, Cents(1240)}});
    s.applySplit(1, Cents(350), {{6, Cents(350)}});
    s.applySplit(2, Cents(5000), {{8, Cents(5000)}});
    s.confirm();
    ASSERT_TRUE(s.confirmed());
  }
  const QStringList names{"SIA Rīgas ūdens", "Żabka Polska", "ООО Ромашка"};
  QStringList entries;
  // Ordering by date keeps the comparison fixed to the order of the statement rows.
  for (const auto& r : db::Query(db.conn(), db.tra(), "select benname, details from movements order by mdate").fetchAll())
    entries << r[0].asString() + " / " + r[1].asString();
  EXPECT_EQ(entries, (QStringList{"SIA Rīgas ūdens / Rēķins 7", "Żabka Polska / Łódź", "ООО Ромашка / подарок"}));
  QStringList learned;
  for (const auto& r : db::Query(db.conn(), db.tra(), "select name, expense from importcompanies order by expense").fetchAll())
    learned << r[0].asString() + " " + r[1].asString();
  EXPECT_EQ(learned, (QStringList{"SIA Rīgas ūdens 5", "Żabka Polska 6", "ООО Ромашка 8"}));
  // The connection is committed and dropped before sentor-cli runs on the same database directory.
  // It is reconnected at the end.
  db.tra().commit();
  db.disconnect();

  const test::CliRun payees = test::RunCli({"--dir", db.dir(), "report", "payees", "2009-01-01", "2009-01-31"});
  EXPECT_EQ(payees.status, 0) << payees.err.toStdString();
  // Amounts are printed with a dot and two decimals, each after a tab.
  EXPECT_EQ(payees.lines, (QStringList{"SIA Rīgas ūdens\t12.40", "Żabka Polska\t3.50"}));
  const test::CliRun payers = test::RunCli({"--dir", db.dir(), "report", "payers", "2009-01-01", "2009-01-31"});
  EXPECT_EQ(payers.lines, QStringList{"ООО Ромашка\t50.00"});

  const QString workbook = QDir(files.path()).filePath("hansa.xlsx");
  const test::CliRun exported = test::RunCli({"--dir", db.dir(), "export", "Hansa", workbook});
  EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
  const test::XlsxSheet sheet = test::ReadXlsx(workbook);
  QStringList shown;
  // Row 0 is skipped. Column 1 of every later row is expected to hold the names, in statement
  // order.
  for (size_t r = 1; r < sheet.rows.size(); ++r) shown << sheet.at(r, 1).value;
  EXPECT_EQ(shown, names);
  db.reconnect();
}

}  // namespace
}  // namespace sentor
