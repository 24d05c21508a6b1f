// The table of statement formats: its records are whole and apart, and a
// format added as one more record is read by its own rules alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "FakeLookups.h"
#include "import/BankStatement.h"
#include "import/Iban.h"
#include "import/ImportWindow.h"
#include "import/StatementFile.h"
#include "support/ScriptedUi.h"

namespace sentor {
namespace {

using Msgs = std::vector<ImportMessage>;
using test::Describe;
// Short names for the two message kinds, so the expected message lists below fit on one line.
const MsgKind E = MsgKind::Error;
const MsgKind I = MsgKind::Information;

// SENTOR_SOURCE_DIR is joined to the literal at compile time, so the sample files are found in the
// source tree whatever directory the tests run from.
QString dataFile(const char* name) { return QString(SENTOR_SOURCE_DIR "/tests/import/data/") + name; }

// A bank whose statements no other record reads: a record type in field 1
// ("T" a transaction, "S" a balance), ISO dates, amounts signed by
// themselves, and card lines "KAART nnnn PAYEE" or "KAART nnnn SULARAHA PLACE".
BankFormat exampleBank() {
  BankFormat f;
  f.name = "Näidispank";
  // The account number prefix and the IBAN bank code are both "96". Fixture account 5
  // ("96001234567") starts with it, and the IBAN test puts it at the bank-code place.
  f.numberPrefixes = {"96"};
  f.ibanBankCodes = {"96"};
  // Positions of date, payee, details, currency and reference. In the IBAN test's row
  // "iban;T;2024-03-02;Pood;x;-3,50;EUR;R1" they pick 2024-03-02, Pood, x, EUR and R1, while field
  // 5 is left to the amount rule.
  f.fields = {2, 3, 4, 6, 7};
  f.dateForm = DateForm::Iso;
  f.rows = [](const StatementTable& t, int row) {
    const QString& type = t.field(row, 1);
    return type == "T" ? RowUse::Line : type == "S" ? RowUse::Listed : RowUse::Skip;
  };
  // An unreadable amount is handed back through bad with a zero amount. The kind follows the sign,
  // so "-45.20" gives -1 and a zero amount counts as 1.
  f.amount = [](const StatementRow& row, int& kind, QString& bad) {
    const std::optional<Money> v = ParseStatementAmount(row.field(5));
    if (!v) bad = row.field(5);
    const Money amount = v.value_or(Money());
    kind = amount.isNegative() ? -1 : 1;
    return amount;
  };
  f.defaultPayee = "Näidispank";
  // Only details starting "KAART " are card lines: the four characters at 6 are the card, and the
  // trimmed text from 11 is the payee. "KAART 1234 RIMI TALLINN" gives payee "RIMI TALLINN" and no
  // withdrawal. "KAART 1234 SULARAHA VIRU" gives payee "VIRU", cash details "ATM VIRU" and the key
  // "%1234", whose pattern finds account 7 by its last four digits.
  f.card = [](const StatementRow&, ImportLine& line) -> std::optional<CashKey> {
    if (!line.Details.startsWith("KAART ")) return std::nullopt;
    const QString card = line.Details.mid(6, 4);
    const QString rest = StatementTrimmed(line.Details.mid(11));
    if (!rest.startsWith("SULARAHA ")) {
      line.Correspondent = rest;
      return std::nullopt;
    }
    line.Correspondent = rest.mid(9);
    line.CashDetails = "ATM " + line.Correspondent;
    return CashKey{"%" + card, card, true};
  };
  // The caption with an ampersand for the button's shortcut letter, the settings key its address
  // can be overridden under, and the address used when the settings give none.
  f.page = {"&Näidispank", "NaidispankUrl", "https://pank.example/"};
  return f;
}

// The added record goes last, so a test can compare r.bank with &formats.back(). The table must
// outlive the reading, since r.bank points into it.
BankFormatTable withExampleBank() {
  BankFormatTable formats = BankFormats();
  formats.push_back(exampleBank());
  return formats;
}

class BankFormatsTest : public ::testing::Test {
 protected:
  // Each account number starts with one bank's prefix. Accounts 7, 8 and 9 are the ones the card
  // keys of withdrawals are looked up among.
  BankFormatsTest() {
    look.addAccount(1, "Hansa arvelduskonto", "221012345678");
    look.addAccount(2, "SEB konto", "10220012345678");
    look.addAccount(3, "Sampo konto", "33012345678");
    look.addAccount(4, "LHV konto", "EE59 7700 7710 0012 3456");
    look.addAccount(5, "Näidiskonto", "96001234567");
    look.addAccount(7, "Sularaha", "4921123412341234");
    look.addAccount(8, "Rahakott", "5100123456");
    look.addAccount(9, "Sularaha Sampo", "493000000012345");
  }
  // The sample is read from a copy in the fixture's temporary directory. Any old copy is removed
  // first because QFile::copy does not overwrite an existing file.
  StatementFile readFile(const char* name) {
    const QString copy = QDir(tmp_.path()).filePath(name);
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(dataFile(name), copy));
    const StatementFile file = ReadStatementFile(copy);
    EXPECT_TRUE(file.ok) << name;
    return file;
  }

