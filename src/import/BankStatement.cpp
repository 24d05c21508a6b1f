#include "import/BankStatement.h"

#include "common/Charset.h"
#include "import/Iban.h"
#include "import/PayeeLearning.h"
#include "import/StatementRules.h"

#include <algorithm>

namespace sentor {

namespace {

using namespace statement_text;

const QString kCurrencyLine = QStringLiteral("Valuutatehingutega ei arveldata (rida %1)");
const QString kSampoCash = QStringLiteral("ATM SULARAHA VÄLJAMAKSE CARD TRANSACTION ");
const QString kCashDetailsPrefix = QStringLiteral("ATM ");

// Field numbers of one bank's lines.
struct Layout {
  int date, payee, details, currency, reference;
  const char* defaultPayee;  // for an empty payee; null when the bank has none
  DateForm dateForm;
};
const Layout kHansapank{2, 3, 4, 6, 8, nullptr, DateForm::Dotted};
const Layout kSeb{2, 4, 11, 13, 10, "SEB Eesti Ühispank", DateForm::Dotted};
const Layout kSampo{1, 3, 5, 8, 10, "Sampo pank", DateForm::Dotted};
// LHV's first 15 fields follow SEB's order.
const Layout kLhv{2, 4, 11, 13, 10, "LHV Pank", DateForm::Iso};

const Layout& layoutOf(Bank bank) {
  switch (bank) {
    case Bank::Hansapank: return kHansapank;
    case Bank::Seb: return kSeb;
    case Bank::Lhv: return kLhv;
    default: return kSampo;
  }
}

// Leading and trailing blanks and control characters off.
QString trimmed(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s.at(b).unicode() <= 0x20) ++b;
  while (e > b && s.at(e - 1).unicode() <= 0x20) --e;
  return s.mid(b, e - b);
}

// The text from a character position counted from 1; empty when the position
// lies outside the text.
QString from(const QString& s, qsizetype pos) { return pos < 1 || pos > s.size() ? QString() : s.mid(pos - 1); }
QString part(const QString& s, qsizetype pos, qsizetype count) {
  return pos < 1 || pos > s.size() ? QString() : s.mid(pos - 1, count);
}

bool isBlank(const QStringList& row) {
  for (const QString& cell : row)
    if (!cell.isEmpty()) return false;
  return true;
}

// A line's signed amount by its bank's rule; the text that could not be read
// goes to bad.
Money signedAmount(Bank bank, const StatementTable& t, int row, int& kind, QString& bad) {
  auto read = [&](int col) {
    const std::optional<Money> v = ParseStatementAmount(t.field(row, col));
    if (!v && bad.isNull()) bad = t.field(row, col);
    return v.value_or(Money());
  };
  auto mark = [&](const char* out1, const char* out2, const char* in1, const char* in2) {
    const QString& m = t.field(row, 7);
    if (m == QLatin1String(out1) || m == QLatin1String(out2)) return -1;
    if (m == QLatin1String(in1) || m == QLatin1String(in2)) return 1;
    return 0;
  };
  switch (bank) {
    case Bank::Hansapank:
      kind = mark("D", "KR", "K", "DR");
      return read(5) * kind;
    case Bank::Seb:
      kind = mark("D", "CR", "C", "DR");
      return read(8) * kind - read(12);
    case Bank::Lhv: {
      // The amount carries its own sign beside the mark: the mark alone
      // decides, and a fee is always money out.
      kind = mark("D", "D", "C", "C");
      return read(8).abs() * kind - read(12).abs();
    }
    default:
      if (!trimmed(t.field(row, 7)).isEmpty()) {
        kind = 1;
        return read(7);
      }
      kind = -1;
      return -read(6);
  }
}

struct CashKey {
  QString key;      // as looked up and named in the message
  QString text;     // the characters taken from the details
  bool like = false;
};

// Card payees and cash withdrawals. Returns the cash account key of a
// withdrawal, or nothing. LHV's lines name the payee in their own field.
std::optional<CashKey> applyCardRules(Bank bank, const StatementTable& t, int row, ImportLine& line) {
  const QString& d = line.Details;
  std::optional<CashKey> cash;
  if (bank == Bank::Lhv) return cash;
  if (bank == Bank::Hansapank) {
    if (!line.Correspondent.isEmpty() || t.field(row, 9) != QLatin1String("K")) return cash;
    QString p = d;
    const qsizetype pair = p.indexOf(QLatin1String("\\\\"));
    if (pair >= 0) p = p.left(pair);
    p = trimmed(p).mid(2);
    const qsizetype colon = p.indexOf(QLatin1Char(':'));
    line.Correspondent = trimmed(colon >= 0 ? p.mid(colon + 4) : from(p, 4));
    if (d.size() >= 1 && d.at(0) == QLatin1Char('K') && (d.size() < 2 || d.at(1) != QLatin1Char(':'))) {
      const QString key = trimmed(part(d, 2, 16));
      cash = CashKey{key, key, false};
    }
  } else if (bank == Bank::Seb) {
    qsizetype m = d.indexOf(QLatin1String("kaart ..."));
    qsizetype q;  // position (from 1) just after the marker
    if (m >= 0) {
      q = m + 1 + 9;
    } else {
      m = d.indexOf(QLatin1String("kaart..."));
      if (m < 0) return cash;
      q = m + 1 + 8;
    }
    QString payee = trimmed(from(d, q + 6));
    const qsizetype hash = payee.indexOf(QLatin1Char('#'));
    if (hash >= 0) payee = trimmed(payee.left(hash));
    line.Correspondent = payee;
    if (d.contains(QLatin1String(" ATM"))) {
      const QString card = trimmed(part(d, q, 6));
      cash = CashKey{QLatin1Char('%') + card, card, true};
    }
  } else {
    if (d.contains(kSampoCash)) {
      const QString p = trimmed(from(d, 100));
      const qsizetype space = p.indexOf(QLatin1Char(' '));
      line.Correspondent = space >= 0 ? trimmed(p.mid(space)) : QString();
      const QString key = trimmed(part(d, 41, 16));
      cash = CashKey{key, key, true};
    }
    if (d.contains(QLatin1String("DEEBET "))) {
      const QString p = from(d, 65);
      const qsizetype space = p.indexOf(QLatin1Char(' '));
      qsizetype end = p.indexOf(QLatin1Char('>'));
      if (end < 0) end = p.indexOf(QLatin1Char('/'));
      line.Correspondent = (space < 0 || end < 0 || end < space) ? QString() : trimmed(p.mid(space, end - space));
    }
  }
  if (cash) line.CashDetails = kCashDetailsPrefix + trimmed(part(d, 17, 10));
  return cash;
}

}  // namespace

