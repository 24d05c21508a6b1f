#pragma once
// The banks' delimited statement formats, one record per format: how a file
// is known for it, where its fields are, how its amounts, payees, card
// payments and cash withdrawals are read, which rows are transactions, and
// the bank's statement page. The reading applies the record that recognises
// the file and no other; a file that none recognises is refused.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "import/ImportLine.h"
#include "import/StatementFile.h"

namespace sentor {

// Dotted: "dd.mm.yyyy" as the user types dates. Iso: "yyyy-mm-dd", the
// dotted form read too.
enum class DateForm { Dotted, Iso };

// Leading and trailing blanks and control characters off.
QString StatementTrimmed(const QString& s);
// The text from a character position counted from 1; empty when the position
// lies outside the text. Part: at most count characters of it.
QString TextFrom(const QString& s, qsizetype pos);
QString TextPart(const QString& s, qsizetype pos, qsizetype count);

// One row of a statement table as a format's rules see it.
struct StatementRow {
  const StatementTable& table;
  int row;
  const QString& field(int col) const { return table.field(row, col); }
};

// What a row of the file is to the reading.
enum class RowUse {
  Skip,    // passed over without a word
  Listed,  // listed with the import box off and locked (balances)
  Line,    // a transaction line
};

// The cash account of a withdrawal, as a card rule finds it.
struct CashKey {
  QString key;        // looked up, and named in the message when not found
  QString text;       // the characters taken from the details: none, no look-up
  bool like = false;  // looked up with LIKE ("%" and "_" wildcards)
};

// Which rows are transaction lines; row counts from 0 (the header).
using RowFilter = std::function<RowUse(const StatementTable& table, int row)>;
// The signed amount of a row and its kind (1 in, -1 out, 0 the mark is not
// recognised); the text of the first field that is not an amount goes to bad.
using AmountRule = std::function<Money(const StatementRow& row, int& kind, QString& bad)>;
// Card payees and cash withdrawals, on an importable line whose fields are
// filled: may set the payee; returns the cash account's key of a withdrawal.
// A withdrawal's entry details, unless the rule sets them, are "ATM " and
// the ten characters from position 17 of the details, trimmed.
using CardRule = std::function<std::optional<CashKey>(const StatementRow& row, ImportLine& line)>;

// Field numbers of a format's lines.
struct StatementFields {
  int date = -1, payee = -1, details = -1, currency = -1, reference = -1;
};

// Lines of these transaction types name the bank as payee, whatever the
// payee field says.
struct TypePayee {
  int field = -1;  // none when -1
  QStringList types;
  QString payee;
};

// The bank's button in the import window: its caption, its key in [Import]
// of sentor.ini and the page opened when the key is not set.
struct StatementPage {
  QString caption;
  QString key;
  QString defaultUrl;
};

struct BankFormat {
  QString name;                // the bank's name as shown
  QStringList numberPrefixes;  // a domestic account number (field 0 of line 1) that starts so
  QStringList ibanBankCodes;   // an Estonian IBAN with this bank code
  StatementFields fields;
  DateForm dateForm = DateForm::Dotted;
  RowFilter rows;
  // Field 0 of every line must be the statement's account; other lines are
  // skipped with "Palun eksportige pangast üks konto korraga!".
  bool oneAccountPerFile = true;
  AmountRule amount;
  QString defaultPayee;  // for an empty payee; empty: none
  TypePayee typePayee;
  CardRule card;  // none: the format has no card or cash lines
  // "Valuutatehingutega ei arveldata" names the first foreign line.
  bool currencyMessageNamesLine = false;
  StatementPage page;
};

using BankFormatTable = std::vector<BankFormat>;

// The formats read, in the order of the import window's bank buttons.
const BankFormatTable& BankFormats();

// The first format whose number prefix the domestic account number starts
// with, or whose IBAN bank code the Estonian IBAN carries; null when none.
const BankFormat* FormatOfNumber(const BankFormatTable& formats, const QString& number);
const BankFormat* FormatOfIban(const BankFormatTable& formats, const QString& iban);

// Building blocks of the rules.

// A debit/credit mark in one field and the amount in another; the mark
// alone gives the sign. A fee, when given, is subtracted from the signed
// amount.
struct MarkedAmount {
  int mark = -1;
  QStringList out, in;  // marks of money out and in, letter case exact
  int amount = -1;
  int fee = -1;  // none when -1
  // The amount and the fee carry a sign of their own, which is ignored: the
  // fee is always money out.
  bool ownSignIgnored = false;
};
AmountRule MarkedAmountRule(const MarkedAmount& rule);
// Money out and in in fields of their own: a line with text in the in field
// is money in, any other money out.
AmountRule OutInAmountRule(int out, int in);

// Only rows whose field reads, trimmed, as the integer are lines; all others
// are passed over.
RowFilter RecordTypeRows(int field, int type);
// Every row after the header that is not blank; the first listedFirst and
// the last listedLast rows of the file are listed only.
RowFilter RowsAfterHeader(int listedFirst = 0, int listedLast = 0);

}  // namespace sentor
