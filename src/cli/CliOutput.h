#pragma once
// What every sentor-cli command writes: UTF-8 text on stdout and stderr, and
// tab-separated fields that a tab or line end inside cannot break.

#include <QString>
#include <cstdio>

namespace sentor::cli {

inline void Write(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}
inline void out(const QString& text) { Write(stdout, text); }
inline void err(const QString& text) { Write(stderr, text); }

inline QString Field(QString text) {
  for (QChar& c : text)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return text;
}

}  // namespace sentor::cli
