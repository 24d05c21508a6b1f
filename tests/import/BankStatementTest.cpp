// The banks' statement rules: recognising bank and account, each bank's
// fields, the rules common to all banks, card payees and cash withdrawals,
// and the messages of a reading.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FakeLookups.h"
#include "common/Formats.h"
#include "import/BankStatement.h"
#include "import/PayeeLearning.h"
#include "import/StatementFile.h"
#include "support/ScriptedUi.h"

namespace sentor {
namespace {

using Msgs = std::vector<ImportMessage>;
// Short names for the two message kinds used in the expected message lists.
const MsgKind E = MsgKind::Error;
const MsgKind I = MsgKind::Information;

// The three banks' fixture account numbers; their first two digits (22, 10, 33) are what picks the
// bank.
const char* const kHansa = "221012345678";
const char* const kSeb = "10220012345678";
const char* const kSampo = "33012345678";

using test::Describe;

QString dataFile(const char* name) { return QString(SENTOR_SOURCE_DIR "/tests/import/data/") + name; }

// The tests' text is always split at semicolons; no separator is guessed.
StatementTable table(const QString& text) { return ParseDelimited(text, QLatin1Char(';')); }

// A Hansapank line: 20;date;payee;details;amount;currency;mark;reference;type.
QString hansa(const QString& date, const QString& payee, const QString& details, const QString& amount,
              const QString& mark = "D", const QString& ref = "R1", const QString& type = "MK",
              const QString& currency = "EEK") {
  // The account comes first, so the date is field 2 and the type field 9. The defaults give a
  // debit ("D") in EEK with reference R1 and type MK.
  return QStringList{kHansa, "20", date, payee, details, amount, currency, mark, ref, type}.join(';') + "\r\n";
}
// An SEB line: fields 0, 2, 4, 7, 8, 10, 11, 12, 13 filled.
QString seb(const QString& payee, const QString& details, const QString& mark, const QString& amount,
            const QString& fee = "0.00", const QString& ref = "R1", const QString& currency = "EEK",
            const QString& account = kSeb, const QString& date = "02.01.2008") {
  // Fifteen fields: account 0, date 2, payee 4, mark 7, amount 8, reference 10, details 11, fee
  // 12, currency 13.
  return QStringList{account, "1", date, "", payee, "", "", mark, amount, "", ref, details, fee, currency, ""}.join(
             ';') +
         "\r\n";
}
// A Sampo line: fields 0, 1, 3, 5, 6, 7, 8, 10.
QString sampo(const QString& payee, const QString& details, const QString& out, const QString& in,
              const QString& ref = "R1", const QString& currency = "EEK", const QString& account = kSampo) {
  // Eleven fields: account 0, a fixed date 1, type "MK" 2, payee 3, details 5, amount out 6,
  // amount in 7, currency 8, reference 10.
  return QStringList{account, "03.01.2008", "MK", payee, "", details, out, in, currency, "", ref}.join(';') + "\r\n";
}
// Fifteen columns, enough for the widest bank line. This row is row 0, so data rows are numbered
// from 1.
const QString kHeader = "h0;h1;h2;h3;h4;h5;h6;h7;h8;h9;h10;h11;h12;h13;h14\r\n";
// Sampo's opening line (1) and three closing lines around the lines given.
QString sampoFile(const QString& lines) {
  // With one line given, the reading has five lines with the given one at index 1, which the Sampo
  // tests rely on.
  return kHeader + sampo("", "Algsaldo", "", "1,00", "") + lines + sampo("", "Käive", "", "", "") +
         sampo("", "Lõppsaldo", "", "", "") + sampo("", "Intress", "", "", "");
}

class BankStatementTest : public ::testing::Test {
 protected:
  BankStatementTest() {
    look.addAccount(1, "Hansa arvelduskonto", kHansa);
    look.addAccount(2, "SEB konto", kSeb);
    look.addAccount(3, "Sampo konto", kSampo);
    look.addAccount(7, "Sularaha", "4921123412341234");
    look.addAccount(8, "Rahakott", "5100123456");
    look.addAccount(9, "Sularaha Sampo", "493000000012345");
  }
  // Reads text as a table directly; learning and options default to none.
  StatementImport run(const QString& text, const PayeeLearning* learning = nullptr,
                      const ImportOptions& options = {}) {
    return InterpretStatement(table(text), look, learning, options);
  }
  // A fresh temporary directory per call, so the copy never meets an old one.
  StatementImport runFile(const char* name, const PayeeLearning* learning = nullptr) {
    QTemporaryDir tmp;
    const QString copy = QDir(tmp.path()).filePath(name);
    EXPECT_TRUE(QFile::copy(dataFile(name), copy));
    const StatementFile file = ReadStatementFile(copy);
    EXPECT_TRUE(file.ok);
    return InterpretStatement(file.table, look, learning);
  }
  // The only line of a reading.
  ImportLine only(const StatementImport& r) {
    EXPECT_EQ(r.lines.size(), 1u);
    return r.lines.empty() ? ImportLine() : r.lines.front();
  }

