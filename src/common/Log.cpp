/*
 * Writes error lines to stderr in the local 8-bit encoding and flushes each one, so none is left
 * waiting in a buffer.
 */
#include "common/Log.h"

#include <cstdio>

namespace sentor {

void LogError(const QString& context, const QString& text) {
  const QByteArray line = QStringLiteral("sentor: %1: %2\n").arg(context, text).toLocal8Bit();
  std::fputs(line.constData(), stderr);
  std::fflush(stderr);
}

void LogError(const QString& context, const std::exception& e) { LogError(context, QString::fromUtf8(e.what())); }

}  // namespace sentor
