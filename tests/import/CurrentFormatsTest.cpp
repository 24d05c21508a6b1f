// Today's statements: IBAN accounts, euro lines, the current exports of
// Swedbank, SEB and LHV, and ISO 20022 camt.053.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FakeLookups.h"
#include "import/BankStatement.h"
#include "import/Iban.h"
#include "import/PayeeLearning.h"
#include "import/StatementFile.h"
#include "support/ScriptedUi.h"

namespace sentor {
namespace {

using Msgs = std::vector<ImportMessage>;
using test::Describe;
// Short names for the two message kinds, so each expected message list reads as pairs of kind and
// text.
const MsgKind E = MsgKind::Error;
const MsgKind I = MsgKind::Information;

// The expected texts that recur. kForeign is the information given when lines in a currency other
// than the home one are left out; kNoLines is the refusal for a file without transactions; kFormat
// is the refusal for an unreadable file, and XML errors add their line after it.
const QString kForeign = "Valuutatehingutega ei arveldata";
const QString kNoLines = "Failis ei ole ühtegi tehingut.";
const QString kFormat = "Importfaili töötlemine ei õnnestu. Kontrollige formaati.";
// A valid Estonian IBAN with bank code 77. It is stored in the lookups with blanks (account 4), so
// a match shows that the stored number is compacted before it is compared.
const QString kLhvIban = "EE597700771000123456";

// Points at the source tree's data directory. Tests copy files from there before reading them, so
// the originals are never opened in place.
QString dataFile(const char* name) { return QString(SENTOR_SOURCE_DIR "/tests/import/data/") + name; }

// A camt.053 document of one statement with the entries given.
QByteArray camt(const QString& entries, const QString& account = "<IBAN>EE597700771000123456</IBAN>",
                const QString& ns = "urn:iso:std:iso:20022:tech:xsd:camt.053.001.02") {
  // Fills namespace, account and entries in one arg() pass, so a '%' in the entries is not
  // substituted again. Passing an empty account gives an Acct element with no identification, and
  // passing empty entries gives a statement with no Ntry at all.
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"%1\"><BkToCstmrStmt>"
             "<GrpHdr><MsgId>1</MsgId></GrpHdr><Stmt><Id>1</Id><Acct><Id>%2</Id></Acct>%3</Stmt>"
             "</BkToCstmrStmt></Document>\n")
      .arg(ns, account, entries)
      .toUtf8();
}
// One entry; extra goes inside it after the booking date.
QString entry(const QString& amount, const QString& mark, const QString& extra = QString(),
              const QString& currency = "EUR", const QString& date = "<Dt>2024-03-09</Dt>") {
  // The date argument is the whole content of BookgDt, so a caller can pass a Dt or a DtTm
  // element, or a malformed date to test the row check.
  return QString("<Ntry><Amt Ccy=\"%1\">%2</Amt><CdtDbtInd>%3</CdtDbtInd><Sts>BOOK</Sts><BookgDt>%4</BookgDt>%5</Ntry>")
      .arg(currency, amount, mark, date, extra);
}

// Each test gets a fresh fixture: fake lookups holding six accounts, a temporary directory for
// file copies, and a scripted UI that returns messages instead of showing them.
class CurrentFormatsTest : public ::testing::Test {
 protected:
  CurrentFormatsTest() {
    look.addAccount(1, "Swedbank", "221012345678");
    look.addAccount(2, "SEB konto", "10220012345678");
    look.addAccount(3, "Sampo konto", "33012345678");
    // Stored with blanks on purpose. LhvStatement and Camt053Statement both expect this account to
    // be found from the compact IBAN in the file.
    look.addAccount(4, "LHV konto", "EE59 7700 7710 0012 3456");
    look.addAccount(7, "Sularaha", "4921123412341234");
    look.addAccount(8, "Rahakott", "5100123456");
  }
  // Removes any earlier copy first, because QFile::copy fails when the target already exists and
  // the EXPECT would then report a failure.
  StatementFile readFile(const char* name) {
    const QString copy = QDir(tmp_.path()).filePath(name);
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(dataFile(name), copy));
    return ReadStatementFile(copy);
  }
  // Reading and interpretation are separate steps. A file that fails to read is flagged here, but
  // it is still passed on, so a test also sees how interpretation reacts.
  StatementImport runFile(const char* name, const ImportOptions& options = {}) {
    const StatementFile file = readFile(name);
    EXPECT_TRUE(file.ok) << name;
    return InterpretStatement(file, look, nullptr, options);
  }
  // Parses the text into a table and finds its separator, as a delimited file would. No file on
  // disk is involved.
  StatementImport runText(const QString& text, const ImportOptions& options = {}) {
    StatementTable table;
    QChar separator;
    ParseStatementText(text, table, separator);
    return InterpretStatement(table, look, nullptr, options);
  }
  // A document that ReadCamt053 rejects never reaches interpretation. Its error goes to the
  // caller's list as an error message, and a default-built import is returned, which
  // Camt053FilesThatAreRefused expects to count as refused with no lines.
  StatementImport runCamt(const QByteArray& xml, std::vector<ImportMessage>* readMessages = nullptr) {
    StatementFile file;
    file.format = StatementFormat::Camt053;
    QString error;
    if (!ReadCamt053(xml, file.camt, error)) {
      if (readMessages) readMessages->push_back({E, error});
      return StatementImport();
    }
    return InterpretStatement(file, look);
  }