  test::FakeLookups look;
  ScopedScriptedUi scripted_;  // nothing is shown: the messages come back to the caller
};

TEST_F(BankStatementTest, TheBankIsKnownByTheFirstTwoCharactersOfTheAccountNumber) {
  const struct {
    QString number;
    QString bank;  // empty: none
  } cases[] = {
      {"221012345678", "Hansapank"},
      {"110012345678", "Hansapank"},
      {"10220012345678", "SEB Eesti Ühispank"},
      {"33012345678", "Sampo pank"},
      {"12012345678", ""},
      {"2", ""},
      {"", ""},
      {" 22", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number.toStdString());
    // The number is registered as account 50 each time, so a recognised bank's file always finds
    // its account and only the bank decides the outcome.
    look.addAccount(50, "Konto", c.number);
    // Cleared so that call 0 is this case's first lookup.
    look.calls.clear();
    const StatementImport r = run(kHeader + c.number + ";x;x;x;x;x;x;x\r\n");
    EXPECT_EQ(test::BankOf(r), c.bank);
    // "2", "" and " 22" (a leading blank is not dropped) are refused just like the unknown prefix
    // "12".
    if (c.bank.isEmpty()) {
      EXPECT_EQ(r.outcome, StatementImport::Outcome::Refused);
      EXPECT_EQ(r.messages, (Msgs{{E, "Tundmatu panga fail"}}));
      EXPECT_TRUE(look.calls.isEmpty());  // nothing is read
    } else {
      EXPECT_EQ(r.outcome, StatementImport::Outcome::Read);
      EXPECT_EQ(look.calls.value(0), "number=" + c.number);  // the number as read, whole
    }
  }
  // No case shows anything through the user interface.
  EXPECT_EQ(scripted_->count(), 0);
}

TEST_F(BankStatementTest, AnUnknownAccountRefusesTheFile) {
  // The prefix 22 is Hansapank's, but no account has number 2210999. The bank is known, yet the
  // file is still refused, and the message names the number.
  const StatementImport r = run(kHeader + hansa("03.01.2008", "A", "B", "1,00").replace(kHansa, "2210999"));
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Refused);
  EXPECT_EQ(r.messages, (Msgs{{E, "Tundmatu konto (2210999) fail"}}));
  EXPECT_TRUE(r.lines.empty());
}

TEST_F(BankStatementTest, HansapankStatement) {
  const StatementImport r = runFile("hansapank.csv");
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Read);
  EXPECT_EQ(r.account.name, "Hansa arvelduskonto");
  EXPECT_EQ(Describe(r),
            (QStringList{
                "2|1|-1|03.01.2008|-350.00|ELION ETTEVÕTTED AS|Arve 123456|2008010300001|0|||",
                "3|1|-1|04.01.2008|-125.50|KAUBAMAJA|05.01.2008 10:15 KAUBAMAJA\\\\TALLINN|2008010400002|0|||",
                "4|1|-1|05.01.2008|-15.00|Hansapank|Kuutasu jaanuar|2008010500003|0|||",
                "5|1|-1|06.01.2008|-500.00|ATM TALLINN|K4921123412341234 06.01 12:30 ATM TALLINN|2008010600004|1|"
                "4921123412341234|ATM 4 06.01 12|",
                "6|1|1|10.01.2008|15000.00|TÖÖANDJA OÜ|Palk jaanuar|2008011000005|0|||",
            }));
  EXPECT_EQ(r.messages, (Msgs{{I, "Valuutatehingutega ei arveldata"}}));
  // The withdrawal's key is the card number after "K"; account 7 has exactly that number.
  EXPECT_EQ(r.lines[3].CashAccount.id, 7);
  EXPECT_EQ(r.lines[3].CashAccount.name, "Sularaha");
  // Dates in dd.MM.yyyy are read into real dates.
  EXPECT_EQ(r.lines[0].Date, QDate(2008, 1, 3));
  EXPECT_TRUE(r.lines[0].Import);
}

// Payees as the bank wrote them, learned by the exact name.
const ImportOptions kAsTheBankWrote{QString(), false};

