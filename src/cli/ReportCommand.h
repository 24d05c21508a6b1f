#pragma once
// sentor-cli report: the payee and payer lists, the monthly report and the
// annual summary printed as tab-separated lines, as their windows show them.

#include <QStringList>

namespace sentor {

// args: what follows "report". Returns the exit status: 0, 1 when the
// database cannot be read, 2 for wrong arguments.
int ReportCommand(const QString& programDir, const QStringList& args);

// The lines of the help text that describe the command.
extern const char* const kReportHelp;

}  // namespace sentor