  test::FakeLookups look;
  QTemporaryDir tmp_;
  ScopedScriptedUi scripted_;  // nothing is shown: the messages come back to the caller
};

TEST_F(BankFormatsTest, AnAddedFormatIsReadByItsOwnRecord) {
  const BankFormatTable formats = withExampleBank();
  // No payee learning and default options; only the table passed here knows the example bank.
  const StatementImport r = InterpretStatement(readFile("naidispank.csv"), look, nullptr, {}, formats);
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Read);
  EXPECT_EQ(r.bank, &formats.back());
  EXPECT_EQ(r.account.id, 5);
  // Line numbers count the file's rows, so the skipped rows leave gaps. The ninth field is 1 only
  // on the withdrawal, whose cash account number and cash details follow it.
  EXPECT_EQ(Describe(r),
            (QStringList{
                // balances listed, locked; the header and the subtotal ("V") passed over
                "1|-1|1|2024-03-01|100.00|Näidispank|Algsaldo||0|||",
                "2|1|-1|2024-03-02|-45.20|Elektrilevi OÜ|Elekter veebruar|NP0001|0|||",
                "3|1|-1|2024-03-03|-12.84|RIMI TALLINN|KAART 1234 RIMI TALLINN|NP0002|0|||",
                "4|1|-1|2024-03-04|-60.00|VIRU|KAART 1234 SULARAHA VIRU|NP0003|1|4921123412341234|ATM VIRU|",
                "5|1|1|2024-03-05|1850.00|Tööandja OÜ|Palk veebruar|NP0004|0|||",
                "6|1|-1|2024-03-06|-1.50|Näidispank|Kuutasu|NP0005|0|||",
                "10|-1|1|2024-03-31|1830.46|Näidispank|Lõppsaldo||0|||",
            }));
  EXPECT_EQ(r.lines[3].CashAccount.id, 7);
  // Dates written the ISO way are read into real dates.
  EXPECT_EQ(r.lines[1].Date, QDate(2024, 3, 2));
  // The rules every format shares: the currency and one account per file.
  EXPECT_EQ(r.messages,
            (Msgs{{I, "Valuutatehingutega ei arveldata"}, {E, "Palun eksportige pangast üks konto korraga!"}}));
}

// No record hands its rules to a file it does not recognise.
TEST_F(BankFormatsTest, AFileOfAFormatNotInTheTableIsRefused) {
  // Without the extended table no record claims the "96" account. The file is refused before any
  // account lookup, which the empty call log confirms.
  const StatementImport r = InterpretStatement(readFile("naidispank.csv"), look);
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Refused);
  EXPECT_EQ(r.bank, nullptr);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_EQ(r.messages, (Msgs{{E, "Tundmatu panga fail"}}));
  EXPECT_TRUE(look.calls.isEmpty());
}

TEST_F(BankFormatsTest, AnAddedFormatIsKnownByItsIbanBankCode) {
  const BankFormatTable formats = withExampleBank();
  // Builds an Estonian IBAN of 20 characters: "EE", placeholder check digits "00", bank code "96"
  // and the domestic number padded with zeros to 14 digits. The next line puts the computed check
  // digits in place of "00".
  const QString unchecked = "EE0096" + QString("96001234567").rightJustified(14, '0');
  const QString iban = "EE" + IbanCheckDigits(unchecked) + unchecked.mid(4);
  ASSERT_TRUE(IbanCheckDigitsOk(iban));
  StatementTable table;
  QChar separator;
  ParseStatementText("h0;h1;h2;h3;h4;h5;h6;h7\r\n" + iban + ";T;2024-03-02;Pood;x;-3,50;EUR;R1\r\n", table, separator);
  const StatementImport r = InterpretStatement(table, look, nullptr, {}, formats);
  EXPECT_EQ(r.bank, &formats.back());
  EXPECT_EQ(r.account.id, 5);  // by the domestic number inside
  EXPECT_EQ(Describe(r), (QStringList{"1|1|-1|2024-03-02|-3.50|Pood|x|R1|0|||"}));
}