TEST_F(BankStatementTest, HansapankTransactionTypesAndCardPayees) {
  // KM, TT and M lines name the bank whatever the payee. On K lines with no payee, these cases
  // take the payee from four characters past the last colon, or from index 5 when there is none
  // ("AB123POOD" gives "POOD"), cut before the first double backslash. Details starting with K not
  // followed by a colon make a withdrawal keyed by the card digits.
  const struct {
    const char* name;
    QString payee, details, type;
    QString correspondent;
    int cash;
    QString key;
  } cases[] = {
      {"KM names the bank even with a payee", "Keegi", "Kuutasu", "KM", "Hansapank", 0, ""},
      {"TT names the bank", "", "x", "TT", "Hansapank", 0, ""},
      {"M names the bank", "", "x", "M", "Hansapank", 0, ""},
      {"other types keep the payee", "Keegi", "x", "MK", "Keegi", 0, ""},
      {"card line with a payee keeps it", "Keegi", "05.01.2008 10:15 POOD", "K", "Keegi", 0, ""},
      {"card payee after the colon", "", "05.01.2008 10:15 KAUBAMAJA\\\\TALLINN", "K", "KAUBAMAJA", 0, ""},
      {"card payee cut before the first backslash pair", "", "05.01.2008 10:15 A\\B\\\\C\\\\D", "K", "A\\B", 0, ""},
      {"no colon: from the fourth character after the first two", "", "AB123POOD", "K", "POOD", 0, ""},
      {"K: is a card payment", "", "K: 05.01 10:15 POOD", "K", "POOD", 0, ""},
      {"K and a card number is a cash withdrawal", "", "K4921123412341234 06.01 12:30 ATM TALLINN", "K", "ATM TALLINN",
       1, "4921123412341234"},
      {"short details", "", "K", "K", "", 1, ""},
      {"empty details", "", "", "K", "", 0, ""},
      {"empty payee, not a card line", "", "x", "MK", "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The payee as the bank's rule gives it, not cut to the shop's name.
    const ImportLine l = only(
        run(kHeader + hansa("03.01.2008", c.payee, c.details, "5,00", "D", "R1", c.type), nullptr, kAsTheBankWrote));
    EXPECT_EQ(l.Correspondent, c.correspondent);
    EXPECT_EQ(l.Cash, c.cash);
    EXPECT_EQ(l.CashKey, c.key);
  }
}

TEST_F(BankStatementTest, SebSignsAndTheSubtractedAmount) {
  // "D" gives -(amount + fee): 100.00 with 0.50 gives -100.50, and "C" gives the amount less the
  // fee, 99.50. "CR" and "DR" give the amount alone with kinds -1 and 1. Any other mark,
  // lower-case "d" included, gives kind 0 with only the fee subtracted (-0.50). An empty fee
  // counts as 0.
  const struct {
    QString mark, amount, fee;
    int kind;
    const char* signedAmount;
  } cases[] = {
      {"D", "100.00", "0.50", -1, "-100.50"}, {"C", "100.00", "0.50", 1, "99.50"}, {"CR", "100,00", "", -1, "-100.00"},
      {"DR", "100.00", "0", 1, "100.00"},     {"d", "100.00", "0.50", 0, "-0.50"}, {"", "100.00", "", 0, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mark.toStdString());
    const ImportLine l = only(run(kHeader + seb("Keegi", "x", c.mark, c.amount, c.fee)));
    EXPECT_EQ(l.Kind, c.kind);
    EXPECT_EQ(l.Amount.toPlain(), c.signedAmount);
  }
}

TEST_F(BankStatementTest, SebCardPayeesAndCashWithdrawals) {
  // The marker is "kaart..." or "kaart ...", letter case exact; the payee follows the six card
  // characters, cut before '#' and trimmed. Details containing "ATM" make a withdrawal keyed "%"
  // plus those six characters. Its pattern finds account 8 ("5100123456") for 123456 and nothing
  // for 999999.
  const struct {
    const char* name;
    QString payee, details;
    QString correspondent;
    int cash;
    QString key, cashAccount;
  } cases[] = {
      {"payee cut before #", "", "Ost kaart...123456 RIMI HÜPERMARKET #TALLINN", "RIMI HÜPERMARKET", 0, "", ""},
      {"no #: the whole text", "", "Ost kaart ...654321 SELVER KRISTIINE ", "SELVER KRISTIINE", 0, "", ""},
      {"replaces a payee given", "Keegi", "kaart...123456 POOD", "POOD", 0, "", ""},
      {"empty payee is the bank", "", "Intress", "SEB Eesti Ühispank", 0, "", ""},
      {"marker is letter-case exact", "", "KAART...123456 POOD", "SEB Eesti Ühispank", 0, "", ""},
      {"ATM: key is % and the six characters after the marker", "", "Sularaha kaart...123456 SEB ATM VIRU",
       "SEB ATM VIRU", 1, "%123456", "5100123456"},
      {"ATM with another card", "", "Sularaha kaart ...999999 SEB ATM", "SEB ATM", 1, "%999999", ""},
      {"marker at the very end", "", "Ost kaart...", "", 0, "", ""},
      {"ATM with nothing after the marker", "", "x ATM kaart...", "", 1, "%", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    look.calls.clear();
    // Each case is a debit of 10.00 with the default fee.
    const ImportLine l = only(run(kHeader + seb(c.payee, c.details, "D", "10.00")));
    EXPECT_EQ(l.Correspondent, c.correspondent);
    EXPECT_EQ(l.Cash, c.cash);
    EXPECT_EQ(l.CashKey, c.key);
    EXPECT_EQ(l.CashAccount.number, c.cashAccount);
    // The key is matched with LIKE; an empty key is not looked up (it would match any account).
    EXPECT_EQ(look.calls.contains("number like " + c.key), c.cash == 1 && c.key.size() > 1);
  }
}

TEST_F(BankStatementTest, SebStatementWithQuotedFields) {
  // A separator inside quotes ("Kool; lasteaed") and doubled quotes come through as text. The cash
  // details are "ATM " plus ten characters from index 16, trimmed, so "Sularaha kaart...123456 SEB
  // ATM VIRU" gives "ATM .123456 SE".
  const StatementImport r = runFile("seb.csv");
  EXPECT_EQ(
      Describe(r),
      (QStringList{
          "1|1|-1|02.01.2008|-250.00|ELEKTRILEVI OÜ|Elekter detsember|RE20080102001|0|||",
          "2|1|-1|03.01.2008|-89.90|RIMI HÜPERMARKET|Ost kaart...123456 RIMI HÜPERMARKET #TALLINN|RE20080103002|0|||",
          "3|1|-1|04.01.2008|-45.00|SELVER KRISTIINE|Ost kaart ...123456 SELVER KRISTIINE|RE20080104003|0|||",
          "4|1|-1|05.01.2008|-300.00|SEB ATM VIRU|Sularaha kaart...123456 SEB ATM VIRU|RE20080105004|1|5100123456|"
          "ATM .123456 SE|",
          "5|1|-1|07.01.2008|-100.50|Kool; lasteaed|Õppemaks \"jaanuar\"|RE20080107005|0|||",
          "6|1|1|08.01.2008|12.34|SEB Eesti Ühispank|Intress|RE20080108006|0|||",
      }));
  EXPECT_EQ(r.messages, (Msgs{{I, "Valuutatehingutega ei arveldata"}}));
}

TEST_F(BankStatementTest, SampoTenLineFile) {
  // The opening balance, the transaction lines and the three closing lines. Balance and closing
  // lines are listed locked with -1 in the second field.
  const StatementImport r = runFile("sampo.csv");
  EXPECT_EQ(Describe(r),
            (QStringList{
                "1|-1|1|01.01.2008|5000.00|Sampo pank|Algsaldo||0|||",
                "2|1|-1|03.01.2008|-640.25|EESTI ENERGIA AS|Arve 2008-01|SA080103001|0|||",
                "3|1|1|05.01.2008|12000.00|TÖÖANDJA OÜ|Palk|SA080105002|0|||",
                "4|1|-1|12.01.2008|-1000.00|VIRU KESKUS TALLINN|" + r.lines.at(3).Details +
                    "|SA080112003|1|493000000012345|ATM JAMAKSE CA|",
                "5|1|-1|12.01.2008|-312.40|RIMI HÜPERMARKET|" + r.lines.at(4).Details + "|SA080112004|0|||",
                "6|1|-1|15.01.2008|-25.00|Sampo pank|Kuutasu|SA080115005|0|||",
                "7|-1|1|31.01.2008|12000.00|Sampo pank|Käive||0|||",
                "8|-1|1|31.01.2008|15022.35|Sampo pank|Lõppsaldo||0|||",
                "9|-1|1|31.01.2008|0.00|Sampo pank|Intress||0|||",
            }));
  // Only ordinary lines (state 1) are ticked for import.
  for (const ImportLine& l : r.lines) EXPECT_EQ(l.Import, l.State == 1) << l.LineNo;
  EXPECT_TRUE(r.messages.empty());
  EXPECT_FALSE(look.calls.contains("bref="));  // the closing lines are not even checked
}

TEST_F(BankStatementTest, SampoCashWithdrawalsAndDebitCardPayees) {
  // The withdrawal phrase is 41 characters, trailing space included. In these cases the key is the
  // 16 characters after it, trimmed, so "493000000012345 DEEBET" gives "493000000012345".
  const QString atm = "ATM SULARAHA VÄLJAMAKSE CARD TRANSACTION ";
  const struct {
    const char* name;
    QString payee, details;
    QString correspondent;
    int cash;
    QString key;
  } cases[] = {
      {"ATM: payee after the first space from position 100", "",
       (atm + "493000000012345").leftJustified(99) + "12:30 VIRU KESKUS ", "VIRU KESKUS", 1, "493000000012345"},
      {"ATM: no space in the tail gives an empty payee", "Keegi", (atm + "4930").leftJustified(99) + "VIRU", "", 1,
       "4930"},
      {"ATM: details shorter than 100", "", atm + "1234", "", 1, "1234"},
      {"DEEBET: up to >", "", QString("DEEBET KAART").leftJustified(64) + "12.01 RIMI>TALLINN/EE", "RIMI", 0, ""},
      {"DEEBET: up to / without >", "", QString("DEEBET KAART").leftJustified(64) + "12.01 PRISMA / PEREMARKET",
       "PRISMA", 0, ""},
      {"DEEBET: end before the space", "Keegi", QString("DEEBET KAART").leftJustified(64) + "1>2 POOD", "", 0, ""},
      {"DEEBET: no end character", "Keegi", QString("DEEBET KAART").leftJustified(64) + "12.01 POOD", "", 0, ""},
      {"DEEBET: short details", "Keegi", "DEEBET KAART", "", 0, ""},
      {"DEEBET after ATM replaces its payee", "",
       (atm + "493000000012345 DEEBET ").leftJustified(64) + QString("1 POOD>X").leftJustified(35) + "1 VIRU", "POOD",
       1, "493000000012345"},
      {"neither", "", "Arve 15", "Sampo pank", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    look.calls.clear();
    // The tested line is 10,00 paid out, placed between the opening line and the three closing
    // ones.
    const StatementImport r = run(sampoFile(sampo(c.payee, c.details, "10,00", "")));
    ASSERT_EQ(r.lines.size(), 5u);
    const ImportLine& l = r.lines[1];
    EXPECT_EQ(l.Correspondent, c.correspondent);
    EXPECT_EQ(l.Cash, c.cash);
    EXPECT_EQ(l.CashKey, c.key);
    if (c.cash) {
      EXPECT_EQ(look.calls.value(2), "number like " + c.key);  // no wildcard added
      // Every cash case starts with the same phrase, whose ten characters from index 16 are
      // "JAMAKSE CA", hence "ATM JAMAKSE CA" as in the sample file.
      EXPECT_EQ(l.CashDetails, "ATM " + c.details.mid(16, 10).trimmed());
    }
  }
}

TEST_F(BankStatementTest, ForeignCurrencyLinesGiveOneMessage) {
  // Currency is compared exactly: the USD line and the lower-case "eek" line are both dropped,
  // leaving only B, yet a single message covers them. SEB's " EEK" with a blank goes the same way.
  const StatementImport h =
      run(kHeader + hansa("03.01.2008", "A", "x", "1,00", "D", "R1", "MK", "USD") +
          hansa("03.01.2008", "B", "x", "1,00") + hansa("04.01.2008", "C", "x", "1,00", "D", "R2", "MK", "eek"));
  EXPECT_EQ(h.lines.size(), 1u);
  EXPECT_EQ(h.messages, (Msgs{{I, "Valuutatehingutega ei arveldata"}}));

  const StatementImport s = run(kHeader + seb("A", "x", "D", "1.00", "0", "R1", "EUR") + seb("B", "x", "D", "1.00") +
                                seb("C", "x", "D", "1.00", "0", "R2", " EEK"));
  EXPECT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.messages, (Msgs{{I, "Valuutatehingutega ei arveldata"}}));

  // Both Sampo foreign lines are dropped, and the message names the first of them as row 3 (header
  // 0, opening 1, A 2, B 3).
  const StatementImport p = run(sampoFile(sampo("A", "x", "1,00", "") + sampo("B", "x", "1,00", "", "R1", "USD") +
                                          sampo("C", "x", "1,00", "", "R2", "EUR")));
  EXPECT_EQ(p.lines.size(), 5u);  // opening, A and three closing lines
  EXPECT_EQ(p.messages, (Msgs{{I, "Valuutatehingutega ei arveldata (rida 3)"}}));
}

TEST_F(BankStatementTest, LinesOfAnotherAccountGiveOneErrorBlankLinesNone) {
  // A row of empty fields and an empty row are passed over silently. The two lines of other SEB
  // accounts are dropped under a single error, leaving A and D.
  const StatementImport s = run(kHeader + seb("A", "x", "D", "1.00") + ";;;;\r\n\r\n" +
                                seb("B", "x", "D", "1.00", "0", "R2", "EEK", "10229999") +
                                seb("C", "x", "D", "1.00", "0", "R3", "EEK", "10228888") + seb("D", "x", "D", "1.00"));
  EXPECT_EQ(Describe(s).size(), 2);
  EXPECT_EQ(s.messages, (Msgs{{E, "Palun eksportige pangast üks konto korraga!"}}));

  // The line of account 33999 is dropped, leaving the opening line and the three closing ones.
  const StatementImport p = run(sampoFile(sampo("B", "x", "1,00", "", "R2", "EEK", "33999")));
  EXPECT_EQ(p.lines.size(), 4u);
  EXPECT_EQ(p.messages, (Msgs{{E, "Palun eksportige pangast üks konto korraga!"}}));
}

TEST_F(BankStatementTest, ACashAccountNotFoundIsNamedOnce) {
  // Keeps accounts 1 to 3 and removes the cash accounts 7, 8 and 9.
  look.accounts.erase(look.accounts.begin() + 3, look.accounts.end());  // no cash accounts
  const StatementImport r =
      run(kHeader + hansa("06.01.2008", "", "K4921123412341234 06.01 ATM", "500,00", "D", "R1", "K") +
          hansa("07.01.2008", "", "K5555666677778888 07.01 ATM", "100,00", "D", "R2", "K"));
  ASSERT_EQ(r.lines.size(), 2u);
  for (const ImportLine& l : r.lines) {
    EXPECT_EQ(l.Cash, 1);
    EXPECT_EQ(l.State, 1);  // an ordinary line still; the window cannot give it a category
    EXPECT_EQ(l.CashAccount.id, 0);
  }
  // Two different cards find no account, yet only the first card number is named.
  EXPECT_EQ(r.messages, (Msgs{{E,
                               "(4921123412341234). Ei leia sellise numbriga kontot. Kontrollige oma kontode "
                               "haldust. Soovitav on importimine katkestada."}}));
}

// The message names the card's digits, not the pattern they are looked up by.
TEST_F(BankStatementTest, AMissingCashAccountIsNamedByTheCardsDigits) {
  look.accounts.erase(look.accounts.begin() + 3, look.accounts.end());  // no cash accounts
  // SEB's key is "%654321", but the message shows the digits without the "%".
  const StatementImport r = run(kHeader + seb("", "Sularaha kaart...654321 SEB ATM VIRU", "D", "10.00"));
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].CashKey, "%654321");
  EXPECT_EQ(r.messages, (Msgs{{E,
                               "(654321). Ei leia sellise numbriga kontot. Kontrollige oma kontode "
                               "haldust. Soovitav on importimine katkestada."}}));
}