  test::FakeLookups look;
  QTemporaryDir tmp_;
  ScopedScriptedUi scripted_;  // nothing is shown: the messages come back to the caller
};

// In the valid Estonian cases, the domestic number is the digits after the two-digit bank code
// with the leading zeros dropped. For example, EE29 33 00033012345678 gives bank code 33 and
// domestic number 33012345678. A foreign IBAN checks out but has neither a bank code nor a
// domestic number.
TEST(Iban, FormCheckDigitsBankCodeAndDomesticNumber) {
  const struct {
    QString text;
    QString compact;  // empty: not of an IBAN's form
    bool checkOk;
    QString bankCode, domestic;
  } cases[] = {
      {"EE382200221020145685", "EE382200221020145685", true, "22", "221020145685"},
      {"EE38 2200 2210 2014 5685", "EE382200221020145685", true, "22", "221020145685"},
      {"EE661010220012345678", "EE661010220012345678", true, "10", "10220012345678"},
      {"EE293300033012345678", "EE293300033012345678", true, "33", "33012345678"},
      {"EE597700771000123456", "EE597700771000123456", true, "77", "771000123456"},
      {"EE392200221020145685", "EE392200221020145685", false, "22", "221020145685"},
      {"EE382200221020145658", "EE382200221020145658", false, "22", "221020145658"},
      {"LT717300010123456789", "LT717300010123456789", true, "", ""},
      {"EE38220022102014568", "EE38220022102014568", false, "", ""},  // a digit short
      {"ee382200221020145685", "", false, "", ""},
      {"221020145685", "", false, "", ""},
      {"EESTI", "", false, "", ""},
      {"", "", false, "", ""},
  };
  // Each helper is fed CompactIban's result. Where that is empty (lowercase, no country letters,
  // empty text), all the later checks must also give false or empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(CompactIban(c.text), c.compact);
    EXPECT_EQ(IbanCheckDigitsOk(CompactIban(c.text)), c.checkOk);
    EXPECT_EQ(EstonianBankCode(CompactIban(c.text)), c.bankCode);
    EXPECT_EQ(EstonianDomesticNumber(CompactIban(c.text)), c.domestic);
  }
}

