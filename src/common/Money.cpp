#include "common/Money.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sentor {
namespace money_detail {
namespace {

constexpr qint64 Pow10(int n) {
  qint64 v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}

// Whole units and decimals together must stay well inside 64 bits.
constexpr int kMaxWholeDigits = 13;

}  // namespace

std::optional<qint64> Parse(const QString& text, int scale, ExtraDecimals extra) {
  QString s = text;
  for (QChar& c : s)
    if (c.isSpace()) c = QLatin1Char(' ');  // no-break and narrow spaces too
  s = s.trimmed();
  static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d{1,3}(?: \\d{3})+|\\d*)(?:[.,](\\d*))?$"));
  const QRegularExpressionMatch m = re.match(s);
  if (!m.hasMatch()) return std::nullopt;
  QString whole = m.captured(2);
  QString frac = m.captured(3);
  whole.remove(QLatin1Char(' '));
  if (whole.isEmpty() && frac.isEmpty()) return std::nullopt;
  while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  if (whole.size() > kMaxWholeDigits) return std::nullopt;

  bool roundUp = false;
  if (frac.size() > scale) {
    if (extra == ExtraDecimals::Refuse) return std::nullopt;
    roundUp = frac.at(scale) >= QLatin1Char('5');
    frac.truncate(scale);
  }
  frac = frac.leftJustified(scale, QLatin1Char('0'));
  qint64 units = (whole.isEmpty() ? 0 : whole.toLongLong()) * Pow10(scale) + (scale ? frac.toLongLong() : 0);
  if (roundUp) ++units;
  if (m.captured(1) == QLatin1String("-")) units = -units;
  return units;
}

std::optional<qint64> FromDouble(double value, int scale) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e13) return std::nullopt;
  // Nearly every value read is whole units with binary noise far below a
  // unit: it rounds at once, without printing the digits. Below 1e13 units
  // the product errs by less than 0.002, so what is this close to a whole
  // number rounds to it by the digits too.
  const double scaled = value * static_cast<double>(Pow10(scale));
  const double nearest = std::nearbyint(scaled);
  if (std::fabs(scaled) < 1e13 && std::fabs(scaled - nearest) < 1e-6) return static_cast<qint64>(nearest);
  // Round on the value's 15 significant digits, so that binary noise (1.005
  // held as 1.00499999...) does not decide the rounding.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  char digits[16];
  int n = 0;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && n < 16) digits[n++] = *p;
  const int exponent = std::atoi(p + 1);
  const int keep = exponent + 1 + scale;
  qint64 units = 0;
  for (int i = 0; i < keep && i < n; ++i) units = units * 10 + (digits[i] - '0');
  for (int i = n; i < keep; ++i) units *= 10;
  if (keep >= 0 && keep < n && digits[keep] >= '5') ++units;
  return value < 0 ? -units : units;
}

QString Format(qint64 units, int scale, bool grouped, int minDecimals, int maxDecimals) {
  if (maxDecimals < scale) {  // round half away from zero to what is shown
    const qint64 step = Pow10(scale - maxDecimals);
    const qint64 a = (units < 0 ? -units : units) + step / 2;
    units = (units < 0 ? -1 : 1) * (a / step);
    scale = maxDecimals;
  }
  const bool negative = units < 0;
  const quint64 abs = negative ? 0ULL - static_cast<quint64>(units) : static_cast<quint64>(units);
  const quint64 per = static_cast<quint64>(Pow10(scale));
  const QString digits = QString::number(abs / per);
  QString whole;
  if (grouped) {
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
      if (i > 0 && (len - i) % 3 == 0) whole += QLatin1Char(' ');
      whole += digits[i];
    }
  } else {
    whole = digits;
  }
  QString frac = scale ? QString::number(abs % per).rightJustified(scale, QLatin1Char('0')) : QString();
  while (frac.size() > minDecimals && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  frac = frac.leftJustified(minDecimals, QLatin1Char('0'));
  // A negative amount that rounds to zero is shown without its sign.
  QString out = negative && abs != 0 ? QStringLiteral("-") : QString();
  out += whole;
  if (!frac.isEmpty()) out += (grouped ? QLatin1Char(',') : QLatin1Char('.')) + frac;
  return out;
}

}  // namespace money_detail

Money RoundToMoney(BudgetMoney amount) {
  const qint64 u = amount.units();
  const qint64 cents = (u < 0 ? -u + 50 : u + 50) / 100;
  return Money::fromUnits(u < 0 ? -cents : cents);
}

}  // namespace sentor