TEST_F(BankStatementTest, LinesImportedBeforeKeepThePayeeAsReadAndAreLocked) {
  // R1 and R2 count as imported before. The fourth line reuses R1 and carries a date that does not
  // exist.
  look.importedBefore = {"R1", "R2"};
  const StatementImport r =
      run(kHeader + hansa("03.01.2008", "", "05.01.2008 10:15 POOD", "1,00", "D", "R1", "K") +
          hansa("03.01.2008", "", "K4921123412341234 ATM", "1,00", "D", "R2", "K") +
          hansa("03.01.2008", "A", "x", "1,00", "D", "") + hansa("32.13.2008", "B", "x", "1,00", "D", "R1"));
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Read);  // a date never written is never read
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(r.lines[i].State, -1);
    EXPECT_FALSE(r.lines[i].Import);
    EXPECT_EQ(r.lines[i].Cash, 0);
  }
  EXPECT_EQ(r.lines[0].Correspondent, "");
  EXPECT_EQ(r.lines[2].State, 1);  // no reference: never taken for imported before
  // Each of the three lines with a reference is checked once; the line without one is not.
  EXPECT_EQ(look.calls.filter("bref=").size(), 3);
  EXPECT_EQ(r.messages, (Msgs{{I, "Mõned read on juba sissekannetesse imporditud. Need read on ilma linnukeseta."}}));
}