Bank BankOfIban(const QString& iban) {
  const QString code = EstonianBankCode(iban);
  if (code == QLatin1String("22")) return Bank::Hansapank;
  if (code == QLatin1String("10")) return Bank::Seb;
  if (code == QLatin1String("33")) return Bank::Sampo;
  if (code == QLatin1String("77")) return Bank::Lhv;
  return Bank::Unknown;
}

Bank RecogniseBank(const QString& accountNumber) {
  const QStringView code = QStringView(accountNumber).left(2);
  if (code == QLatin1String("22") || code == QLatin1String("11")) return Bank::Hansapank;
  if (code == QLatin1String("10")) return Bank::Seb;
  if (code == QLatin1String("33")) return Bank::Sampo;
  return Bank::Unknown;
}

QString BankName(Bank bank) {
  switch (bank) {
    case Bank::Hansapank: return QStringLiteral("Hansapank");
    case Bank::Seb: return QStringLiteral("SEB Eesti Ühispank");
    case Bank::Sampo: return QStringLiteral("Sampo pank");
    case Bank::Lhv: return QStringLiteral("LHV Pank");
    default: return QString();
  }
}

std::optional<Money> ParseStatementAmount(const QString& text) {
  const QString s = trimmed(text);
  if (s.isEmpty()) return Money();
  // Banks group the whole part with blanks as they please; the money parser
  // takes groups of three only, so those blanks go before it reads the rest.
  QString plain;
  bool digit = false, point = false;
  int decimals = 0;
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if (u == ' ' || u == 0xA0) {
      if (!digit || point) return std::nullopt;
      continue;
    }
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
  return Money::parse(plain, ExtraDecimals::Round);
}

