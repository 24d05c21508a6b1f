#pragma once
// Schema versions: a database without a VERSION table is at version 1, and
// the script named "S" + n turns version n into n + 1.

#include "db/FbDatabase.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace sentor::db {

struct UpgradeScript {
  QString text;
  bool skipErrors = false;  // a failing statement is skipped and the script goes on
  // Runs after the script is committed, in the same transaction: reports
  // what the script could not put right.
  std::function<void(Connection&, Transaction&)> afterRun;
};

// The program's upgrade scripts by the version they start from.
const std::map<int, UpgradeScript>& UpgradeScripts();

// The version the scripts bring a database to: one past the last script.
int CurrentVersion(const std::map<int, UpgradeScript>& scripts = UpgradeScripts());

// The SQL that makes the installed empty database (version 1).
QString Version1Schema();

// Version of the open database: 1 when it has no VERSION table. A VERSION
// table without a row is a DbError.
int ReadVersion(Connection& conn, Transaction& tra);

// Runs scripts until no script matches the version. Each script runs in the
// given (shared) transaction and is committed after it. Returns the numbers of
// the scripts that ran. A script that leaves the version where it was stops the
// loop with a DbError rather than running again forever.
std::vector<int> UpgradeDatabase(Connection& conn, Transaction& tra,
                                 const std::map<int, UpgradeScript>& scripts = UpgradeScripts(),
                                 const std::function<void()>& afterVersionRead = {});

// Writes to the log every transfer leg that has no partner of its own: no
// other row of its PAIR in another account with the same date and the
// opposite amount, or more rows under its PAIR than one transfer has.
// Returns how many it wrote.
int LogUnpairedTransfers(Connection& conn, Transaction& tra);

// Gives every learned payee without a key the key of its name (PayeeKey).
// Returns how many it gave.
int MakePayeeKeys(Connection& conn, Transaction& tra);

// Creates an empty version-1 database at the given place and leaves the
// connection open on it. Books of older versions were made in WIN1252.
void CreateVersion1Database(Connection& conn, const ConnectParams& params, const QString& charset = kBookCharset);

}  // namespace sentor::db
