#include "import/BankStatement.h"

#include "import/Iban.h"
#include "import/PayeeLearning.h"
#include "import/StatementRules.h"

#include <algorithm>

namespace sentor {

namespace {

using namespace statement_text;

// The %1 takes the row index, so the message names the table row of the foreign-currency line; it
// is used only for formats with currencyMessageNamesLine.
const QString kCurrencyLine = QStringLiteral("Valuutatehingutega ei arveldata (rida %1)");
const QString kCashDetailsPrefix = QStringLiteral("ATM ");

}  // namespace

// Worked: "1 234,56" drops the blank and reads 1234,56; "1,500000" passes, since only zeros follow
// the second decimal. "0,001", "1,5000000" and "- 5" (a blank before any digit) all give nullopt.
// Empty text gives the zero Money.
std::optional<Money> ParseStatementAmount(const QString& text) {
  const QString s = StatementTrimmed(text);
  if (s.isEmpty()) return Money();
  // Banks group the whole part with blanks as they please; the money parser
  // takes groups of three only, so those blanks go before it reads the rest.
  QString plain;
  // digit means a digit has been seen, point means a comma or point has, and decimals counts the
  // digits after it.
  bool digit = false, point = false;
  int decimals = 0;
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if (u == ' ' || u == 0xA0) {
      if (!digit || point) return std::nullopt;
      continue;
    }
    // Any other whitespace, a tab for one, makes the text no amount.
    if (c.isSpace()) return std::nullopt;
    if (u == ',' || u == '.') point = true;
    if (u >= '0' && u <= '9') {
      digit = true;
      // A fraction of a cent is no amount a bank books: rounding it away
      // would make a line of 0,001 an importable 0,00. Zeros are padding.
      if (point && ++decimals > 2 && (u != '0' || decimals > 6)) return std::nullopt;
    }
    plain += c;
  }
  // Round lets the zero padding through; by the check above, only zeros can lie past the second
  // decimal.
  return Money::parse(plain, ExtraDecimals::Round);
}

namespace {

// The bank and the account of a table: by the IBAN or the domestic number in
// field 0 of line 1. False after the message of a refusal.
bool recognise(const StatementTable& t, const BankFormatTable& formats, ImportLookups& lookups, StatementRules& rules,
               StatementImport& r) {
  // Row 1, not row 0, carries the account, so a table needs at least two rows; fewer is refused
  // with the no-lines message.
  if (t.rowCount() < 2) {
    rules.message(MsgKind::Error, kNoLines);
    return false;
  }
  const QString& number = t.field(1, 0);
  // CompactIban is empty unless the text has IBAN form, so a domestic number never takes the IBAN
  // branch.
  const QString iban = CompactIban(number);
  const bool byIban = iban.startsWith(QLatin1String("EE"));  // other countries' banks send camt.053
  if (byIban) {
    // An EE IBAN must have the Estonian form and pass mod 97 before any format is looked up; a
    // mistyped one is refused rather than tried as a domestic number.
    if (!IsEstonianIbanForm(iban) || !IbanCheckDigitsOk(iban)) {
      rules.message(MsgKind::Error, kBadIban.arg(ShownField(number)));
      return false;
    }
    r.bank = FormatOfIban(formats, iban);
  } else {
    r.bank = FormatOfNumber(formats, number);
  }
  if (!r.bank) {
    rules.message(MsgKind::Error, kUnknownBank);
    return false;
  }
  const std::optional<AccountRef> account = byIban ? FindAccountByIban(lookups, iban) : lookups.accountByNumber(number);
  if (!account) {
    rules.message(MsgKind::Error, kUnknownAccount.arg(number));
    return false;
  }
  r.account = *account;
  return true;
}

}  // namespace

