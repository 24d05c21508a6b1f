#include "common/Formats.h"

#include <QRegularExpression>

namespace sentor {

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
