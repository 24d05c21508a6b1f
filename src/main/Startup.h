#pragma once
// Program start: arguments, settings, the data module.

#include "core/AppSettings.h"
#include "core/CommandLine.h"

#include <QStringList>

namespace sentor {

class TDModule;
namespace db {
class Connection;
}

struct StartOptions {
  QString programDir;  // --dir DIR; empty when none was given
  QStringList rest;    // further arguments, which the program does not use
  // Anything but Run: the program answers and ends without a window.
  CommandLine::Answer answer = CommandLine::Answer::Run;
  QString error;
};
// args with the program name first; Qt's own options may still be among them.
StartOptions ParseArguments(const QStringList& args);
// --help, --version or wrong arguments: writes the answer (no display needed)
// and returns the exit status.
int AnswerWithoutWindow(int& argc, char** argv, const StartOptions& o);

// Declined: the login was refused or no new database was wanted.
enum class StartResult { Ok, Declined, Failed };

// Asks which year an undated budget (from before budgets had years) belongs
// to, when there is one, and stores the answer at once. Returns the year
// given, or 0 when nothing was asked.
int BudgetYearQuestion(TDModule& dm);

// Connects, upgrades, checks the login and asks the budget year question. A database error is shown with the
// client's own text and gives Failed; the caller then ends the program.
StartResult StartDatabase(TDModule& dm, const AppSettings& settings);

// Recomputes the index statistics when they are older than a week or the
// entries have grown by a quarter: at start and after an import. They only
// speed up the reports, so a failure goes to the log and is never shown.
void KeepStatisticsFresh(db::Connection& conn, const AppSettings& settings);

// After the message loop: ends the shared reader (normally the main window
// ended it when it closed). It holds no writes; an error goes to the log
// (stderr) and nothing is thrown.
void EndRun(TDModule& dm);

}  // namespace sentor