// What the accounts editor says of a number typed as an IBAN.
TEST(Iban, ProblemOfATypedNumberIsSaid) {
  // The message gives the check digits the number needs first and the typed ones second. For
  // example, EE287700771001234576, whose last two digits are swapped, should carry 76, not 28.
  // Numbers that are not of IBAN form, such as domestic or card numbers, draw no message.
  const struct {
    QString text;
    QString problem;  // empty: fine
  } cases[] = {
      {"EE287700771001234567", ""},
      {"EE28 7700 7710 0123 4567", ""},
      {"LT717300010123456789", ""},
      {"221020145685", ""},         // a domestic number
      {"4797 1234 5678 9012", ""},  // a card
      {"", ""},
      {"EE717700771001234567",
       "IBANi EE717700771001234567 kontrollnumbrid ei klapi: need peaksid olema 28, mitte 71. "
       "Kui kontrollnumbrid on õiged, on viga kontonumbris."},
      {"EE287700771001234576",
       "IBANi EE287700771001234576 kontrollnumbrid ei klapi: need peaksid olema 76, mitte 28. "
       "Kui kontrollnumbrid on õiged, on viga kontonumbris."},
      {"LT727300010123456789",
       "IBANi LT727300010123456789 kontrollnumbrid ei klapi: need peaksid olema 71, mitte 72. "
       "Kui kontrollnumbrid on õiged, on viga kontonumbris."},
      {"EE28770077100123456", "Eesti IBAN on 20 märki pikk (EE ja 18 numbrit), sisestatud on 19 märki."},
      {"EE2877007710012345678", "Eesti IBAN on 20 märki pikk (EE ja 18 numbrit), sisestatud on 21 märki."},
      {"EE2877007710O1234567", "Eesti IBANis on pärast tähti EE ainult numbrid."},
      {"ee287700771001234567", "IBAN kirjutatakse suurte tähtedega: EE287700771001234567."},
      {"LT71-7300-0101-2345-6789",
       "IBANis on pärast riigi tähti ja kontrollnumbreid ainult suured tähed ja numbrid, kokku kuni 34 märki."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(IbanProblem(c.text), c.problem);
  }
}

// The bank comes from the IBAN's bank code before any account is looked up. An unknown bank code,
// a foreign IBAN or bad check digits all refuse the file with no lookup call. A known bank whose
// account is missing is refused with an unknown-account message instead.
TEST_F(CurrentFormatsTest, TheBankIsKnownByTheIbansBankCode) {
  const struct {
    QString number;
    QString bank;   // empty: none
    Msgs messages;  // of a refusal
    qint64 account;
  } cases[] = {
      {"EE352200221012345678", "Hansapank", {}, 1},
      {"EE35 2200 2210 1234 5678", "Hansapank", {}, 1},
      {"EE661010220012345678", "SEB Eesti Ühispank", {}, 2},
      {"EE293300033012345678", "Sampo pank", {}, 3},
      {kLhvIban, "LHV Pank", {}, 4},
      {"EE964200420012345678", "", {{E, "Tundmatu panga fail"}}, 0},
      {"EE362200221012345678", "", {{E, "Vigane IBAN (EE362200221012345678): kontrollnumber ei klapi."}}, 0},
      {"EE35220022101234567", "", {{E, "Vigane IBAN (EE35220022101234567): kontrollnumber ei klapi."}}, 0},
      {"LT717300010123456789", "", {{E, "Tundmatu panga fail"}}, 0},
      {"EE902200221099999999", "Hansapank", {{E, "Tundmatu konto (EE902200221099999999) fail"}}, 0},
  };
  // The call log is cleared for each case, so the no-lookup check at the end only sees this case's
  // calls.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number.toStdString());
    look.calls.clear();
    const StatementImport r = runText("h0;h1;h2;h3;h4;h5;h6;h7\r\n" + c.number + ";10;x;x;x;x;x;x\r\n");
    EXPECT_EQ(test::BankOf(r), c.bank);
    // Messages are compared only for refusals. Accepted files may add information messages, which
    // this test does not pin down.
    if (!c.account) {
      EXPECT_EQ(r.messages, c.messages);
    }
    EXPECT_EQ(r.outcome, c.account ? StatementImport::Outcome::Read : StatementImport::Outcome::Refused);
    EXPECT_EQ(r.account.id, c.account);
    if (c.bank.isEmpty()) {
      EXPECT_TRUE(look.calls.isEmpty());
    }
  }
}

