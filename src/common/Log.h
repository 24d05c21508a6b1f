#pragma once
// The program's log, on stderr: where an error is deliberately not shown to
// the user (a clean-up after another failure, a painting pass, a step that
// only costs speed), it is written here so that it is not lost.

#include <QString>

#include <exception>

namespace sentor {

// One line: "sentor: CONTEXT: TEXT".
void LogError(const QString& context, const QString& text);
void LogError(const QString& context, const std::exception& e);

}  // namespace sentor
