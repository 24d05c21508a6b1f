#include "import/BankFormats.h"

#include "import/BankStatement.h"
#include "import/Iban.h"

namespace sentor {

QString StatementTrimmed(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s.at(b).unicode() <= 0x20) ++b;
  while (e > b && s.at(e - 1).unicode() <= 0x20) --e;
  return s.mid(b, e - b);
}

QString TextFrom(const QString& s, qsizetype pos) { return pos < 1 || pos > s.size() ? QString() : s.mid(pos - 1); }

QString TextPart(const QString& s, qsizetype pos, qsizetype count) {
  return pos < 1 || pos > s.size() ? QString() : s.mid(pos - 1, count);
}

// ---- Building blocks ----------------------------------------------------------

AmountRule MarkedAmountRule(const MarkedAmount& rule) {
  return [rule](const StatementRow& row, int& kind, QString& bad) {
    auto read = [&](int col) {
      const std::optional<Money> v = ParseStatementAmount(row.field(col));
      if (!v && bad.isNull()) bad = row.field(col);
      const Money value = v.value_or(Money());
      return rule.ownSignIgnored ? value.abs() : value;
    };
    const QString& mark = row.field(rule.mark);
    kind = rule.out.contains(mark) ? -1 : rule.in.contains(mark) ? 1 : 0;
    // Of a line where neither can be read, the fee is the one named.
    const Money fee = rule.fee >= 0 ? read(rule.fee) : Money();
    return read(rule.amount) * kind - fee;
  };
}

AmountRule OutInAmountRule(int out, int in) {
  return [out, in](const StatementRow& row, int& kind, QString& bad) {
    const int col = StatementTrimmed(row.field(in)).isEmpty() ? out : in;
    kind = col == in ? 1 : -1;
    const std::optional<Money> v = ParseStatementAmount(row.field(col));
    if (!v && bad.isNull()) bad = row.field(col);
    return v.value_or(Money()) * kind;
  };
}

RowFilter RecordTypeRows(int field, int type) {
  return [field, type](const StatementTable& t, int row) {
    bool isInt = false;
    return t.field(row, field).trimmed().toInt(&isInt) == type && isInt ? RowUse::Line : RowUse::Skip;
  };
}

RowFilter RowsAfterHeader(int listedFirst, int listedLast) {
  return [listedFirst, listedLast](const StatementTable& t, int row) {
    if (row == 0) return RowUse::Skip;
    // A blank line belongs to no account: it is passed over without a word.
    bool blank = true;
    for (const QString& cell : t.rows.at(row))
      if (!cell.isEmpty()) blank = false;
    if (blank) return RowUse::Skip;
    return row <= listedFirst || row >= t.rowCount() - listedLast ? RowUse::Listed : RowUse::Line;
  };
}

// ---- The banks' card rules ------------------------------------------------------