// One stored account is tried per case against the same file IBAN. The IBAN matches with or
// without blanks, and so does its domestic number. The bank code plus the number does not match,
// and neither does a number one digit short.
TEST_F(CurrentFormatsTest, TheAccountIsFoundByIbanOrTheDomesticNumberInside) {
  const struct {
    QString stored;
    bool found;
  } cases[] = {
      {"EE352200221012345678", true}, {"EE35 2200 2210 1234 5678", true}, {"221012345678", true},
      {"2210 1234 5678", true},       {"2200221012345678", false},  // the bank code is no part of the domestic number
      {"EE35220022101234567", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    look.accounts = {{11, "Konto", c.stored}};
    const StatementImport r = runText("h0;h1;h2;h3;h4;h5;h6;h7\r\nEE352200221012345678;10;x;x;x;x;x;x\r\n");
    EXPECT_EQ(r.account.id, c.found ? 11 : 0);
  }
  // Both forms stored: the IBAN is asked first.
  look.accounts = {{11, "Kodune", "221012345678"}, {12, "IBAN", "EE352200221012345678"}};
  // With both forms stored, the IBAN record (12) wins over the domestic one (11).
  EXPECT_EQ(runText("h0;h1;h2;h3;h4;h5;h6;h7\r\nEE352200221012345678;10;x;x;x;x;x;x\r\n").account.id, 12);
}

// With no fixed currency, EEK is home up to 2010-12-31 and EUR from 2011-01-01. A line without a
// date accepts both, and the check is case-sensitive ("eur" is foreign). A fixed currency makes
// only that code home, whatever the date.
TEST(HomeCurrency, NationalCurrencyAtTheLinesDateOrTheOneSet) {
  const QDate lastKroonDay(2010, 12, 31), euroDay(2011, 1, 1);
  const struct {
    QString currency;
    QDate date;
    QString fixed;
    bool home;
  } cases[] = {
      {"EEK", lastKroonDay, "", true},    {"EEK", euroDay, "", false},         {"EUR", lastKroonDay, "", false},
      {"EUR", euroDay, "", true},         {"USD", euroDay, "", false},         {"eur", euroDay, "", false},
      {"EEK", QDate(), "", true},         {"EUR", QDate(), "", true},          {"USD", QDate(), "", false},
      {"EUR", lastKroonDay, "EUR", true}, {"EEK", lastKroonDay, "EUR", false}, {"USD", euroDay, "USD", true},
      {"EUR", euroDay, "USD", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsHomeCurrency(c.currency, c.date, ImportOptions{c.fixed}), c.home)
        << c.currency.toStdString() << " " << c.date.toString().toStdString() << " " << c.fixed.toStdString();
  }
}

// This follows the date rule above. The EEK line of 2010 (R1) is kept and the EUR one (R2) is
// dropped, while from 2011 only the EUR lines (R4, R5) are kept. The dropped lines give a single
// information message, not one per line.
TEST_F(CurrentFormatsTest, EuroLinesOfAnOldNumberAreTakenKroonLinesOfTodayAreNot) {
  auto line = [](const QString& date, const QString& currency, const QString& ref) {
    return "221012345678;20;" + date + ";A;x;1,00;" + currency + ";D;" + ref + ";MK\r\n";
  };
  const QString text = "h0;h1;h2;h3;h4;h5;h6;h7;h8;h9\r\n" + line("31.12.2010", "EEK", "R1") +
                       line("31.12.2010", "EUR", "R2") + line("03.01.2011", "EEK", "R3") +
                       line("03.01.2011", "EUR", "R4") + line("04.03.2024", "EUR", "R5");
  const StatementImport r = runText(text);
  QStringList refs;
  for (const ImportLine& l : r.lines) refs << l.Reference;
  EXPECT_EQ(refs, (QStringList{"R1", "R4", "R5"}));
  EXPECT_EQ(r.messages, (Msgs{{I, kForeign}}));

  // A household that keeps its books in one currency whatever the date.
  const StatementImport fixed = runText(text, ImportOptions{"EUR"});
  refs.clear();
  for (const ImportLine& l : fixed.lines) refs << l.Reference;
  EXPECT_EQ(refs, (QStringList{"R2", "R4", "R5"}));
}

TEST_F(CurrentFormatsTest, SwedbankStatement) {
  // This is the file-based path: read, then interpret. The expected rows fix payee, details,
  // reference and the cash columns. The ATM line alone names a card number that matches a cash
  // account.
  const StatementImport r = runFile("swedbank.csv");
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Read);
  EXPECT_EQ(test::BankOf(r), "Hansapank");
  EXPECT_EQ(r.account.name, "Swedbank");
  EXPECT_EQ(
      Describe(r),
      (QStringList{
          "2|1|-1|02.03.2024|-42.50|AS \"Näide\"|Arve 2024-02|2024030200001234|0|||",
          "3|1|-1|03.03.2024|-12.84|RIMI TALLINN|03.03.2024 10:15 RIMI TALLINN\\\\TALLINN EE|2024030300005678|0|||",
          "4|1|-1|04.03.2024|-100.00|ATM TALLINN|K4921123412341234 04.03 12:30 ATM TALLINN|2024030400009012|1|"
          "4921123412341234|ATM 4 04.03 12|",
          "5|1|-1|05.03.2024|-1.95|Hansapank|Kuutasu märts|2024030500003456|0|||",
          "6|1|1|10.03.2024|1850.00|TÖÖANDJA OÜ|Palk veebruar|2024031000007890|0|||",
      }));
  EXPECT_EQ(r.messages, (Msgs{{I, kForeign}}));
  // Describe prints the date as the bank wrote it, so this checks separately that the text was
  // parsed into the right QDate.
  EXPECT_EQ(r.lines[0].Date, QDate(2024, 3, 2));
}