namespace {

// The bank and the account of a table: by the IBAN or the domestic number in
// field 0 of line 1. False after the message of a refusal.
bool recognise(const StatementTable& t, ImportLookups& lookups, StatementRules& rules, StatementImport& r) {
  if (t.rowCount() < 2) {
    rules.message(MsgKind::Error, kNoLines);
    return false;
  }
  const QString& number = t.field(1, 0);
  const QString iban = CompactIban(number);
  const bool byIban = iban.startsWith(QLatin1String("EE"));  // other countries' banks send camt.053
  if (byIban) {
    if (!IsEstonianIbanForm(iban) || !IbanCheckDigitsOk(iban)) {
      rules.message(MsgKind::Error, kBadIban.arg(ShownField(number)));
      return false;
    }
    r.bank = BankOfIban(iban);
  } else {
    r.bank = RecogniseBank(number);
  }
  if (r.bank == Bank::Unknown) {
    rules.message(MsgKind::Error, kUnknownBank);
    return false;
  }
  const std::optional<AccountRef> account =
      byIban ? FindAccountByIban(lookups, iban) : lookups.AccountByNumber(number);
  if (!account) {
    rules.message(MsgKind::Error, kUnknownAccount.arg(number));
    return false;
  }
  r.account = *account;
  return true;
}

}  // namespace

StatementImport InterpretStatement(const StatementTable& t, ImportLookups& lookups, const PayeeLearning* learning,
                                   const ImportOptions& options) {
  StatementImport r;
  StatementRules rules(r, lookups, learning, options);
  if (!recognise(t, lookups, rules, r)) return r;
  r.outcome = StatementImport::Outcome::Read;
  const QString& number = t.field(1, 0);
  const Layout& f = layoutOf(r.bank);
  const int rows = t.rowCount();
  r.lines.reserve(static_cast<size_t>(rows));

  for (int row = 0; row < rows; ++row) {
    bool listedOnly = false;  // Sampo pank's opening line and closing lines
    if (r.bank == Bank::Hansapank) {
      bool isInt = false;
      if (t.field(row, 1).trimmed().toInt(&isInt) != 20 || !isInt) continue;
    } else {
      // A blank line belongs to no account: it is passed over without a word.
      if (row == 0 || isBlank(t.rows.at(row))) continue;
      if (r.bank == Bank::Sampo && (row == 1 || row >= rows - 3)) {
        listedOnly = true;
      } else if (t.field(row, 0) != number) {
        rules.once(StatementRules::OneAccount, MsgKind::Error, kOneAccount);
        continue;
      }
    }
    QDate date;
    const bool dateRead = ParseStatementDate(t.field(row, f.date), f.dateForm, date);
    if (!listedOnly && rules.skippedAsForeign(t.field(row, f.currency), date,
                                              r.bank == Bank::Sampo ? kCurrencyLine.arg(row) : kCurrency))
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
    line.Amount = signedAmount(r.bank, t, row, line.Kind, badAmount);
    if (line.Correspondent.isEmpty() && f.defaultPayee) line.Correspondent = QString::fromUtf8(f.defaultPayee);
    if (r.bank == Bank::Hansapank) {
      const QString& type = t.field(row, 9);
      if (type == QLatin1String("TT") || type == QLatin1String("M") || type == QLatin1String("KM"))
        line.Correspondent = QStringLiteral("Hansapank");
    }

    if (listedOnly) {
      line.State = -1;
      r.lines.push_back(std::move(line));
      continue;
    }
    const bool read = rules.add(std::move(line), dateRead, badAmount, f.dateForm, [&](ImportLine& l) {
      if (const std::optional<CashKey> cash = applyCardRules(r.bank, t, row, l))
        rules.findCashAccount(l, cash->key,
                              cash->like ? StatementRules::KeyMatch::Like : StatementRules::KeyMatch::Exact,
                              cash->text.isEmpty());
    });
    if (!read) return r;
  }
  return r;
}