StatementImport InterpretStatement(const StatementTable& t, ImportLookups& lookups, const PayeeLearning* learning,
                                   const ImportOptions& options, const BankFormatTable& formats) {
  // r.outcome keeps its default Refused until recognition succeeds, so each early return yields a
  // refused import with its message.
  StatementImport r;
  StatementRules rules(r, lookups, learning, options);
  if (!recognise(t, formats, lookups, rules, r)) return r;
  r.outcome = StatementImport::Outcome::Read;
  const BankFormat& bank = *r.bank;
  const StatementFields& f = bank.fields;
  const QString& number = t.field(1, 0);
  const int rows = t.rowCount();
  r.lines.reserve(static_cast<size_t>(rows));
  // First pass: the references of all non-skipped rows, cut as the lines will be, go to the
  // look-ups before any line is judged, so DbImportLookups can ask about them in batches.
  QStringList references;
  for (int row = 0; row < rows; ++row)
    if (bank.rows(t, row) != RowUse::Skip) references << t.field(row, f.reference).left(kReferenceLength);
  lookups.expectReferences(references);

  for (int row = 0; row < rows; ++row) {
    const RowUse use = bank.rows(t, row);
    if (use == RowUse::Skip) continue;
    // Listed rows are shown but never importable: they skip the one-account and currency checks
    // and the rules, and go in with State -1.
    const bool listedOnly = use == RowUse::Listed;
    if (!listedOnly && bank.oneAccountPerFile && t.field(row, 0) != number) {
      rules.once(StatementRules::OneAccount, MsgKind::Error, kOneAccount);
      continue;
    }
    QDate date;
    // The date is parsed even when that fails; rules.add receives dateRead and decides whether the
    // failure stops the reading.
    const bool dateRead = ParseStatementDate(t.field(row, f.date), bank.dateForm, date);
    if (!listedOnly && rules.skippedAsForeign(t.field(row, f.currency), date,
                                              bank.currencyMessageNamesLine ? kCurrencyLine.arg(row) : kCurrency))
      continue;

    ImportLine line;
    line.LineNo = row;
    line.AccountName = r.account.name;
    line.DateText = t.field(row, f.date);
    line.Date = date;
    line.Correspondent = t.field(row, f.payee);
    line.Details = t.field(row, f.details);
    line.Reference = t.field(row, f.reference).left(kReferenceLength);
    QString badAmount;
    // bank.amount sets line.Kind and, for text it cannot read, fills badAmount, which rules.add
    // then receives.
    line.Amount = bank.amount(StatementRow{t, row}, line.Kind, badAmount);
    // The default payee fills only an empty payee field; a matching transaction type then
    // overrides any payee.
    if (line.Correspondent.isEmpty()) line.Correspondent = bank.defaultPayee;
    if (bank.typePayee.field >= 0 && bank.typePayee.types.contains(t.field(row, bank.typePayee.field)))
      line.Correspondent = bank.typePayee.payee;

    if (listedOnly) {
      line.State = -1;
      r.lines.push_back(std::move(line));
      continue;
    }
    // The callback runs inside rules.add on the line being kept; for formats with a card function
    // it finds cash withdrawals and their cash account.
    const bool read = rules.add(std::move(line), dateRead, badAmount, bank.dateForm, [&](ImportLine& l) {
      if (!bank.card) return;
      const std::optional<CashKey> cash = bank.card(StatementRow{t, row}, l);
      if (!cash) return;
      // An empty CashDetails gets "ATM " plus a trimmed part of the details, taken by TextPart at
      // 17 and 10.
      if (l.CashDetails.isEmpty()) l.CashDetails = kCashDetailsPrefix + StatementTrimmed(TextPart(l.Details, 17, 10));
      rules.findCashAccount(l, cash->key, cash->like ? StatementRules::KeyMatch::Like : StatementRules::KeyMatch::Exact,
                            cash->text.isEmpty());
    });
    // A false from rules.add ends the reading at once: later rows are not looked at, and the lines
    // before stay in r.
    if (!read) return r;
  }
  return r;
}

StatementImport InterpretStatement(const StatementFile& file, ImportLookups& lookups, const PayeeLearning* learning,
                                   const ImportOptions& options, const BankFormatTable& formats) {
  // camt.053 files go to InterpretCamt053; every other format is read as a table.
  return file.format == StatementFormat::Camt053 ? InterpretCamt053(file.camt, lookups, learning, options, formats)
                                                 : InterpretStatement(file.table, lookups, learning, options, formats);
}

// ---- Database look-ups ------------------------------------------------------

namespace {

constexpr long kErrStringTruncation = 335544914;

// Opens the query; false when a parameter is longer than its column, so that
// no stored value can equal it.
bool openFitting(db::Query& query) {
  // Only errors carrying kErrStringTruncation become false; every other database error is
  // rethrown. The query is closed so it can take new parameters and be opened again.
  try {
    query.open();
    return true;
  } catch (const db::DbError& e) {
    if (!e.hasCode(kErrStringTruncation)) throw;
    query.close();
    return false;
  }
}

}  // namespace

namespace {

constexpr int kReferencesAsked = 16;

// Builds an IN list of kReferencesAsked placeholders, :R0 to :R15, plus :ID for the boundary.
QString referencesSql() {
  QStringList places;
  for (int i = 0; i < kReferencesAsked; ++i) places << QString(":R%1").arg(i);
  return "select bref from movements where bref in (" + places.join(",") + ") and id+0<:ID";
}

}  // namespace

