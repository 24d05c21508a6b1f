#pragma once
// Money as an exact count of units: whole cents for entries and reports,
// ten-thousandths for the budget (the four decimals its column keeps). Doubles
// never carry money inside the program; they appear only where the database
// or a chart hands one over, and are rounded to the unit there.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace sentor {

// What the parser does with decimals beyond the unit.
enum class ExtraDecimals {
  Refuse,  // typed by a person: "12.345" is more likely a slip than a price
  Round,   // read from a file or a database: half away from zero
};

namespace money_detail {
// Reads an optional sign, digits (blanks of any kind allowed between groups of
// three), a decimal comma or point and decimals; scale is the number of
// decimals of the unit. Leading and trailing blanks are ignored.
std::optional<qint64> Parse(const QString& text, int scale, ExtraDecimals extra);
// Units rounded half away from zero; nullopt for NaN, infinities and values
// too large for the unit.
std::optional<qint64> FromDouble(double value, int scale);
// "1 234,56" (grouped, comma) or "1234.56" (plain, point): rounded half away
// from zero to maxDecimals, trailing zeros dropped down to minDecimals.
QString Format(qint64 units, int scale, bool grouped, int minDecimals, int maxDecimals);
}  // namespace money_detail

template <int Scale>
class Fixed {
 public:
  static constexpr int kDecimals = Scale;
  static constexpr qint64 kUnitsPerWhole = Scale == 2 ? 100 : Scale == 4 ? 10000 : 1;

  constexpr Fixed() = default;
  static constexpr Fixed fromUnits(qint64 units) { return Fixed(units); }
  constexpr qint64 units() const { return units_; }

  // Typed text; nullopt when it is not an amount.
  static std::optional<Fixed> parse(const QString& text, ExtraDecimals extra = ExtraDecimals::Refuse) {
    auto u = money_detail::Parse(text, Scale, extra);
    if (!u) return std::nullopt;
    return Fixed(*u);
  }
  // The database edge only.
  static std::optional<Fixed> fromDouble(double value) {
    auto u = money_detail::FromDouble(value, Scale);
    if (!u) return std::nullopt;
    return Fixed(*u);
  }
  double toDouble() const { return static_cast<double>(units_) / static_cast<double>(kUnitsPerWhole); }

  // "1 234,56": what a person reads; always two decimals.
  QString toText() const { return money_detail::Format(units_, Scale, true, 2, 2); }
  // "1234.56": machine output; two decimals.
  QString toPlain() const { return money_detail::Format(units_, Scale, false, 2, 2); }
  // "1234,5678": every decimal held (at least two), for an editor.
  QString toEditText() const {
    return money_detail::Format(units_, Scale, false, 2, Scale).replace(QLatin1Char('.'), QLatin1Char(','));
  }

  constexpr bool isZero() const { return units_ == 0; }
  constexpr bool isNegative() const { return units_ < 0; }
  constexpr Fixed abs() const { return Fixed(units_ < 0 ? -units_ : units_); }

  constexpr Fixed operator-() const { return Fixed(-units_); }
  constexpr Fixed operator+(Fixed o) const { return Fixed(units_ + o.units_); }
  constexpr Fixed operator-(Fixed o) const { return Fixed(units_ - o.units_); }
  constexpr Fixed operator*(qint64 n) const { return Fixed(units_ * n); }
  Fixed& operator+=(Fixed o) {
    units_ += o.units_;
    return *this;
  }
  Fixed& operator-=(Fixed o) {
    units_ -= o.units_;
    return *this;
  }
  constexpr bool operator==(Fixed o) const { return units_ == o.units_; }
  constexpr bool operator!=(Fixed o) const { return units_ != o.units_; }
  constexpr bool operator<(Fixed o) const { return units_ < o.units_; }
  constexpr bool operator<=(Fixed o) const { return units_ <= o.units_; }
  constexpr bool operator>(Fixed o) const { return units_ > o.units_; }
  constexpr bool operator>=(Fixed o) const { return units_ >= o.units_; }

 private:
  constexpr explicit Fixed(qint64 units) : units_(units) {}
  qint64 units_ = 0;
};

// Entries, split lines, reports: whole cents.
using Money = Fixed<2>;
// The budget: ten-thousandths.
using BudgetMoney = Fixed<4>;

inline Money Cents(qint64 cents) { return Money::fromUnits(cents); }

// The budget's figure shown as money: rounded to cents half away from zero.
Money RoundToMoney(BudgetMoney amount);
// Money as a budget figure: exact.
constexpr BudgetMoney ToBudgetMoney(Money amount) { return BudgetMoney::fromUnits(amount.units() * 100); }

}  // namespace sentor