StatementImport InterpretStatement(const StatementFile& file, ImportLookups& lookups, const PayeeLearning* learning,
                                   const ImportOptions& options) {
  return file.format == StatementFormat::Camt053 ? InterpretCamt053(file.camt, lookups, learning, options)
                                                 : InterpretStatement(file.table, lookups, learning, options);
}

// ---- Database look-ups ------------------------------------------------------

namespace {

constexpr long kErrStringTruncation = 335544914;

// Opens the query; false when a parameter is longer than its column, so that
// no stored value can equal it.
bool openFitting(db::Query& query) {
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

DbImportLookups::DbImportLookups(db::Connection& conn, db::Transaction& tra, qint64 boundary)
    : exact_(conn, tra, "select id,name from accounts where number=:ACC and id>-1"),
      like_(conn, tra, "select id,name from accounts where number like :ACC and id>-1"),
      compact_(conn, tra, "select id,name from accounts where replace(number,' ','')=:ACC and id>-1"),
      references_(conn, tra, "select bref from movements where bref is not null and id<:ID"),
      number_(conn, tra, "select number from accounts where id=:ID"),
      boundary_(boundary) {}

std::optional<AccountRef> DbImportLookups::find(db::Query& query, const QString& key) {
  if (!IsStorableText(key)) return std::nullopt;
  query.setParam("ACC", key);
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

std::optional<AccountRef> DbImportLookups::AccountByNumber(const QString& number) {
  const auto it = exactFound_.constFind(number);
  if (it != exactFound_.constEnd()) return *it;
  return *exactFound_.insert(number, find(exact_, number));
}

std::optional<AccountRef> DbImportLookups::AccountLike(const QString& pattern) {
  const auto it = likeFound_.constFind(pattern);
  if (it != likeFound_.constEnd()) return *it;
  return *likeFound_.insert(pattern, find(like_, pattern));
}

std::optional<AccountRef> DbImportLookups::AccountByCompactNumber(const QString& number) {
  const auto it = compactFound_.constFind(number);
  if (it != compactFound_.constEnd()) return *it;
  return *compactFound_.insert(number, find(compact_, number));
}

// The database compares texts with trailing blanks ignored; so does this.
static QString comparable(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.left(end);
}

bool DbImportLookups::ImportedBefore(const QString& reference) {
  // Every reference of the older entries, read once: BREF has no index, so a
  // query per statement line would read the whole table for each line.
  if (!referencesRead_) {
    references_.setParam("ID", boundary_);
    for (references_.open(); !references_.eof(); references_.next())
      olderReferences_.insert(comparable(references_.field("BREF").asString()));
    references_.close();
    referencesRead_ = true;
  }
  return olderReferences_.contains(comparable(reference));
}

qint64 DbImportLookups::TakeBoundary(db::Connection& conn, db::Transaction& tra) {
  return db::GenId(conn, tra, "GEN_TRANSFER", 1);
}

qint64 DbImportLookups::PeekBoundary(db::Connection& conn, db::Transaction& tra) {
  return db::GenId(conn, tra, "GEN_TRANSFER", 0) + 1;
}

}  // namespace sentor