TEST_F(BankStatementTest, WhatCannotBeReadStopsTheReadingAtItsLine) {
  // A value quoted in a message is cut to 40 characters followed by "…", as the 5000-digit date
  // shows. A third decimal of an amount is refused.
  const struct {
    const char* name;
    QString bad;
    QString message;
  } cases[] = {
      {"impossible date", hansa("31.02.2008", "B", "x", "1,00"),
       "Rida 3: kuupäeva \"31.02.2008\" ei saa lugeda (oodatakse pp.kk.aaaa). Lugemine lõpetati sellel real."},
      {"other date form", hansa("2008-01-03", "B", "x", "1,00"),
       "Rida 3: kuupäeva \"2008-01-03\" ei saa lugeda (oodatakse pp.kk.aaaa). Lugemine lõpetati sellel real."},
      {"empty date", hansa("", "B", "x", "1,00"),
       "Rida 3: kuupäeva \"\" ei saa lugeda (oodatakse pp.kk.aaaa). Lugemine lõpetati sellel real."},
      {"amount", hansa("03.01.2008", "B", "x", "1,00 EEK"),
       "Rida 3: summat \"1,00 EEK\" ei saa lugeda. Lugemine lõpetati sellel real."},
      {"a fraction of a cent", hansa("03.01.2008", "B", "x", "0,001"),
       "Rida 3: summat \"0,001\" ei saa lugeda. Lugemine lõpetati sellel real."},
      {"a long field is shown cut", hansa(QString(5000, '9'), "B", "x", "1,00"),
       "Rida 3: kuupäeva \"" + QString(40, '9') +
           "…\" ei saa lugeda (oodatakse pp.kk.aaaa). Lugemine lõpetati sellel real."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Row 1 has "10" in field 1 and gives no line, and row 2 with a two-digit year is read. The
    // bad row is row 3, so the USD row after it is never reached and no currency message is added.
    const StatementImport r = run(kHeader + kHansa + ";10\r\n" + hansa("03.01.08", "A", "x", "1,00") + c.bad +
                                  hansa("04.01.2008", "C", "x", "1,00", "D", "R1", "MK", "USD"));
    EXPECT_EQ(r.outcome, StatementImport::Outcome::Stopped);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].Date, QDate(2008, 1, 3));  // dd.MM.yy read too
    EXPECT_EQ(r.messages, (Msgs{{E, c.message}}));  // nothing after the line
  }
}

