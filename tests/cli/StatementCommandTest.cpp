// sentor-cli statement: one file of each bank read against a real database,
// nothing written; refusals and a missing database end with status 1.
#include <gtest/gtest.h>

#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestDb.h"
#include "db/Upgrade.h"

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sentor {
namespace {

using test::CliRun;
// Runs sentor-cli with exactly these arguments; the fixture's statement adds --dir.
CliRun cli(const QStringList& args) { return test::RunCli(args); }

// The fixture gives each bank file an account to match by number. Expense types and learned payees
// (importcompanies) let a row be given an expense, and one movement stands for a row imported
// earlier.
class StatementCommand : public ::testing::Test {
 protected:
  StatementCommand() {
    // The numbers are what the bank files are matched on. Cash withdrawals point at accounts 7, 8
    // and 9 through the card or account number in the row. The LHV number is written with spaces.
    const char* accounts[][3] = {
        {"1", "Hansa arvelduskonto", "221012345678"},
        {"2", "SEB konto", "10220012345678"},
        {"3", "Sampo konto", "33012345678"},
        {"7", "Sularaha", "4921123412341234"},
        {"8", "Rahakott", "5100123456"},
        {"9", "Sularaha Sampo", "493000000012345"},
        {"4", "LHV konto", "EE59 7700 7710 0012 3456"},
    };
    for (const auto& a : accounts)
      db.exec(
          QString("insert into accounts (id, name, atype, number) values (%1, '%2', 1, '%3')").arg(a[0], a[1], a[2]));
    db.exec("insert into expensetypes (id, master, name, inout) values (1, 1, 'Palk', 1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (4, 4, 'Kodu', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (5, 4, 'Elekter', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (6, 4, 'Toit', -1)");
    // The used counts add up to 1 + 2 + 1 + 1 = 5; the Hansapank test checks that this sum is
    // still 5 after reading.
    db.exec("insert into importcompanies (id, name, expense, used) values (1, 'ELION ETTEVÕTTED AS', 5, 1)");
    db.exec("insert into importcompanies (id, name, expense, used) values (2, 'TÖÖANDJA OÜ', 1, 2)");
    db.exec("insert into importcompanies (id, name, expense, used) values (3, 'RIMI HÜPERMARKET', 6, 1)");
    db.exec("insert into importcompanies (id, name, expense, used) values (4, 'VIRU KESKUS TALLINN', 6, 1)");
    // The Hansapank file's first line was imported before.
    db.exec(
        "insert into movements (id, accid, mdate, benname, income, ttype, pair, bref) "
        "values (1, 1, '03.01.2008', 'ELION ETTEVÕTTED AS', -350, -1, 0, '2008010300001')");
    // Hansapank checks afterwards that the generator is still at 1, so reading a statement must
    // not draw a transfer id.
    db.exec("set generator gen_transfer to 1");
    // Disconnects so that sentor-cli can open the book; the destructor reconnects.
    db.disconnect();
  }
  ~StatementCommand() override { db.reconnect(); }

  // A fixture copied into the test's folder, so that nothing lands beside it unseen.
  QString fixture(const char* name) {
    const QString to = QDir(files.path()).filePath(name);
    // QFile::copy does not overwrite an existing file, so each name can be copied only once in a
    // test.
    EXPECT_TRUE(QFile::copy(QString(SENTOR_SOURCE_DIR "/tests/import/data/") + name, to));
    return to;
  }
  // The QFile closes when the function returns, so the text is on disk before the path is used.
  // WriteOnly truncates, so a later write of the same name replaces the earlier text.
  QString write(const char* name, const QByteArray& text) {
    const QString to = QDir(files.path()).filePath(name);
    QFile f(to);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return to;
  }
  // Every line of the result is on stdout, including the closing notes, which is why the tests
  // compare lines.
  CliRun statement(const QString& file) { return cli({"--dir", db.dir(), "statement", file}); }

  test::TestDb db;
  QTemporaryDir files;
};

// Each row line has 11 tab-separated fields: row number, a mark (-1 for the row already imported,
// as its reference is in movements), the sign, the date, the amount, the payee, the details, the
// reference, a flag with the number of the account a cash withdrawal goes to, and the expense of a
// learned payee.
TEST_F(StatementCommand, Hansapank) {
  const QString file = fixture("hansapank.csv");
  const CliRun r = statement(file);
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(
      r.lines,
      (QStringList{
          "2\t-1\t-1\t03.01.2008\t-350.00\tELION ETTEVÕTTED AS\tArve 123456\t2008010300001\t0\t\t",
          "3\t1\t-1\t04.01.2008\t-125.50\tKAUBAMAJA\t05.01.2008 10:15 KAUBAMAJA\\\\TALLINN\t2008010400002\t0\t\t",
          "4\t1\t-1\t05.01.2008\t-15.00\tHansapank\tKuutasu jaanuar\t2008010500003\t0\t\t",
          "5\t1\t-1\t06.01.2008\t-500.00\tATM TALLINN\tK4921123412341234 06.01 12:30 ATM TALLINN\t2008010600004\t1\t"
          "4921123412341234\t",
          "6\t1\t1\t10.01.2008\t15000.00\tTÖÖANDJA OÜ\tPalk jaanuar\t2008011000005\t0\t\tPalk",
          "Mõned read on juba sissekannetesse imporditud. Need read on ilma linnukeseta.",
          "Valuutatehingutega ei arveldata",
      }));
  // Read where it is: nothing is written beside it.
  EXPECT_EQ(QDir(files.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"hansapank.csv"});

  // Nothing was written: no entries, no learning, the generator where it was.
  db.reconnect();
  // The reconnect lets the test look at the tables. One movement and no details means nothing was
  // imported.
  EXPECT_EQ(db.count("movements"), 1);
  EXPECT_EQ(db.count("movement_details"), 0);
  EXPECT_EQ(db.value("select sum(used) from importcompanies").asInt(), 5);
  // gen_id with step 0 reads the generator without moving it.
  EXPECT_EQ(db.value("select gen_id(gen_transfer, 0) from rdb$database").asInt(), 1);
  // Disconnects again, so that the destructor's reconnect finds the book as it expects.
  db.disconnect();
}

TEST_F(StatementCommand, Seb) {
  const CliRun r = statement(fixture("seb.csv"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(
      r.lines,
      (QStringList{
          "1\t1\t-1\t02.01.2008\t-250.00\tELEKTRILEVI OÜ\tElekter detsember\tRE20080102001\t0\t\t",
          "2\t1\t-1\t03.01.2008\t-89.90\tRIMI HÜPERMARKET\tOst kaart...123456 RIMI HÜPERMARKET #TALLINN\t"
          "RE20080103002\t0\t\tToit",
          "3\t1\t-1\t04.01.2008\t-45.00\tSELVER KRISTIINE\tOst kaart ...123456 SELVER KRISTIINE\tRE20080104003\t0\t\t",
          "4\t1\t-1\t05.01.2008\t-300.00\tSEB ATM VIRU\tSularaha kaart...123456 SEB ATM VIRU\tRE20080105004\t1\t"
          "5100123456\t",
          "5\t1\t-1\t07.01.2008\t-100.50\tKool; lasteaed\tÕppemaks \"jaanuar\"\tRE20080107005\t0\t\t",
          "6\t1\t1\t08.01.2008\t12.34\tSEB Eesti Ühispank\tIntress\tRE20080108006\t0\t\t",
          "Valuutatehingutega ei arveldata",
      }));
}

TEST_F(StatementCommand, Sampo) {
  const CliRun r = statement(fixture("sampo.csv"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  // Only lines with 11 fields are rows and get their details cut to 12 characters; note lines have
  // no tabs and pass through unchanged.
  QStringList withoutDetails;  // the card lines' details are long fixed-width texts
  for (const QString& line : r.lines) {
    QStringList f = line.split('\t');
    if (f.size() == 11) f[6] = f[6].left(12);
    withoutDetails << f.join('\t');
  }
  EXPECT_EQ(withoutDetails,
            (QStringList{
                "1\t-1\t1\t01.01.2008\t5000.00\tSampo pank\tAlgsaldo\t\t0\t\t",
                "2\t1\t-1\t03.01.2008\t-640.25\tEESTI ENERGIA AS\tArve 2008-01\tSA080103001\t0\t\t",
                "3\t1\t1\t05.01.2008\t12000.00\tTÖÖANDJA OÜ\tPalk\tSA080105002\t0\t\tPalk",
                "4\t1\t-1\t12.01.2008\t-1000.00\tVIRU KESKUS TALLINN\tATM SULARAHA\tSA080112003\t1\t493000000012345\t",
                "5\t1\t-1\t12.01.2008\t-312.40\tRIMI HÜPERMARKET\tDEEBET KAART\tSA080112004\t0\t\tToit",
                "6\t1\t-1\t15.01.2008\t-25.00\tSampo pank\tKuutasu\tSA080115005\t0\t\t",
                "7\t-1\t1\t31.01.2008\t12000.00\tSampo pank\tKäive\t\t0\t\t",
                "8\t-1\t1\t31.01.2008\t15022.35\tSampo pank\tLõppsaldo\t\t0\t\t",
                "9\t-1\t1\t31.01.2008\t0.00\tSampo pank\tIntress\t\t0\t\t",
            }));
}

TEST_F(StatementCommand, TodaysStatementsOfABookWithIbans) {
  // Imported before: a card payment of the camt.053 file, by its whole reference.
  db.reconnect();
  db.exec(
      "insert into movements (id, accid, mdate, benname, income, ttype, pair, bref) "
      "values (2, 4, '03.03.2024', 'RIMI EESTI FOOD AS', -12.84, -1, 0, '2024030300A1B2C3D4E5F6A7B8C9D0E1F2')");
  // The generator is moved on with the added movement.
  db.exec("set generator gen_transfer to 2");
  db.disconnect();
  const QString foreign = "Valuutatehingutega ei arveldata";
  // The LHV and camt.053 rows keep their dates in yyyy-mm-dd form. The SEB tab file's list ends
  // without the note about foreign currency.
  const struct {
    const char* file;
    QStringList out;
  } cases[] = {
      {"swedbank.csv",
       {"2\t1\t-1\t02.03.2024\t-42.50\tAS \"Näide\"\tArve 2024-02\t2024030200001234\t0\t\t",
        // Another shop of the chain learned as RIMI HÜPERMARKET.
        "3\t1\t-1\t03.03.2024\t-12.84\tRIMI TALLINN\t03.03.2024 10:15 RIMI TALLINN\\\\TALLINN "
        "EE\t2024030300005678\t0\t\tToit",
        "4\t1\t-1\t04.03.2024\t-100.00\tATM TALLINN\tK4921123412341234 04.03 12:30 ATM TALLINN\t2024030400009012\t1\t"
        "4921123412341234\t",
        "5\t1\t-1\t05.03.2024\t-1.95\tHansapank\tKuutasu märts\t2024030500003456\t0\t\t",
        "6\t1\t1\t10.03.2024\t1850.00\tTÖÖANDJA OÜ\tPalk veebruar\t2024031000007890\t0\t\tPalk", foreign}},
      {"seb_tab.csv",
       {"1\t1\t-1\t02.03.2024\t-45.20\tELEKTRILEVI OÜ\tElekter veebruar\tRE2024030200000001\t0\t\t",
        "2\t1\t-1\t03.03.2024\t-23.15\tRIMI HÜPERMARKET\tOst kaart...123456 RIMI HÜPERMARKET #TALLINN\t"
        "RE2024030300000002\t0\t\tToit",
        "3\t1\t-1\t04.03.2024\t-60.00\tSEB ATM VIRU\tSularaha kaart...123456 SEB ATM VIRU\tRE2024030400000003\t1\t"
        "5100123456\t",
        "4\t1\t1\t05.03.2024\t0.12\tSEB Eesti Ühispank\tIntress\tRE2024030500000004\t0\t\t",
        "5\t1\t-1\t06.03.2024\t-100.50\tKool; lasteaed\tÕppemaks \"märts\"\tRE2024030600000005\t0\t\t"}},
      {"lhv.csv",
       {"1\t1\t-1\t2024-03-02\t-45.20\tElektrilevi OÜ\tElekter veebruar\t4F1C2B3A4D5E6F708192A3B4C5D6E7F8\t0\t\t",
        "2\t1\t-1\t2024-03-03\t-12.84\tRimi Eesti Food AS\t(..1234) 2024-03-03 RIMI TALLINN\t"
        "4F1C2B3A4D5E6F708192A3B4C5D6E7F9\t0\t\t",
        // The key of TÖÖANDJA OÜ: letter case does not count.
        "3\t1\t1\t2024-03-05\t1850.00\tTööandja OÜ\tPalk veebruar\t5A1C2B3A4D5E6F708192A3B4C5D6E7F0\t0\t\tPalk",
        "4\t1\t-1\t2024-03-06\t-1.50\tLHV Pank\tKuutasu\t5B1C2B3A4D5E6F708192A3B4C5D6E7F1\t0\t\t", foreign}},
      {"camt053.xml",
       {"29\t-1\t-1\t2024-03-03\t-12.84\tRIMI EESTI FOOD AS\t(..1234) 2024-03-03 10:15 RIMI TALLINN\t"
        "2024030300A1B2C3D4E5F6A7B8C9D0E1F2\t0\t\t",
        "55\t1\t-1\t2024-03-04\t-60.00\tLHV ATM VIRU\tSularaha ATM VIRU\t2024030400B1B2C3D4E5F6A7B8C9D0E1F2\t1\t"
        "4921123412341234\t",
        "80\t1\t1\t2024-03-05\t1850.00\tTÖÖANDJA OÜ\t1234561\t2024030500C1B2C3D4E5F6A7B8C9D0E1F2\t0\t\tPalk",
        "Mõned read on juba sissekannetesse imporditud. Need read on ilma linnukeseta.", foreign}},
  };
  // Each case reads a fresh copy of its file against the same book; reading writes nothing, so the
  // cases do not affect each other.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const CliRun r = statement(fixture(c.file));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines, c.out);
  }
}

// Each case overwrites x.csv. All end with status 1 and print their message on stdout. The header
// has ten semicolon-separated fields, as the rows need. The date case shows that rows read before
// the faulty one are still printed, and that 3.1.2008 is accepted while 03-01-2008 stops the
// reading at row 2.
TEST_F(StatementCommand, RefusedFilesEndWithTheirMessage) {
  // CRLF line ends, as the bank files have them.
  const QByteArray header = "a;b;c;d;e;f;g;h;i;j\r\n";
  const struct {
    const char* name;
    QByteArray text;
    QStringList out;
  } cases[] = {
      {"format", "a;b;c\r\n1;2;3\r\n", {"Importfaili töötlemine ei õnnestu. Kontrollige formaati."}},
      {"bank", header + "12012345;20;x;x;x;x;x;x;x;x\r\n", {"Tundmatu panga fail"}},
      {"account", header + "2210999;20;x;x;x;x;x;x;x;x\r\n", {"Tundmatu konto (2210999) fail"}},
      {"IBAN",
       header + "EE362200221012345678;20;x;x;x;x;x;x;x;x\r\n",
       {"Vigane IBAN (EE362200221012345678): kontrollnumber ei klapi."}},
      {"header only", header, {"Failis ei ole ühtegi tehingut."}},
      {"XML",
       "<?xml version=\"1.0\"?>\n<Document>\n</BkToCstmrStmt>\n",
       {"Importfaili töötlemine ei õnnestu. Kontrollige formaati. XML-i viga real 3."}},
      {"date",
       header + "221012345678;20;3.1.2008;A;x;1,00;EEK;D;R1;MK\r\n221012345678;20;03-01-2008;A;x;1,00;EEK;D;R2;MK\r\n",
       {"1\t1\t-1\t3.1.2008\t-1.00\tA\tx\tR1\t0\t\t",
        "Rida 2: kuupäeva \"03-01-2008\" ei saa lugeda (oodatakse pp.kk.aaaa). Lugemine lõpetati sellel real."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun r = statement(write("x.csv", c.text));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines, c.out);
  }
}

TEST_F(StatementCommand, AMissingDatabaseIsNotCreated) {
  QTemporaryDir empty;
  // The folder has no DATA, so the statement stops with status 1 and an empty stdout, and does not
  // create a book there.
  const CliRun r = cli({"--dir", empty.path(), "statement", fixture("seb.csv")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.startsWith("Andmebaasi ei leitud: ")) << r.err.toStdString();
  EXPECT_TRUE(r.lines.isEmpty());
  EXPECT_FALSE(QFile::exists(empty.path() + "/DATA/sentor.fdb"));
}

// A book even one version behind lacks what the reading needs; the program
// brings it up to date when it opens it.
TEST_F(StatementCommand, ABookOfAnOlderVersionIsRefused) {
  db.reconnect();
  // Sets the book one version below the current one; reconnect and disconnect frame the change as
  // elsewhere in the fixture.
  db.exec(QString("update version set num=%1").arg(db::CurrentVersion() - 1));
  db.disconnect();
  const CliRun r = statement(fixture("seb.csv"));
  EXPECT_EQ(r.status, 1);
  // The message names the book's actual version and sends the user to the window program; stdout
  // stays empty.
  EXPECT_EQ(r.err, QString("Andmebaasi versioon on %1; avage see enne programmiga Sentor, mis uuendab selle.\n")
                       .arg(db::CurrentVersion() - 1));
  EXPECT_TRUE(r.lines.isEmpty());
}

TEST(CliHelp, ListsTheCommandsAndRefusesUnknownOnes) {
  const CliRun help = cli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.lines.join('\n').contains("statement FAIL"));
  // No arguments, statement without its file, the unknown command import and --dir without a value
  // all end with status 2 and point to --help on stderr.
  for (const QStringList& args :
       {QStringList{}, QStringList{"statement"}, QStringList{"import", "x"}, QStringList{"--dir"}}) {
    const CliRun r = cli(args);
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("sentor-cli --help"));
  }
}

}  // namespace
}  // namespace sentor