// Both separators must give the same table: 15 columns, and a first field with no byte-order mark
// left in it, so the header is still recognised. In the expected rows, a semicolon inside a quoted
// field stays part of the payee.
TEST_F(CurrentFormatsTest, SebStatementSeparatedBySemicolonOrTabWithAByteOrderMark) {
  for (const char* name : {"seb_semicolon.csv", "seb_tab.csv"}) {
    SCOPED_TRACE(name);
    const StatementFile file = readFile(name);
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.table.field(0, 0), "Kliendi konto");  // no byte-order mark in field 0
    EXPECT_EQ(file.table.widest(), 15);
    const StatementImport r = InterpretStatement(file, look);
    EXPECT_EQ(test::BankOf(r), "SEB Eesti Ühispank");
    EXPECT_EQ(Describe(r), (QStringList{
                               "1|1|-1|02.03.2024|-45.20|ELEKTRILEVI OÜ|Elekter veebruar|RE2024030200000001|0|||",
                               "2|1|-1|03.03.2024|-23.15|RIMI HÜPERMARKET|Ost kaart...123456 RIMI HÜPERMARKET "
                               "#TALLINN|RE2024030300000002|0|||",
                               "3|1|-1|04.03.2024|-60.00|SEB ATM VIRU|Sularaha kaart...123456 SEB ATM "
                               "VIRU|RE2024030400000003|1|5100123456|"
                               "ATM .123456 SE|",
                               "4|1|1|05.03.2024|0.12|SEB Eesti Ühispank|Intress|RE2024030500000004|0|||",
                               "5|1|-1|06.03.2024|-100.50|Kool; lasteaed|Õppemaks \"märts\"|RE2024030600000005|0|||",
                           }));
    EXPECT_TRUE(r.messages.empty());
  }
}

TEST_F(CurrentFormatsTest, LhvStatement) {
  const StatementImport r = runFile("lhv.csv");
  EXPECT_EQ(test::BankOf(r), "LHV Pank");
  EXPECT_EQ(r.account.id, 4);  // NUMBER typed with blanks
  EXPECT_EQ(Describe(r),
            (QStringList{
                "1|1|-1|2024-03-02|-45.20|Elektrilevi OÜ|Elekter veebruar|4F1C2B3A4D5E6F708192A3B4C5D6E7F8|0|||",
                "2|1|-1|2024-03-03|-12.84|Rimi Eesti Food AS|(..1234) 2024-03-03 RIMI "
                "TALLINN|4F1C2B3A4D5E6F708192A3B4C5D6E7F9|0|||",
                "3|1|1|2024-03-05|1850.00|Tööandja OÜ|Palk veebruar|5A1C2B3A4D5E6F708192A3B4C5D6E7F0|0|||",
                "4|1|-1|2024-03-06|-1.50|LHV Pank|Kuutasu|5B1C2B3A4D5E6F708192A3B4C5D6E7F1|0|||",
            }));
  EXPECT_EQ(r.messages, (Msgs{{I, kForeign}}));
  EXPECT_EQ(r.lines[0].Date, QDate(2024, 3, 2));
}

// A D or C mark sets the kind, and the amount's own sign is ignored. The fee is added to the
// absolute amount whatever its sign: D -12.84 with fee 0.30 or -0.30 gives -13.14. For C, the fee
// is taken off: 100,00 with 0.50 gives 99.50, and the comma is read as the decimal mark. An
// unknown mark gives kind 0 and a zero amount.
TEST_F(CurrentFormatsTest, LhvSignedAmountsBesideTheMark) {
  const struct {
    QString mark, amount, fee;
    int kind;
    const char* signedAmount;
  } cases[] = {
      {"D", "-12.84", "0.00", -1, "-12.84"}, {"D", "12.84", "", -1, "-12.84"},
      {"C", "12.84", "0.00", 1, "12.84"},    {"C", "+12.84", "", 1, "12.84"},
      {"D", "-12.84", "0.30", -1, "-13.14"}, {"D", "-12.84", "-0.30", -1, "-13.14"},
      {"C", "100,00", "0.50", 1, "99.50"},   {"X", "-12.84", "", 0, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.mark + " " + c.amount + " " + c.fee).toStdString());
    // The fields are placed by position: account, date, payee, mark at 7, amount at 8, reference
    // at 10 and fee at 12, with 19 columns in all.
    const QStringList fields{kLhvIban, "",  "2024-03-03", "",    "Pood", "", "", c.mark, c.amount, "",
                             "REF",    "x", c.fee,        "EUR", "",     "", "", "",     ""};
    const StatementImport r =
        runText("\"h\",\"h\",\"h\",\"h\",\"h\",\"h\",\"h\",\"h\"\r\n\"" + fields.join("\",\"") + "\"\r\n");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].Kind, c.kind);
    EXPECT_EQ(r.lines[0].Amount.toPlain(), c.signedAmount);
  }
}