// Whatever letters a bank sends are read and kept: no line stops the reading.
TEST_F(BankStatementTest, LinesWithAnyLettersAreReadWhole) {
  // Latin letters beyond Estonian and Cyrillic text come through unchanged in payee and details.
  const StatementImport r =
      run(kHeader + hansa("03.01.2008", "SIA Rīgas ūdens", "Rēķins 7", "12,00") +
          hansa("04.01.2008", "Żabka Polska", "Łódź", "3,50") +
          hansa("05.01.2008", "ООО Ромашка", "подарок", "50,00", "C", "R3") +
          hansa("06.01.2008", "UAB Šiaulių", "x", "1,00", "D", "R4"));
  EXPECT_EQ(r.outcome, StatementImport::Outcome::Read);
  EXPECT_TRUE(r.messages.empty());
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0].Correspondent, "SIA Rīgas ūdens");
  EXPECT_EQ(r.lines[0].Details, "Rēķins 7");
  EXPECT_EQ(r.lines[1].Correspondent, "Żabka Polska");
  EXPECT_EQ(r.lines[1].Details, "Łódź");
  EXPECT_EQ(r.lines[2].Correspondent, "ООО Ромашка");
  EXPECT_EQ(r.lines[2].Details, "подарок");
  EXPECT_EQ(r.lines[3].Correspondent, "UAB Šiaulių");
}

