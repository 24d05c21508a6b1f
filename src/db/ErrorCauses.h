#pragma once
// The engine's errors by their cause, in the user's words: one place that
// turns status codes and system error numbers into Estonian.

#include "db/FbDatabase.h"

#include <QString>

namespace sentor::db {

// Why an engine call failed, for the causes met at home: the disk full, no
// permission, the server gone, the server's configuration, a backup from a
// newer engine. Empty when the error is none of these.
QString ErrorCause(const DbError& e);
// The same for an error number of the operating system (ENOSPC, EACCES, ...).
QString OsErrorCause(int osError);
// Whether the error is the service's restore or backup finding a file that is
// no backup, or one cut short or damaged.
bool IsBackupFormatError(const DbError& e);

constexpr long kErrShutdownFailed = 335544557;  // isc_shutfail: others are attached

}  // namespace sentor::db
