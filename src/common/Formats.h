#pragma once
// Dates in the Estonian regional format, "dd.MM.yyyy". Amounts have their own
// type and forms (common/Money.h).

#include <QDate>
#include <QString>

namespace sentor {

// "dd.MM.yyyy"; empty for an invalid date.
QString FormatDate(const QDate& date);

// "Jaanuar" to "Detsember"; empty outside 1..12.
QString MonthName(int month);

// A year list's text as a number; 2000 for text that is not a number.
int YearFromText(const QString& text);

// Accepts d.M.yyyy, dd.MM.yyyy and dd.MM.yy (two-digit years 80-99 are 19xx,
// 00-79 are 20xx). On success sets out and returns true.
bool ParseDate(const QString& text, QDate& out);

}  // namespace sentor