namespace {

// A card line (type "K") without a payee: the payee is in the details after
// the date and time; "K" and a card number make it a cash withdrawal.
std::optional<CashKey> hansapankCard(const StatementRow& row, ImportLine& line) {
  const QString& d = line.Details;
  if (row.field(9) != QLatin1String("K")) return std::nullopt;
  line.Card = true;
  if (!line.Correspondent.isEmpty()) return std::nullopt;
  QString p = d;
  const qsizetype pair = p.indexOf(QLatin1String("\\\\"));
  if (pair >= 0) p = p.left(pair);
  p = StatementTrimmed(p).mid(2);
  const qsizetype colon = p.indexOf(QLatin1Char(':'));
  line.Correspondent = StatementTrimmed(colon >= 0 ? p.mid(colon + 4) : TextFrom(p, 4));
  if (d.size() >= 1 && d.at(0) == QLatin1Char('K') && (d.size() < 2 || d.at(1) != QLatin1Char(':'))) {
    const QString key = StatementTrimmed(TextPart(d, 2, 16));
    return CashKey{key, key, false};
  }
  return std::nullopt;
}

// The payee follows the card's last digits; " ATM" makes it a withdrawal
// from the cash account that ends with those digits.
std::optional<CashKey> sebCard(const StatementRow&, ImportLine& line) {
  const QString& d = line.Details;
  qsizetype m = d.indexOf(QLatin1String("kaart ..."));
  qsizetype q;  // position (from 1) just after the marker
  if (m >= 0) {
    q = m + 1 + 9;
  } else {
    m = d.indexOf(QLatin1String("kaart..."));
    if (m < 0) return std::nullopt;
    q = m + 1 + 8;
  }
  line.Card = true;
  QString payee = StatementTrimmed(TextFrom(d, q + 6));
  const qsizetype hash = payee.indexOf(QLatin1Char('#'));
  if (hash >= 0) payee = StatementTrimmed(payee.left(hash));
  line.Correspondent = payee;
  if (!d.contains(QLatin1String(" ATM"))) return std::nullopt;
  const QString card = StatementTrimmed(TextPart(d, q, 6));
  return CashKey{QLatin1Char('%') + card, card, true};
}

// A withdrawal names its card and place; a debit card payment's payee,
// found after it, wins.
std::optional<CashKey> sampoCard(const StatementRow&, ImportLine& line) {
  const QString& d = line.Details;
  std::optional<CashKey> cash;
  if (d.contains(QStringLiteral("ATM SULARAHA VÄLJAMAKSE CARD TRANSACTION "))) {
    const QString p = StatementTrimmed(TextFrom(d, 100));
    const qsizetype space = p.indexOf(QLatin1Char(' '));
    line.Correspondent = space >= 0 ? StatementTrimmed(p.mid(space)) : QString();
    const QString key = StatementTrimmed(TextPart(d, 41, 16));
    cash = CashKey{key, key, true};
    line.Card = true;
  }
  if (d.contains(QLatin1String("DEEBET "))) {
    line.Card = true;
    const QString p = TextFrom(d, 65);
    const qsizetype space = p.indexOf(QLatin1Char(' '));
    qsizetype end = p.indexOf(QLatin1Char('>'));
    if (end < 0) end = p.indexOf(QLatin1Char('/'));
    line.Correspondent =
        (space < 0 || end < 0 || end < space) ? QString() : StatementTrimmed(p.mid(space, end - space));
  }
  return cash;
}

// A card payment names the card's last digits first; the payee is the
// company behind the shop.
std::optional<CashKey> lhvCard(const StatementRow&, ImportLine& line) {
  if (line.Details.startsWith(QLatin1String("(.."))) line.Card = true;
  return std::nullopt;
}

BankFormatTable standardFormats() {
  BankFormatTable t;

  // Hansapank is Swedbank today, with the same export layout.
  BankFormat hansapank;
  hansapank.name = QStringLiteral("Hansapank");
  hansapank.numberPrefixes = {"22", "11"};
  hansapank.ibanBankCodes = {"22"};
  hansapank.fields = {2, 3, 4, 6, 8};
  hansapank.rows = RecordTypeRows(1, 20);
  // Lines of another record type, the first included, are passed over:
  // none is compared with the account.
  hansapank.oneAccountPerFile = false;
  hansapank.amount = MarkedAmountRule({7, {"D", "KR"}, {"K", "DR"}, 5});
  hansapank.typePayee = {9, {"TT", "M", "KM"}, QStringLiteral("Hansapank")};
  hansapank.card = hansapankCard;
  hansapank.page = {"S&wedbank", "SwedbankUrl", "https://www.swedbank.ee/private"};
  t.push_back(std::move(hansapank));

  BankFormat seb;
  seb.name = QStringLiteral("SEB Eesti Ühispank");
  seb.numberPrefixes = {"10"};
  seb.ibanBankCodes = {"10"};
  seb.fields = {2, 4, 11, 13, 10};
  seb.rows = RowsAfterHeader();
  seb.amount = MarkedAmountRule({7, {"D", "CR"}, {"C", "DR"}, 8, 12});
  seb.defaultPayee = QStringLiteral("SEB Eesti Ühispank");
  seb.card = sebCard;
  seb.page = {"SE&B", "SebUrl", "https://e.seb.ee/ip/ipank"};
  t.push_back(std::move(seb));

  // Luminor today.
  BankFormat sampo;
  sampo.name = QStringLiteral("Sampo pank");
  sampo.numberPrefixes = {"33"};
  sampo.ibanBankCodes = {"33"};
  sampo.fields = {1, 3, 5, 8, 10};
  // The opening balance and the three closing lines.
  sampo.rows = RowsAfterHeader(1, 3);
  sampo.amount = OutInAmountRule(6, 7);
  sampo.defaultPayee = QStringLiteral("Sampo pank");
  sampo.card = sampoCard;
  sampo.currencyMessageNamesLine = true;
  sampo.page = {"Lu&minor", "LuminorUrl", "https://www.luminor.ee/"};
  t.push_back(std::move(sampo));

  // LHV's first 15 fields follow SEB's order; its files carry IBANs only,
  // and its lines name the payee in their own field.
  BankFormat lhv;
  lhv.name = QStringLiteral("LHV Pank");
  lhv.ibanBankCodes = {"77"};
  lhv.fields = {2, 4, 11, 13, 10};
  lhv.dateForm = DateForm::Iso;
  lhv.rows = RowsAfterHeader();
  // The amount carries its own sign beside the mark: the mark alone decides.
  lhv.amount = MarkedAmountRule({7, {"D"}, {"C"}, 8, 12, true});
  lhv.defaultPayee = QStringLiteral("LHV Pank");
  lhv.card = lhvCard;
  lhv.page = {"&LHV", "LhvUrl", "https://www.lhv.ee/"};
  t.push_back(std::move(lhv));

  return t;
}

}  // namespace

const BankFormatTable& BankFormats() {
  static const BankFormatTable formats = standardFormats();
  return formats;
}

const BankFormat* FormatOfNumber(const BankFormatTable& formats, const QString& number) {
  for (const BankFormat& f : formats)
    for (const QString& prefix : f.numberPrefixes)
      if (!prefix.isEmpty() && number.startsWith(prefix)) return &f;
  return nullptr;
}

const BankFormat* FormatOfIban(const BankFormatTable& formats, const QString& iban) {
  const QString code = EstonianBankCode(iban);
  if (code.isEmpty()) return nullptr;
  for (const BankFormat& f : formats)
    if (f.ibanBankCodes.contains(code)) return &f;
  return nullptr;
}

}  // namespace sentor
