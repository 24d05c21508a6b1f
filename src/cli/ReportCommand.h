#pragma once
// sentor-cli report: the payee and payer lists, the monthly report and the
// annual summary printed as tab-separated lines, as their windows show them.

#include <QStringList>
#include <functional>

namespace sentor {

namespace db {
class Connection;
class Transaction;
}  // namespace db

// Opens the program folder's database on the connection, the transaction
// not yet started; false (the reason told) when it cannot be used.
using OpenDatabase = std::function<bool(db::Connection& conn, db::Transaction& tra)>;

// args: what follows "report". Returns the exit status: 0, 1 when the
// database cannot be read, 2 for wrong arguments.
int ReportCommand(const QStringList& args, const OpenDatabase& openDatabase);

// The lines of the help text that describe the command.
extern const char* const kReportHelp;

}  // namespace sentor