TEST(StatementAmount, CommaOrPointAndBlanks) {
  // A point or a comma is the decimal separator; blanks between digit groups and around the number
  // are allowed, and empty or blank text is zero. Decimals beyond the cent pass only as zeros
  // ("12,5000", "-3,100000"), while "1,123456" and "0,001" fail. A parted sign, a blank after the
  // decimals, a tab, an exponent, both separators together and the 14-digit "99999999999999" also
  // fail.
  const struct {
    const char* text;
    bool ok;
    qint64 cents;
  } cases[] = {
      {"12,50", true, 1250},
      {"12.50", true, 1250},
      {" 1 234,56 ", true, 123456},
      {"-3,1", true, -310},
      {"+7", true, 700},
      {"", true, 0},
      {"  ", true, 0},
      {",5", true, 50},
      {"0.125", false, 0},
      {"-0,005", false, 0},
      {"1,234.56", false, 0},
      {"12a", false, 0},
      {"-", false, 0},
      {"1e5", false, 0},
      {"99999999999999", false, 0},
      {"1 ,5", true, 150},
      {"1000 000", true, 100000000},
      {"1,123456", false, 0},
      {"0,001", false, 0},
      {"12,5000", true, 1250},
      {"-3,100000", true, -310},
      {"1,1234567", false, 0},
      {"- 1", false, 0},
      {"1,5 0", false, 0},
      {"1\t000", false, 0},
  };
  for (const auto& c : cases) {
    const std::optional<Money> v = ParseStatementAmount(QString::fromUtf8(c.text));
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    // Dereferences only when a value came back, so a failed has_value expectation cannot crash the
    // loop.
    if (c.ok && v) {
      EXPECT_EQ(v->units(), c.cents) << c.text;
    }
  }
  // A no-break space also separates digit groups.
  EXPECT_EQ(ParseStatementAmount(QString::fromUtf8("1\u00A0000,00")), Cents(100000));
}

TEST_F(BankStatementTest, LearnedProposalsGoToImportableOrdinaryLines) {
  PayeeLearning learning;
  learning.addRow("POOD", 5, "Toit");
  learning.addRow("Hansapank", 6, "Pangatasud");
  learning.addRow("ATM TALLINN", 7, "Muu");
  learning.addRow("Keegi", 8, "Kingid");
  learning.addRow(QString(100, 'N'), 9, "Pikk");
  look.importedBefore = {"OLD"};
  // The KM line's payee becomes the bank's name, which is what finds the "Hansapank" row. The card
  // line's derived payee "POOD" finds the "POOD" row.
  const StatementImport r =
      run(kHeader + hansa("03.01.2008", "", "05.01.2008 10:15 POOD", "1,00", "D", "R1", "K") +
              hansa("03.01.2008", "x", "Kuutasu", "1,00", "D", "R2", "KM") +
              hansa("03.01.2008", "", "K4921123412341234 06.01 12:30 ATM TALLINN", "1,00", "D", "R3", "K") +
              hansa("03.01.2008", "pood", "x", "1,00") + hansa("03.01.2008", "Keegi", "x", "1,00", "?") +
              hansa("03.01.2008", "Keegi", "x", "1,00", "D", "OLD") +
              hansa("03.01.2008", QString(120, 'N'), "x", "1,00"),
          &learning, kAsTheBankWrote);
  QStringList proposals;
  for (const ImportLine& l : r.lines) proposals << QString("%1:%2").arg(l.ProposalId).arg(l.ProposalName);
  EXPECT_EQ(proposals, (QStringList{"5:Toit", "6:Pangatasud", "0:",  // not for a cash withdrawal
                                    "0:",                            // letter case counts
                                    "0:",                            // mark not recognised
                                    "0:",                            // imported before
                                    "9:Pikk"}));                     // cut to 100 to look up
}