// Only the first line's reference counts as imported before, so only it becomes State -1. The
// second reference shares its first 20 characters but stays State 1, and the lookup call carries
// all 32 of its characters.
TEST_F(CurrentFormatsTest, LongReferencesAreComparedWhole) {
  // The second line's reference begins with the first one's 20 characters.
  look.importedBefore = {"4F1C2B3A4D5E6F708192A3B4C5D6E7F8"};
  const StatementImport r = runFile("lhv.csv");
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0].State, -1);
  EXPECT_EQ(r.lines[1].State, 1);
  EXPECT_EQ(r.lines[1].Reference.size(), 32);
  EXPECT_TRUE(look.calls.contains("bref=4F1C2B3A4D5E6F708192A3B4C5D6E7F9"));
  // Longer still: cut to what the column holds.
  const StatementImport cut = runText("h0;h1;h2;h3;h4;h5;h6;h7;h8;h9\r\n221012345678;20;03.03.2024;A;x;1,00;EUR;D;" +
                                      QString(70, 'R') + ";MK\r\n");
  ASSERT_EQ(cut.lines.size(), 1u);
  EXPECT_EQ(cut.lines[0].Reference, QString(64, 'R'));
}

// The header alone is tried with each of the three separators. Each gives one refusal message and
// makes no lookup call, so no bank or account check runs on an empty file.
TEST_F(CurrentFormatsTest, AHeaderOnlyFileGivesOneMessage) {
  const QString header = "\"Kliendi konto\"%1\"Reatüüp\"%1\"Kuupäev\"%1\"a\"%1\"b\"%1\"c\"%1\"d\"%1\"e\"\r\n";
  for (const char* sep : {";", ",", "\t"}) {
    SCOPED_TRACE(sep);
    look.calls.clear();
    const StatementImport r = runText(header.arg(sep));
    EXPECT_EQ(r.outcome, StatementImport::Outcome::Refused);
    EXPECT_EQ(r.messages, (Msgs{{E, kNoLines}}));
    EXPECT_TRUE(look.calls.isEmpty());
  }
}

// The format is detected from the content of a file with an .xml name. Here the account is found
// by IBAN, and the cash account by the card number.
TEST_F(CurrentFormatsTest, Camt053Statement) {
  const StatementFile file = readFile("camt053.xml");
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.format, StatementFormat::Camt053);
  const StatementImport r = InterpretStatement(file, look);
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Read);
  EXPECT_EQ(r.account.id, 4);
  EXPECT_EQ(Describe(r),
            (QStringList{
                // a card payment: the payee is the creditor
                "29|1|-1|2024-03-03|-12.84|RIMI EESTI FOOD AS|(..1234) 2024-03-03 10:15 RIMI TALLINN|"
                "2024030300A1B2C3D4E5F6A7B8C9D0E1F2|0|||",
                // a cash withdrawal, its cash account by the card number
                "55|1|-1|2024-03-04|-60.00|LHV ATM VIRU|Sularaha ATM VIRU|2024030400B1B2C3D4E5F6A7B8C9D0E1F2|1|"
                "4921123412341234|ATM Sularaha ATM VIRU|",
                // money in: the payer is the debtor; only a structured reference to explain it
                "80|1|1|2024-03-05|1850.00|TÖÖANDJA OÜ|1234561|2024030500C1B2C3D4E5F6A7B8C9D0E1F2|0|||",
            }));
  EXPECT_EQ(r.messages, (Msgs{{I, kForeign}}));
  EXPECT_EQ(r.lines[0].Date, QDate(2024, 3, 3));
  EXPECT_EQ(r.lines[1].CashAccount.id, 7);
}

