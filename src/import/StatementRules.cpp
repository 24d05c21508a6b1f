/*
 * Holds the checks and messages that every statement format applies once a line's fields are read.
 * add is the entry point for each line. It locks a line whose reference was imported before.
 * Otherwise it validates the date and amount, which can stop the reading. It then marks the line
 * importable, runs the caller's cash callback, optionally cleans a card payee, and looks up a
 * learned proposal. once uses the shown_ flags so that each Once message is shown at most once per
 * instance. The free functions cover dates, shown text, the home currency and lookup by IBAN.
 */
#include "import/StatementRules.h"

#include <QRegularExpression>
#include <utility>

#include "common/Formats.h"
#include "common/PayeeNames.h"
#include "import/Iban.h"
#include "import/PayeeLearning.h"

namespace sentor {

namespace statement_text {
const QString kUnknownBank = QStringLiteral("Tundmatu panga fail");
const QString kUnknownAccount = QStringLiteral("Tundmatu konto (%1) fail");
const QString kBadIban = QStringLiteral("Vigane IBAN (%1): kontrollnumber ei klapi.");
const QString kNoLines = QStringLiteral("Failis ei ole ühtegi tehingut.");
const QString kOneAccount = QStringLiteral("Palun eksportige pangast üks konto korraga!");
const QString kCurrency = QStringLiteral("Valuutatehingutega ei arveldata");
}  // namespace statement_text

namespace {

const QString kCashAccountMissing = QStringLiteral(
    "(%1). Ei leia sellise numbriga kontot. Kontrollige oma kontode haldust. Soovitav on importimine katkestada.");
const QString kImportedBefore =
    QStringLiteral("Mõned read on juba sissekannetesse imporditud. Need read on ilma linnukeseta.");
const QString kBadDate =
    QStringLiteral("Rida %1: kuupäeva \"%2\" ei saa lugeda (oodatakse %3). Lugemine lõpetati sellel real.");
const QString kBadAmount = QStringLiteral("Rida %1: summat \"%2\" ei saa lugeda. Lugemine lõpetati sellel real.");

// A cash account's key as the user knows the card: a LIKE key's "%" stands
// for digits the bank leaves out and its "_" for masked ones.
QString shownKey(const QString& key, StatementRules::KeyMatch match) {
  if (match != StatementRules::KeyMatch::Like) return key;
  // Example: key "%1234__" is shown as "1234**".
  QString shown = key;
  shown.remove(QLatin1Char('%'));
  shown.replace(QLatin1Char('_'), QLatin1Char('*'));
  return shown;
}

}  // namespace

bool ParseStatementDate(const QString& text, DateForm form, QDate& out) {
  if (form == DateForm::Dotted) return ParseDate(text, out);
  static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
  const QRegularExpressionMatch m = iso.match(text.trimmed());
  // Text that does not have the ISO shape is still tried as a dotted date.
  if (!m.hasMatch()) return ParseDate(text, out);
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  // A month of 13 matches the pattern but gives an invalid QDate: false, and out is left
  // unchanged.
  if (!date.isValid()) return false;
  out = date;
  return true;
}

QString ShownField(const QString& text) {
  constexpr int kShown = 40;
  // Example: a 45-character field is shown as its first 40 characters plus the ellipsis.
  return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("…");
}

bool IsHomeCurrency(const QString& currency, const QDate& date, const ImportOptions& options) {
  // A configured home currency decides alone; without one, EEK and EUR are split at euroDay, and
  // an invalid date accepts either.
  if (!options.homeCurrency.isEmpty()) return currency == options.homeCurrency;
  static const QDate euroDay(2011, 1, 1);
  if (currency == QLatin1String("EEK")) return !date.isValid() || date < euroDay;
  if (currency == QLatin1String("EUR")) return !date.isValid() || date >= euroDay;
  return false;
}

std::optional<AccountRef> FindAccountByIban(ImportLookups& lookups, const QString& iban) {
  if (auto found = lookups.accountByCompactNumber(iban)) return found;
  const QString domestic = EstonianDomesticNumber(iban);
  // An empty domestic number means the IBAN is not Estonian, so there is no second lookup.
  if (domestic.isEmpty()) return std::nullopt;
  return lookups.accountByCompactNumber(domestic);
}

void StatementRules::once(Once which, MsgKind kind, const QString& text) {
  if (shown_[which]) return;
  shown_[which] = true;
  message(kind, text);
}

bool StatementRules::skippedAsForeign(const QString& currency, const QDate& date, const QString& text) {
  if (IsHomeCurrency(currency, date, options_)) return false;
  once(Currency, MsgKind::Information, text);
  return true;
}

bool StatementRules::add(ImportLine line, bool dateRead, const QString& badAmount, DateForm form,
                         const std::function<void(ImportLine&)>& cash) {
  // A line imported before skips every check and is still listed, locked with State -1.
  if (!listedAsImportedBefore(line)) {
    // The line will be written: what cannot be stored stops the reading here,
    // before anything of this line is taken.
    if (!writable(line, dateRead, badAmount, form)) return false;
    line.State = 1;
    line.Import = true;
    // State and Import are set before the callback, so it sees an importable line and can mark it
    // as cash.
    if (cash) cash(line);
    // Cleaning comes before propose, so the proposal and the key use the shop's name.
    if (options_.cleanPayees) cleanPayee(line);
    propose(line);
  }
  r_.lines.push_back(std::move(line));
  return true;
}

bool StatementRules::listedAsImportedBefore(ImportLine& line) {
  // An empty reference never counts as imported before.
  if (line.Reference.isEmpty() || !lookups_.wasImportedBefore(line.Reference)) return false;
  line.State = -1;
  once(ImportedBefore, MsgKind::Information, kImportedBefore);
  return true;
}

bool StatementRules::writable(const ImportLine& line, bool dateRead, const QString& badAmount, DateForm form) {
  // The date is checked before the amount, so a line with both bad reports only its date.
  if (!dateRead) {
    message(MsgKind::Error, kBadDate.arg(line.LineNo)
                                .arg(ShownField(line.DateText), form == DateForm::Iso ? QStringLiteral("aaaa-kk-pp")
                                                                                      : QStringLiteral("pp.kk.aaaa")));
  } else if (!badAmount.isNull()) {
    message(MsgKind::Error, kBadAmount.arg(line.LineNo).arg(ShownField(badAmount)));
  } else {
    return true;
  }
  // The Stopped outcome marks the whole reading; add then returns false without listing the line.
  r_.outcome = StatementImport::Outcome::Stopped;
  return false;
}

void StatementRules::findCashAccount(ImportLine& line, const QString& key, KeyMatch match, bool emptyKey) {
  // Cash and CashKey are set even when no account is found.
  line.Cash = 1;
  line.CashKey = key;
  std::optional<AccountRef> found;
  if (!emptyKey) {
    found = match == KeyMatch::Like      ? lookups_.accountLike(key)
            : match == KeyMatch::Compact ? lookups_.accountByCompactNumber(key)
                                         : lookups_.accountByNumber(key);
  }
  if (found) line.CashAccount = *found;
  else once(CashAccount, MsgKind::Error, kCashAccountMissing.arg(shownKey(key, match)));
}

void StatementRules::cleanPayee(ImportLine& line) {
  // A transfer's payee is a person's or a company's name as they gave it; a
  // cash withdrawal's names no shop.
  if (line.Cash || (!line.Card && !line.Correspondent.contains(QLatin1Char('\\')))) return;
  const CardPayee payee = SplitCardPayee(line.Correspondent);
  if (payee.shop.isEmpty()) return;
  // The shop's street and town stay with the entry, unless the bank's
  // explanation holds them already (a payee cut from the explanation).
  if (!payee.place.isEmpty() && !line.Details.contains(line.Correspondent)) {
    const QString separator = line.Details.isEmpty() ? QString() : QStringLiteral(" ");
    // Example: with Details 10 characters short of kDetailsLength and a space separator, room is 9
    // and the place is cut to 9 characters.
    const qsizetype room = kDetailsLength - line.Details.size() - separator.size();
    if (room > 0) line.Details += separator + payee.place.left(room);
  }
  line.Correspondent = payee.shop;
}

void StatementRules::propose(ImportLine& line) const {
  // A line whose mark was not recognised cannot be given a category.
  if (line.Cash != 0 || line.Kind == 0) return;
  // Without cleanPayees, line.Key keeps whatever it already held and is passed to find as it
  // stands.
  if (options_.cleanPayees) line.Key = PayeeKey(line.Correspondent);
  if (!learning_) return;
  // find tries the exact name first, then the key; with no proposal, ProposalId and ProposalName
  // stay unchanged.
  if (const auto proposal = learning_->find(line.Correspondent, line.Key)) {
    line.ProposalId = proposal->categoryId;
    line.ProposalName = proposal->categoryName;
  }
}

}  // namespace sentor
