// sentor-cli export: the workbook of one account, found by name or number,
// with an optional period; what it refuses and the exit status.
#include <gtest/gtest.h>

#include "CliRun.h"

#include <QDir>
#include <QTemporaryDir>

#include "TestDb.h"
#include "XlsxRead.h"

namespace sentor {
namespace {

// The constructor writes the rows through the test's own connection and then disconnects, so that
// sentor-cli can open the book; the destructor reconnects. The cases depend on this data: account
// 1 has a number to look it up by, accounts 3 and 4 share a name, and account -5 must not be
// found.
class ExportCommand : public ::testing::Test {
 protected:
  ExportCommand() {
    db.exec("insert into accounts (id, name, atype, number, balance) values (1, 'Pank', 1, 'EE123', 0)");
    db.exec("insert into accounts (id, name, atype, number, balance) values (2, 'Rahakott', 1, '', 0)");
    db.exec("insert into accounts (id, name, atype, number, balance) values (3, 'Topelt', 1, '', 0)");
    db.exec("insert into accounts (id, name, atype, number, balance) values (4, 'Topelt', 1, '', 0)");
    // The account with id -5 is answered like a missing name ("Kontot ei leitud") in the Refusals
    // test.
    db.exec("insert into accounts (id, name, atype, number, balance) values (-5, 'Suletud', 1, '', 0)");
    // Each row gives id, account, date, payee and income. Example: the first row becomes values
    // (1, 1, '28.02.2008', 'Selver', -10, -1, 0).
    const char* rows[] = {"1, 1, '28.02.2008', 'Selver', -10", "2, 1, '01.03.2008', 'Rimi', -20.5",
                          "3, 1, '31.03.2008', 'Tööandja', 1500", "4, 2, '15.03.2008', 'Kiosk', -3"};
    for (const char* r : rows)
      db.exec(
          QString("insert into movements (id, accid, mdate, benname, income, ttype, pair) values (%1, -1, 0)").arg(r));
    // If the connection stayed open, sentor-cli would be refused the book as one that another
    // program holds.
    db.disconnect();
  }
  ~ExportCommand() override { db.reconnect(); }

  // Puts --dir with the test book in front of every command.
  test::CliRun cli(const QStringList& args) { return test::RunCli(QStringList{"--dir", db.dir()} + args); }
  // Returns column 1 of every row after the header row 0, which in these workbooks holds the payee
  // names.
  QStringList names(const QString& file) {
    QStringList out;
    const test::XlsxSheet s = test::ReadXlsx(file);
    for (size_t r = 1; r < s.rows.size(); ++r) out << s.at(r, 1).value;
    return out;
  }
  QString file(const QString& name) const { return QDir(files.path()).filePath(name); }

