#include "common/Formats.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sentor {
namespace {

// Cents of the amount, rounded half away from zero on the amount's 15
// significant decimal digits, so that binary noise (1.005 is stored as
// 1.00499999...) does not decide the rounding. False when out of range.
bool toCents(double amount, long long& cents) {
  if (!std::isfinite(amount) || std::fabs(amount) >= 1e15) return false;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(amount));  // d.dddddddddddddde+XX
  char digits[16];
  int n = 0;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  const int exponent = std::atoi(p + 1);
  // Digits before the cut form the cents; the next one rounds.
  const int keep = exponent + 3;
  long long value = 0;
  for (int i = 0; i < keep && i < n; ++i) value = value * 10 + (digits[i] - '0');
  for (int i = n; i < keep; ++i) value *= 10;
  if (keep >= 0 && keep < n && digits[keep] >= '5') ++value;
  cents = amount < 0 ? -value : value;
  return true;
}

QString groupThousands(const QString& digits, QChar separator) {
  QString out;
  const int len = static_cast<int>(digits.size());
  for (int i = 0; i < len; ++i) {
    if (i > 0 && (len - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

QString formatCents(long long cents, bool grouped, QChar decimal) {
  const bool negative = cents < 0;
  const unsigned long long abs = negative ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
  QString whole = QString::number(abs / 100);
  if (grouped) whole = groupThousands(whole, QLatin1Char(' '));
  const unsigned frac = static_cast<unsigned>(abs % 100);
  return (negative ? QStringLiteral("-") : QString()) + whole + decimal +
         QString::number(frac).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

double RoundMoney(double amount) {
  long long cents = 0;
  if (!toCents(amount, cents)) return amount;
  return static_cast<double>(cents) / 100.0;
}

QString FormatMoney(double amount) {
  long long cents = 0;
  if (!toCents(amount, cents)) {
    if (!std::isfinite(amount)) return QString();
    QString s = QString::number(amount, 'f', 2);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
  }
  return formatCents(cents, true, QLatin1Char(','));
}

QString FormatAmount2(double amount) {
  long long cents = 0;
  if (!toCents(amount, cents)) return std::isfinite(amount) ? QString::number(amount, 'f', 2) : QString();
  return formatCents(cents, false, QLatin1Char('.'));
}

bool ParseMoney(const QString& text, double& out) {
  QString s = text;
  // Any kind of space counts as a thousands separator.
  for (QChar& c : s)
    if (c.isSpace()) c = QLatin1Char(' ');
  s = s.trimmed();
  static const QRegularExpression re(QStringLiteral(
      "^([+-]?)(\\d{1,3}(?: \\d{3})+|\\d*)(?:[.,](\\d{0,2}))?$"));
  const QRegularExpressionMatch m = re.match(s);
  if (!m.hasMatch()) return false;
  QString whole = m.captured(2);
  const QString frac = m.captured(3);
  whole.remove(QLatin1Char(' '));
  if (whole.isEmpty() && frac.isEmpty()) return false;
  bool ok = false;
  const double value = (QStringLiteral("0") + whole + QStringLiteral(".") + frac + QStringLiteral("0")).toDouble(&ok);
  if (!ok) return false;
  out = m.captured(1) == QLatin1String("-") ? -value : value;
  if (out == 0) out = 0;  // no negative zero
  return true;
}

QString FormatDate(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

bool ParseDate(const QString& text, QDate& out) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}|\\d{2})$"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  if (!m.hasMatch()) return false;
  int year = m.captured(3).toInt();
  if (m.captured(3).size() == 2) year += year >= 80 ? 1900 : 2000;
  const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
  if (!date.isValid()) return false;
  out = date;
  return true;
}

}  // namespace sentor