// Versions 02, 08 and 13 must give the same line. The party name is read under Pty, the booking
// date comes from DtTm, the reference comes from the transaction's Refs, and the two unstructured
// texts are joined with a space.
TEST_F(CurrentFormatsTest, Camt053LaterVersionsAndTheirForms) {
  // .001.08: names under Pty, booking date and time, the reference of the
  // transaction, several remittance texts.
  const QString e = entry("5.00", "DBIT",
                          "<NtryDtls><TxDtls><Refs><AcctSvcrRef>TX1</AcctSvcrRef></Refs><RltdPties><Cdtr><Pty>"
                          "<Nm>Apteek</Nm></Pty></Cdtr></RltdPties><RmtInf><Ustrd>Rohud</Ustrd><Ustrd>ja plaastrid"
                          "</Ustrd></RmtInf></TxDtls></NtryDtls>",
                          "EUR", "<DtTm>2024-03-09T14:20:00+02:00</DtTm>");
  for (const char* version : {"02", "08", "13"}) {
    SCOPED_TRACE(version);
    const StatementImport r = runCamt(camt(e, "<IBAN>EE597700771000123456</IBAN>",
                                           QString("urn:iso:std:iso:20022:tech:xsd:camt.053.001.") + version));
    EXPECT_EQ(Describe(r), (QStringList{"1|1|-1|2024-03-09|-5.00|Apteek|Rohud ja plaastrid|TX1|0|||"}));
    EXPECT_TRUE(r.messages.empty());
  }
  // An account given by another identification than an IBAN.
  const StatementImport other = runCamt(camt(entry("1.00", "CRDT"), "<Othr><Id>5100123456</Id></Othr>"));
  EXPECT_EQ(other.account.id, 8);
  EXPECT_EQ(Describe(other), (QStringList{"1|1|1|2024-03-09|1.00||||0|||"}));
}

// An entry is a cash withdrawal when the code CWDL appears as the sub-family or as the family. A
// POSD card payment is not one. The card's PAN, compacted, becomes the key for finding the cash
// account.
TEST_F(CurrentFormatsTest, Camt053CashWithdrawals) {
  const QString cwdlSub =
      "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>CCRD</Cd><SubFmlyCd>CWDL</SubFmlyCd></Fmly></Domn></BkTxCd>";
  const QString cwdlFamily =
      "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>CWDL</Cd><SubFmlyCd>OTHR</SubFmlyCd></Fmly></Domn></BkTxCd>";
  auto card = [](const QString& pan) {
    return "<CardTx><Card><PlainCardData><PAN>" + pan + "</PAN></PlainCardData></Card></CardTx>";
  };
  const struct {
    const char* name;
    QString extra;
    int cash;
    QString key;
    qint64 account;
    QString named;  // in the message when no account is found
  } cases[] = {
      {"card number in full", cwdlSub + card("4921123412341234"), 1, "4921123412341234", 7, ""},
      {"masked card number", cwdlSub + card("492112******1234"), 1, "492112______1234", 7, ""},
      {"family code", cwdlFamily + card("4921 1234 1234 1234"), 1, "4921123412341234", 7, ""},
      {"card not among the accounts", cwdlSub + card("5555666677778888"), 1, "5555666677778888", 0, "5555666677778888"},
      {"masked card not among the accounts", cwdlSub + card("555566******8888"), 1, "555566______8888", 0,
       "555566******8888"},
      {"no card named", cwdlSub, 1, "", 0, ""},
      {"a card payment is no withdrawal",
       "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>CCRD</Cd><SubFmlyCd>POSD</SubFmlyCd></Fmly></Domn></BkTxCd>" +
           card("4921123412341234"),
       0, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    look.calls.clear();
    const StatementImport r = runCamt(camt(entry("20.00", "DBIT", "<AcctSvcrRef>R1</AcctSvcrRef>" + c.extra)));
    ASSERT_EQ(r.lines.size(), 1u);
    const ImportLine& l = r.lines[0];
    EXPECT_EQ(l.Cash, c.cash);
    EXPECT_EQ(l.CashKey, c.key);
    EXPECT_EQ(l.CashAccount.id, c.account);
    EXPECT_EQ(l.State, 1);
    // The error appears only for a withdrawal whose card matches no account. A withdrawal that
    // names no card also has no account, but since its key is empty it gets the message "()" form
    // only if it is cash without an account, which this branch covers.
    if (c.cash && !c.account) {
      EXPECT_EQ(r.messages, (Msgs{{E, "(" + c.named +
                                          "). Ei leia sellise numbriga kontot. Kontrollige oma kontode "
                                          "haldust. Soovitav on importimine katkestada."}}));
    } else {
      EXPECT_TRUE(r.messages.empty());
    }
    // Every case looks up the entry's reference, whether or not it is a withdrawal.
    EXPECT_EQ(look.calls.contains("bref=R1"), true);
  }
}

TEST_F(CurrentFormatsTest, Camt053FilesThatAreRefused) {
  const QString one = entry("1.00", "DBIT");
  // The second Stmt is added by text replacement after the first, so the document stays
  // well-formed and is refused only for holding two statements.
  QByteArray twoStatements = camt(one);
  twoStatements.replace("</Stmt>",
                        "</Stmt><Stmt><Id>2</Id><Acct><Id><IBAN>EE597700771000123456</IBAN></Id></Acct></Stmt>");
  const struct {
    const char* name;
    QByteArray xml;
    Msgs messages;
  } cases[] = {
      {"not well-formed",
       "<?xml version=\"1.0\"?>\n<Document>\n<BkToCstmrStmt></Stmt>\n</Document>\n",
       {{E, kFormat + " XML-i viga real 3."}}},
      {"cut short", camt(one).left(200), {{E, kFormat + " XML-i viga real 2."}}},
      {"another message",
       camt(one, "<IBAN>EE597700771000123456</IBAN>", "urn:iso:std:iso:20022:tech:xsd:camt.052.001.02"),
       {{E, kFormat}}},
      {"version 1",
       camt(one, "<IBAN>EE597700771000123456</IBAN>", "urn:iso:std:iso:20022:tech:xsd:camt.053.001.01"),
       {{E, kFormat}}},
      {"another document", "<html><body>Väljavõte</body></html>", {{E, kFormat}}},
      {"several statements", twoStatements, {{E, "Palun eksportige pangast üks konto korraga!"}}},
      {"wrong check digits",
       camt(one, "<IBAN>EE597700771000123465</IBAN>"),
       {{E, "Vigane IBAN (EE597700771000123465): kontrollnumber ei klapi."}}},
      {"unknown account",
       camt(one, "<IBAN>LT717300010123456789</IBAN>"),
       {{E, "Tundmatu konto (LT717300010123456789) fail"}}},
      {"no account", camt(one, ""), {{E, "Tundmatu konto () fail"}}},
      {"no entries", camt(""), {{E, kNoLines}}},
  };
  // Messages from reading and from interpretation are joined, so a refusal at either stage is
  // compared against the same expected list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Msgs messages;
    const StatementImport r = runCamt(c.xml, &messages);
    messages.insert(messages.end(), r.messages.begin(), r.messages.end());
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(r.outcome, StatementImport::Outcome::Refused);
    EXPECT_TRUE(r.lines.empty());
  }
}

