/*
 * Turns the register's filter form into SQL conditions. ReadFilter checks the typed fields and
 * builds a RegisterFilter or names the field at fault. BuildConditions then splits that filter
 * into conditions on the entries (text fields and dates) and conditions on the lines (amount and
 * category), each with named parameters, and BindConditions sets those parameters on a query whose
 * SQL already contains the conditions. PeriodRange gives the dates for a chosen period relative to
 * a given day.
 */
#include "register/RegisterFilter.h"

#include "common/Formats.h"

namespace sentor {

namespace {

// Wide enough for any typed text and its wildcards: the parameter would
// otherwise take the column's length, and a pattern one wildcard longer than
// the column would be refused by the server instead of compared.
const char* const kTextParam = "CAST(:%1 AS VARCHAR(1000))";
// LikePattern puts this character before literal %, _ and itself, and the ESCAPE clause in addText
// declares it to the server.
const QChar kEscape = QLatin1Char('\\');

// An empty text adds no condition. Exact compares with =, None uses LIKE without ESCAPE so the
// user's own % and _ stay wildcards, and the other modes escape the text and declare the escape
// character.
void addText(std::vector<SqlCondition>& out, const QString& column, const QString& param, const TextCondition& c) {
  if (c.text.isEmpty()) return;
  const QString value = QString::fromLatin1(kTextParam).arg(param);
  const QString sql = c.mode == TextMode::Exact  ? column + " = " + value
                      : c.mode == TextMode::None ? column + " LIKE " + value
                                                 : column + " LIKE " + value + " ESCAPE '" + kEscape + "'";
  // Each text field has its own parameter name, so the conditions can be combined and bound
  // together without clashes.
  out.push_back({sql, {{param, LikePattern(c.text, c.mode)}}});
}

}  // namespace

// Compares every filter field, so a changed category, payee, details text, date, amount or amount
// mode makes two filters differ.
bool RegisterFilter::operator==(const RegisterFilter& o) const {
  return category == o.category && payee == o.payee && details == o.details && from == o.from && to == o.to &&
         amountMode == o.amountMode && amount1 == o.amount1 && amount2 == o.amount2;
}

// Example: Contains with "50%" gives "%50\%%", which matches any text containing the characters 5,
// 0 and %.
QString LikePattern(const QString& text, TextMode mode) {
  const bool before = mode == TextMode::EndsWith || mode == TextMode::Contains;
  const bool after = mode == TextMode::StartsWith || mode == TextMode::Contains;
  if (mode == TextMode::None || mode == TextMode::Exact) return text;  // the user's own wildcards, or none
  QString plain;
  for (const QChar ch : text) {
    if (ch == kEscape || ch == QLatin1Char('%') || ch == QLatin1Char('_')) plain += kEscape;
    plain += ch;
  }
  // StartsWith puts % only at the end, EndsWith only at the front, and Contains at both.
  return (before ? QStringLiteral("%") : QString()) + plain + (after ? QStringLiteral("%") : QString());
}

// Amount and category conditions go to lines, while the text and date conditions go to entry.
FilterConditions BuildConditions(const RegisterFilter& f) {
  FilterConditions out;
  addText(out.entry, QStringLiteral("Details"), QStringLiteral("F_DETAILS"), f.details);
  addText(out.entry, QStringLiteral("BenName"), QStringLiteral("F_BENNAME"), f.payee);
  // Both amounts are built even when the mode leaves amount2 unused, and Between binds both.
  const db::SqlValue a1(f.amount1), a2(f.amount2);
  switch (f.amountMode) {
    case AmountMode::Less: out.lines.push_back({"AMOUNT < :F_AMOUNT1", {{"F_AMOUNT1", a1}}}); break;
    case AmountMode::Equal: out.lines.push_back({"AMOUNT = :F_AMOUNT1", {{"F_AMOUNT1", a1}}}); break;
    case AmountMode::Greater: out.lines.push_back({"AMOUNT > :F_AMOUNT1", {{"F_AMOUNT1", a1}}}); break;
    case AmountMode::Between:
      out.lines.push_back({"AMOUNT BETWEEN :F_AMOUNT1 AND :F_AMOUNT2", {{"F_AMOUNT1", a1}, {"F_AMOUNT2", a2}}});
      break;
    case AmountMode::None: break;
  }
  if (f.category) out.lines.push_back({"EXPENSE = :F_EXPENSE", {{"F_EXPENSE", *f.category}}});
  // Either end of the period may be open: with only from it is >=, with only to it is <=, and with
  // both it is BETWEEN, inclusive.
  if (f.from && f.to)
    out.entry.push_back({"MDATE BETWEEN :F_DATE1 AND :F_DATE2", {{"F_DATE1", *f.from}, {"F_DATE2", *f.to}}});
  else if (f.from) out.entry.push_back({"MDATE >= :F_DATE1", {{"F_DATE1", *f.from}}});
  else if (f.to) out.entry.push_back({"MDATE <= :F_DATE2", {{"F_DATE2", *f.to}}});
  return out;
}

// Call after preparing SQL that contains every one of these conditions, because each of their
// parameters is set by name.
void BindConditions(db::Query& query, const std::vector<SqlCondition>& conditions) {
  for (const SqlCondition& c : conditions)
    for (const auto& [name, value] : c.params) query.setParam(name, value);
}

// Returns nullopt for Free and None, so that the caller keeps the dates typed in.
std::optional<std::pair<QDate, QDate>> PeriodRange(FilterPeriod period, const QDate& t) {
  const int w = t.dayOfWeek();  // Monday 1 ... Sunday 7
  switch (period) {
    case FilterPeriod::LastMonth: {
      // Example: for 15 March the range is 1 to 29 February in a leap year; addMonths from day 1
      // is correct across a year end.
      const QDate first = QDate(t.year(), t.month(), 1).addMonths(-1);
      return std::make_pair(first, QDate(first.year(), first.month(), first.daysInMonth()));
    }
    case FilterPeriod::LastWeek: {
      // From Monday w - 1 days back, one more week back: for a Wednesday (w = 3) that is t - 9,
      // and the range runs to the Sunday six days later.
      const QDate monday = t.addDays(-6 - w);
      return std::make_pair(monday, monday.addDays(6));
    }
    case FilterPeriod::Yesterday: {
      // Sunday looks back one day, to Saturday.
      const QDate d = t.addDays(w == 1 ? -3 : -1);  // Monday looks back to Friday
      return std::make_pair(d, d);
    }
    // The current week and month run up to t itself, not to the end of the period.
    case FilterPeriod::ThisWeek: return std::make_pair(t.addDays(-(w - 1)), t);
    case FilterPeriod::ThisMonth: return std::make_pair(QDate(t.year(), t.month(), 1), t);
    case FilterPeriod::Free:
    case FilterPeriod::None: break;
  }
  return std::nullopt;
}

namespace {

// An amount field: empty, a number, or refused.
bool readAmount(const QString& text, std::optional<Money>& out) {
  out.reset();
  // A blank field is not an error; it leaves out empty, which means no amount.
  if (text.trimmed().isEmpty()) return true;
  out = Money::parse(text);
  return out.has_value();
}

}  // namespace

// Stops at the first bad field and returns its message and field, with the filter left at its
// defaults; otherwise the message stays empty and filter holds the result.
FilterReading ReadFilter(const FilterInput& in) {
  using Field = FilterReading::Field;
  FilterReading r;
  // Returns a copy of r, so each early return carries the message and field that were just set.
  auto refuse = [&r](const QString& message, Field field) {
    r.message = message;
    r.field = field;
    return r;
  };
  RegisterFilter f;
  f.payee = in.payee;
  f.details = in.details;
  f.category = in.category;

  // With AmountMode::None the amount fields are not read at all, so text in them is never refused.
  if (in.amountMode != AmountMode::None) {
    std::optional<Money> a1, a2;
    const QString notANumber = QString::fromUtf8("Summa peab olema arv, näiteks 12,50.");
    if (!readAmount(in.amount1, a1)) return refuse(notANumber, Field::Amount1);
    if (in.amountMode == AmountMode::Between && !readAmount(in.amount2, a2)) return refuse(notANumber, Field::Amount2);
    // An interval needs both ends; a missing first amount means no condition.
    if (a1 && (in.amountMode != AmountMode::Between || a2)) {
      // Between without a second amount, or any mode without a first amount, leaves amountMode at
      // None and adds no amount condition.
      f.amountMode = in.amountMode;
      f.amount1 = *a1;
      if (a2) f.amount2 = *a2;
    }
  }

  // Dates count only when both are filled in; a single date is neither checked nor used.
  if (!in.date1.trimmed().isEmpty() && !in.date2.trimmed().isEmpty()) {
    const QString badDate = QString::fromUtf8("Palun sisestage kuupäev õigel kujul (PP.KK.AA).");
    QDate d1, d2;
    if (!ParseDate(in.date1.trimmed(), d1)) return refuse(badDate, Field::Date1);
    if (!ParseDate(in.date2.trimmed(), d2)) return refuse(badDate, Field::Date2);
    // A reversed period is refused at the first date field.
    if (d1 > d2) return refuse(QString::fromUtf8("Periood on vigane."), Field::Date1);
    f.from = d1;
    f.to = d2;
  }
  r.filter = f;
  return r;
}

}  // namespace sentor
