/*
 * Formats dates as dd.MM.yyyy, names the months, and reads dates and years typed by the user.
 */
#include "common/Formats.h"

#include <QRegularExpression>

namespace sentor {

QString FormatDate(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString MonthName(int month) {
  static const char* const names[] = {"Jaanuar", "Veebruar", "Märts",     "Aprill",   "Mai",      "Juuni",
                                      "Juuli",   "August",   "September", "Oktoober", "November", "Detsember"};
  return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

int YearFromText(const QString& text) {
  bool ok = false;
  const int y = text.trimmed().toInt(&ok);
  // Text such as " 2024 " is trimmed first and gives 2024; "abc" gives 2000.
  return ok ? y : 2000;
}

bool ParseDate(const QString& text, QDate& out) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}|\\d{2})$"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  if (!m.hasMatch()) return false;
  int year = m.captured(3).toInt();
  // Two-digit years pivot at 80: "5.3.85" gives 1985 and "5.3.79" gives 2079.
  if (m.captured(3).size() == 2) year += year >= 80 ? 1900 : 2000;
  const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
  // QDate rejects impossible days such as 31.02.2024; out is then left unchanged.
  if (!date.isValid()) return false;
  out = date;
  return true;
}

}  // namespace sentor