  test::TestDb db;
  QTemporaryDir files;
};

TEST_F(ExportCommand, AccountAndPeriod) {
  struct Case {
    QStringList args;
    QStringList rows;
  };
  // Both dates are included. --from 2008-03-01 keeps Rimi (01.03) and Tööandja (31.03), --to
  // 29.02.2008 keeps only Selver (28.02), and --to 2008-03-30 drops 31.03. Both date forms are
  // accepted, also mixed in one command.
  const std::vector<Case> cases = {
      {{"Pank"}, {"Selver", "Rimi", "Tööandja"}},
      {{"EE123"}, {"Selver", "Rimi", "Tööandja"}},  // by the account number
      {{"Pank", "--from", "2008-03-01"}, {"Rimi", "Tööandja"}},
      {{"Pank", "--to", "29.02.2008"}, {"Selver"}},
      {{"Pank", "--from", "01.03.2008", "--to", "2008-03-30"}, {"Rimi"}},
      {{"Rahakott"}, {"Kiosk"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new file name for each case, so that no case reads the workbook of an earlier one.
    const QString out = file(QString("k%1.xlsx").arg(++n));
    // The order is account, output file, then options; the options come from the rest of the case.
    QStringList args{"export", c.args.front(), out};
    args << c.args.mid(1);
    const test::CliRun r = cli(args);
    EXPECT_EQ(r.status, 0) << args.join(' ').toStdString() << r.err.toStdString();
    // The row count in the success message equals the number of rows expected in the sheet.
    EXPECT_EQ(r.out, QString("Eksport lõppes edukalt. Ridu: %1\n").arg(c.rows.size()));
    EXPECT_EQ(names(out), c.rows) << args.join(' ').toStdString();
    // The sheet is named after the account, also when chosen by its number.
    EXPECT_EQ(test::ReadXlsx(out).name, c.args.front() == "Rahakott" ? "Rahakott" : "Pank");
  }
  // The extension is added when missing.
  EXPECT_EQ(cli({"export", "Pank", file("ilma")}).status, 0);
  // "ilma" has no extension, so the workbook is written as ilma.xlsx and all three of Pank's rows
  // are in it.
  EXPECT_EQ(names(file("ilma.xlsx")).size(), 3);
}

TEST_F(ExportCommand, Refusals) {
  struct Case {
    QStringList args;
    int status;
    QString err;
  };
  // Status 2 is for arguments that fail before the book is needed: a bad or missing date, an extra
  // word, a blank name, a folder as output. Status 1 is for what needs the book: an unknown,
  // negative-id or duplicate account, or a reversed period. Year -2026 and year 1000 are rejected
  // as dates.
  const std::vector<Case> cases = {
      {{"export", "Puudub", file("x.xlsx")}, 1, "Kontot ei leitud: Puudub\n"},
      {{"export", "Suletud", file("x.xlsx")}, 1, "Kontot ei leitud: Suletud\n"},
      {{"export", "Topelt", file("x.xlsx")}, 1, "Selle nimega kontosid on mitu: Topelt\n"},
      {{"export", "Pank", file("x.xlsx"), "--from", "31.02.2008"},
       2,
       "Vigane kuupäev võtmele --from (aaaa-kk-pp või pp.kk.aaaa)\n"},
      {{"export", "Pank", file("x.xlsx"), "--to"}, 2, "Vigane kuupäev võtmele --to (aaaa-kk-pp või pp.kk.aaaa)\n"},
      {{"export", "Pank", file("x.xlsx"), "--from", "2008-03-02", "--to", "2008-03-01"}, 1, "Periood on vigane.\n"},
      {{"export", "Pank", file("x.xlsx"), "lisa"}, 2, "Tundmatu käsk. Vaadake: sentor-cli --help\n"},
      {{"export", "", file("x.xlsx")}, 2, "Konto nimi või number on tühi.\n"},
      {{"export", " ", file("x.xlsx")}, 2, "Konto nimi või number on tühi.\n"},
      {{"export", "Pank", file("kaust")}, 2, "\"" + file("kaust") + "\" on kaust; andke tööraamatu faili nimi.\n"},
      {{"export", "Pank", file("x.xlsx"), "--from", "-2026-01-01"},
       2,
       "Vigane kuupäev võtmele --from (aaaa-kk-pp või pp.kk.aaaa)\n"},
      {{"export", "Pank", file("x.xlsx"), "--to", "01.01.1000"},
       2,
       "Vigane kuupäev võtmele --to (aaaa-kk-pp või pp.kk.aaaa)\n"},
  };
  // The folder must exist before the cases run so that "kaust" is seen as a folder. The check on
  // kaust.xlsx then shows that no extension was added and nothing was written.
  QDir().mkpath(file("kaust"));
  for (const Case& c : cases) {
    const test::CliRun r = cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
    EXPECT_EQ(r.err, c.err) << c.args.join(' ').toStdString();
    // No refused run may leave a workbook behind.
    EXPECT_FALSE(QFile::exists(file("x.xlsx")));
    EXPECT_FALSE(QFile::exists(file("kaust.xlsx")));
  }
  // The library's own English report of the file it could not make stays out.
  const test::CliRun r = cli({"export", "Pank", file("puudub/x.xlsx")});
  EXPECT_EQ(r.status, 1);
  // The message names both the file and the folder that is missing; the library's text stays out
  // of it.
  EXPECT_EQ(r.err, QString::fromUtf8("Viga eksportimisel. Faili \"%1\" ei saa kirjutada: kausta \"%2\" ei ole.\n")
                       .arg(file("puudub/x.xlsx"), file("puudub")));
}

}  // namespace
}  // namespace sentor
