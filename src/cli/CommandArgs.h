#pragma once
// Dates as sentor-cli commands take them: yyyy-mm-dd or dd.mm.yyyy, in years
// a household's book can hold.

#include "common/Formats.h"

#include <QDate>
#include <QString>
#include <optional>

namespace sentor::cli {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

inline bool SaneYear(int year) { return year >= kFirstYear && year <= kLastYear; }

inline std::optional<QDate> CommandDate(const QString& text) {
  QDate d = QDate::fromString(text, Qt::ISODate);
  if (!d.isValid() && !ParseDate(text, d)) return std::nullopt;
  if (!SaneYear(d.year())) return std::nullopt;
  return d;
}

}  // namespace sentor::cli