TEST_F(BankStatementTest, Code1257FileWithEstonianLetters) {
  // The sample is in code page 1257; the Estonian letters, š and ž included, must decode to these
  // characters.
  const StatementImport r = runFile("hansapank_1257.csv");
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0].Correspondent, "Õunapuu Äri OÜ");
  EXPECT_EQ(r.lines[0].Details, "Šokolaad ja žele");
  EXPECT_EQ(r.lines[1].Correspondent, "Ülle Öövalve");
  EXPECT_EQ(r.lines[1].Details, "õun, ärikas, öö, üle, šašlõkk, žürii");
}

TEST_F(BankStatementTest, CardTextsCutShortGiveEmptyPartsNotOthers) {
  // The card rules cut the details by fixed positions: a text that ends
  // early gives empty parts, never text from elsewhere.
  const QString hansaText = "K4921123412341234 06.01 12:30 ATM TALLINN\\\\X";
  const QString sebText = "Sularaha kaart ...123456 SEB ATM VIRU #1";
  // Padded to 99 so that the text after the padding starts at position 99.
  const QString sampoText =
      QString("ATM SULARAHA VÄLJAMAKSE CARD TRANSACTION 4930 DEEBET ").leftJustified(99) + "1 A>B/C";
  // Hansa cut 1 ("K") is already a withdrawal with an empty key, and cut 17 has no colon, so the
  // payee starts at index 5. Cut 28 ends at the colon, so four characters past it lie beyond the
  // text, and cut 42 keeps a single backslash, which is not cut. SEB cut 17 lacks the marker's
  // last dot, so the bank is named. Sampo cut 40 lacks the phrase's trailing space, so there is no
  // withdrawal.
  const struct {
    const char* bank;
    int cut;  // characters of the details kept
    QString payee;
    int cash;
    QString key;
  } cases[] = {
      {"Hansapank", 0, "", 0, ""},
      {"Hansapank", 1, "", 1, ""},
      {"Hansapank", 2, "", 1, "4"},
      {"Hansapank", 17, "123412341234", 1, "4921123412341234"},
      {"Hansapank", 28, "", 1, "4921123412341234"},
      {"Hansapank", 30, "", 1, "4921123412341234"},
      {"Hansapank", 31, "A", 1, "4921123412341234"},
      {"Hansapank", 34, "ATM", 1, "4921123412341234"},
      {"Hansapank", 42, "ATM TALLINN\\", 1, "4921123412341234"},
      {"Hansapank", 44, "ATM TALLINN", 1, "4921123412341234"},
      {"SEB", 0, "SEB Eesti Ühispank", 0, ""},
      {"SEB", 17, "SEB Eesti Ühispank", 0, ""},
      {"SEB", 18, "", 0, ""},
      {"SEB", 21, "", 0, ""},
      {"SEB", 28, "SEB", 0, ""},
      {"SEB", 32, "SEB ATM", 1, "%123456"},
      {"SEB", 38, "SEB ATM VIRU", 1, "%123456"},
      {"Sampo", 40, "Sampo pank", 0, ""},
      {"Sampo", 41, "", 1, ""},
      {"Sampo", 45, "", 1, "4930"},
      {"Sampo", 52, "", 1, "4930 DEEBET"},
      {"Sampo", 53, "", 1, "4930 DEEBET"},
      {"Sampo", 100, "", 1, "4930 DEEBET"},
      {"Sampo", 102, "", 1, "4930 DEEBET"},
      {"Sampo", 103, "1 A", 1, "4930 DEEBET"},
      {"Sampo", 106, "1 A", 1, "4930 DEEBET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bank) + " " + std::to_string(c.cut));
    ImportLine l;
    // c.bank is a pointer; wrapping the literal in std::string makes this a text comparison.
    if (c.bank == std::string("Hansapank")) {
      l = only(run(kHeader + hansa("03.01.2008", "", hansaText.left(c.cut), "5,00", "D", "R1", "K")));
    } else if (c.bank == std::string("SEB")) {
      l = only(run(kHeader + seb("", sebText.left(c.cut), "D", "1.00")));
    } else {
      const StatementImport r = run(sampoFile(sampo("", sampoText.left(c.cut), "1,00", "")));
      ASSERT_EQ(r.lines.size(), 5u);
      l = r.lines[1];
    }
    EXPECT_EQ(l.Correspondent, c.payee);
    EXPECT_EQ(l.Cash, c.cash);
    EXPECT_EQ(l.CashKey, c.key);
  }
}

}  // namespace
}  // namespace sentor
