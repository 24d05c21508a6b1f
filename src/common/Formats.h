#pragma once
// The Estonian regional format used everywhere in the program: amounts as
// "1 234,56" (a plain space between thousands, a decimal comma) and dates as
// "dd.MM.yyyy". Amounts are rounded to cents half away from zero, and a
// negative amount that rounds to zero is shown without its sign.

#include <QDate>
#include <QString>

namespace sentor {

// Amount rounded to whole cents, half away from zero (1.005 gives 1.01: the
// amount is taken at 15 significant digits, as it was typed).
double RoundMoney(double amount);

// "1 234,56", "-1 234,56", "0,00". Empty for NaN and infinities.
QString FormatMoney(double amount);

// Accepts an optional sign, digits with spaces (plain or no-break) between
// groups of three, a decimal comma or point and at most two decimals. More
// decimals are refused rather than rounded: "12.345" is more likely a typing
// slip than a price. Leading and trailing blanks are ignored. On success sets
// out and returns true; otherwise leaves out alone.
bool ParseMoney(const QString& text, double& out);

// "1234.56" with a point and no thousands separators, for machine output.
QString FormatAmount2(double amount);

// "dd.MM.yyyy"; empty for an invalid date.
QString FormatDate(const QDate& date);

// Accepts d.M.yyyy, dd.MM.yyyy and dd.MM.yy (two-digit years 80-99 are 19xx,
// 00-79 are 20xx). On success sets out and returns true.
bool ParseDate(const QString& text, QDate& out);

}  // namespace sentor