TEST_F(CurrentFormatsTest, Camt053EntriesThatStopOrAreLockedLikeDelimitedLines) {
  // The first entry's reference is marked as imported before. It still appears, with -1 where the
  // other entries have 1, and it adds one information message.
  look.importedBefore = {"OLD"};
  // Reading stops at the amount "x". The entry after it (6.00) is missing from the result, and the
  // outcome is Stopped, not Read. An unknown indicator and a comma amount still give a line with
  // kind 0 and amount 0.00, and a dotted date is accepted.
  const StatementImport r = runCamt(
      camt(entry("1.00", "DBIT", "<AcctSvcrRef>OLD</AcctSvcrRef>") + entry("2.00", "CRDT") + entry("3,5", "XXXX") +
           entry("4.00", "DBIT", "", "EUR", "<Dt>09.03.2024</Dt>") + entry("x", "DBIT") + entry("6.00", "DBIT")));
  EXPECT_EQ(Describe(r), (QStringList{
                             "1|-1|-1|2024-03-09|-1.00|||OLD|0|||", "1|1|1|2024-03-09|2.00||||0|||",
                             "1|1|0|2024-03-09|0.00||||0|||",    // indicator not recognised
                             "1|1|-1|09.03.2024|-4.00||||0|||",  // the dotted form is read too
                         }));
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Stopped);
  EXPECT_EQ(r.messages, (Msgs{{I, "Mõned read on juba sissekannetesse imporditud. Need read on ilma linnukeseta."},
                              {E, "Rida 1: summat \"x\" ei saa lugeda. Lugemine lõpetati sellel real."}}));

  // 2024-02-30 has the expected form but is no real date. It stops reading with a date error that
  // names the expected pattern.
  const StatementImport badDate = runCamt(camt(entry("1.00", "DBIT", "", "EUR", "<Dt>2024-02-30</Dt>")));
  EXPECT_EQ(badDate.messages, (Msgs{{E,
                                     "Rida 1: kuupäeva \"2024-02-30\" ei saa lugeda (oodatakse aaaa-kk-pp). "
                                     "Lugemine lõpetati sellel real."}}));
}

}  // namespace
}  // namespace sentor