DbImportLookups::DbImportLookups(db::Connection& conn, db::Transaction& tra, qint64 boundary)
    : exact_(conn, tra, "select id,name from accounts where number=:ACC and id>-1"),
      like_(conn, tra, "select id,name from accounts where number like :ACC and id>-1"),
      compact_(conn, tra, "select id,name from accounts where replace(number,' ','')=:ACC and id>-1"),
      // By the reference's index alone: the id is compared only on what it finds.
      references_(conn, tra, referencesSql()),
      number_(conn, tra, "select number from accounts where id=:ID"),
      boundary_(boundary) {}

// Only the first row found is used. The account's number comes from a second query on its id; if
// that finds nothing, a.number stays default.
std::optional<AccountRef> DbImportLookups::find(db::Query& query, const QString& key) {
  query.setParam("ACC", key);
  // A key too long for the column gives nullopt without reading any row.
  if (!openFitting(query)) return std::nullopt;
  if (query.eof()) {
    query.close();
    return std::nullopt;
  }
  AccountRef a;
  a.id = query.field("ID").asInt();
  a.name = query.field("NAME").asString();
  query.close();
  number_.setParam("ID", a.id);
  number_.open();
  if (!number_.eof()) a.number = number_.field("NUMBER").asString();
  number_.close();
  return a;
}

std::optional<AccountRef> DbImportLookups::accountByNumber(const QString& number) {
  // Misses are cached as nullopt too, so a number looked up again costs no query, whether it was
  // found or not. insert returns the stored entry, which is passed back.
  const auto it = exactFound_.constFind(number);
  if (it != exactFound_.constEnd()) return *it;
  return *exactFound_.insert(number, find(exact_, number));
}

std::optional<AccountRef> DbImportLookups::accountLike(const QString& pattern) {
  const auto it = likeFound_.constFind(pattern);
  if (it != likeFound_.constEnd()) return *it;
  return *likeFound_.insert(pattern, find(like_, pattern));
}

std::optional<AccountRef> DbImportLookups::accountByCompactNumber(const QString& number) {
  const auto it = compactFound_.constFind(number);
  if (it != compactFound_.constEnd()) return *it;
  return *compactFound_.insert(number, find(compact_, number));
}

// The database compares texts with trailing blanks ignored; so does this.
static QString comparable(const QString& text) {
  // Only the space character is stripped, and only at the end; leading blanks and other whitespace
  // stay.
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.left(end);
}

void DbImportLookups::askReferences(const QStringList& references) {
  QStringList wanted;
  for (const QString& r : references) {
    const QString key = comparable(r);
    // Empty keys and keys already asked are never sent. A key is marked in asked_ before its
    // answer arrives, so a duplicate within one list goes only once.
    if (key.isEmpty() || asked_.contains(key)) continue;
    asked_.insert(key);
    wanted << key;
  }
  // Worked: 20 new keys make two queries, keys 0 to 15 and then 16 to 19, with R4 to R15 bound to
  // NULL, which matches no bref.
  for (qsizetype from = 0; from < wanted.size(); from += kReferencesAsked) {
    for (int i = 0; i < kReferencesAsked; ++i) {
      const qsizetype k = from + i;
      references_.setParam(QString("R%1").arg(i), k < wanted.size() ? db::SqlValue(wanted[k]) : db::SqlValue());
    }
    references_.setParam("ID", boundary_);
    if (!openFitting(references_)) {
      // One of them is longer than the column, so on no entry; the others are asked alone.
      if (wanted.size() > 1)
        for (qsizetype k = from; k < std::min(from + kReferencesAsked, wanted.size()); ++k) {
          // Each key is removed from asked_ first, or the single-key call would skip it as already
          // asked. A single key that is itself too long stays asked with no older reference, so it
          // counts as never imported.
          asked_.remove(wanted[k]);
          askReferences({wanted[k]});
        }
      continue;
    }
    for (; !references_.eof(); references_.next())
      olderReferences_.insert(comparable(references_.field("BREF").asString()));
    references_.close();
  }
}

void DbImportLookups::expectReferences(const QStringList& references) { askReferences(references); }

bool DbImportLookups::wasImportedBefore(const QString& reference) {
  const QString key = comparable(reference);
  // A reference the file did not list is asked about on its own, once.
  if (!asked_.contains(key)) askReferences({key});
  return olderReferences_.contains(key);
}

qint64 DbImportLookups::takeBoundary(db::Connection& conn, db::Transaction& tra) {
  // Moves GEN_TRANSFER on by one and returns its new value.
  return db::GenId(conn, tra, "GEN_TRANSFER", 1);
}

qint64 DbImportLookups::peekBoundary(db::Connection& conn, db::Transaction& tra) {
  // Step 0 reads the generator without moving it; adding 1 gives what takeBoundary would return
  // now.
  return db::GenId(conn, tra, "GEN_TRANSFER", 0) + 1;
}

}  // namespace sentor