TEST_F(BankFormatsTest, TheOtherFormatsReadAsBeforeBesideAnAddedOne) {
  const BankFormatTable formats = withExampleBank();
  // Each built-in bank's sample is read with both the standard and the extended table. Identical
  // lines, messages and bank show that the added record claims none of their numbers.
  for (const char* name :
       {"hansapank.csv", "swedbank.csv", "seb.csv", "seb_tab.csv", "sampo.csv", "lhv.csv", "camt053.xml"}) {
    SCOPED_TRACE(name);
    const StatementFile file = readFile(name);
    const StatementImport standard = InterpretStatement(file, look);
    const StatementImport extended = InterpretStatement(file, look, nullptr, {}, formats);
    // Guards against both readings being empty, which would let the comparisons pass on nothing.
    EXPECT_FALSE(standard.lines.empty());
    EXPECT_EQ(Describe(extended), Describe(standard));
    EXPECT_EQ(extended.messages, standard.messages);
    EXPECT_EQ(test::BankOf(extended), test::BankOf(standard));
  }
}

// The message of a line that stops the reading names one field, the same
// one whatever order a compiler evaluates an expression in.
TEST_F(BankFormatsTest, AnSebLineWithNeitherAmountNorFeeReadableNamesTheFee) {
  // Both the amount (field 8, "1O,00") and the fee (field 12, "0,5O") hold a letter O in place of
  // a zero, so either alone would stop the reading.
  const QString line = "10220012345678;1;02.01.2008;;Keegi;;;D;1O,00;;R1;x;0,5O;EEK;\r\n";
  const StatementImport r = InterpretStatement(ParseDelimited("h0;h1;h2;h3;h4;h5;h6;h7\r\n" + line, ';'), look);
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Stopped);
  EXPECT_EQ(r.messages, (Msgs{{E, "Rida 1: summat \"0,5O\" ei saa lugeda. Lugemine lõpetati sellel real."}}));
}

TEST(BankFormatPages, AnAddedFormatsPageJoinsTheBankButtons) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("sentor.ini");
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Import]\nNaidispankUrl=https://example.ee/naidis\n");
  f.close();
  // Three lists: built-in records without a settings file, the extended table without one, and the
  // extended table with a file that sets the added record's key.
  const std::vector<BankPage> standard = BankPages(QString());
  const std::vector<BankPage> none = BankPages(QString(), withExampleBank());
  const std::vector<BankPage> set = BankPages(ini, withExampleBank());
  ASSERT_EQ(none.size(), standard.size() + 1);
  // The built-in pages keep their order, and the added record's page comes after them.
  for (size_t i = 0; i < standard.size(); ++i) EXPECT_EQ(none[i].caption, standard[i].caption);
  EXPECT_EQ(none.back().caption, "&Näidispank");
  EXPECT_EQ(none.back().url, "https://pank.example/");
  // A value under the record's key in the [Import] group replaces its default address.
  EXPECT_EQ(set.back().url, "https://example.ee/naidis");
}

// A record that lacks a rule, or claims a code another record already has,
// would fail only on the first file of its bank.
TEST(BankFormatTable, EveryRecordIsWholeAndClaimsItsOwnCodes) {
  // Only the built-in table is checked; the example bank above is not part of it.
  const BankFormatTable& formats = BankFormats();
  QSet<QString> names, prefixes, codes, keys, captions;
  for (const BankFormat& f : formats) {
    SCOPED_TRACE(f.name.toStdString());
    EXPECT_FALSE(f.name.isEmpty());
    EXPECT_FALSE(names.contains(f.name));
    names << f.name;
    EXPECT_TRUE(f.rows);
    EXPECT_TRUE(f.amount);
    for (int field : {f.fields.date, f.fields.payee, f.fields.details, f.fields.currency, f.fields.reference})
      EXPECT_GE(field, 0);
    // A record with neither prefixes nor IBAN codes could never be chosen for a file.
    EXPECT_FALSE(f.numberPrefixes.isEmpty() && f.ibanBankCodes.isEmpty());
    for (const QString& p : f.numberPrefixes) {
      EXPECT_FALSE(p.isEmpty());
      EXPECT_FALSE(prefixes.contains(p)) << p.toStdString();
      prefixes << p;
      // A number built from the prefix must lead back to this very record, so no other record's
      // prefix takes it first.
      EXPECT_EQ(FormatOfNumber(formats, p + "0012345678"), &f) << p.toStdString();  // not shadowed
    }
    for (const QString& c : f.ibanBankCodes) {
      // IBAN bank codes are two characters. The probe carries check digits "00", so the lookup is
      // expected to go by the bank code alone.
      EXPECT_EQ(c.size(), 2);
      EXPECT_FALSE(codes.contains(c)) << c.toStdString();
      codes << c;
      EXPECT_EQ(FormatOfIban(formats, "EE00" + c + "00001234567890"), &f) << c.toStdString();
    }
    EXPECT_FALSE(f.page.caption.isEmpty());
    EXPECT_FALSE(captions.contains(f.page.caption));
    captions << f.page.caption;
    EXPECT_FALSE(f.page.key.isEmpty());
    EXPECT_FALSE(keys.contains(f.page.key));
    keys << f.page.key;
    // Default addresses must use https.
    EXPECT_TRUE(f.page.defaultUrl.startsWith("https://"));
  }
}

}  // namespace
}  // namespace sentor
