#pragma once
// Backup and restore in gbak's format through Firebird's service manager, for
// the embedded engine and a server alike. The backup travels through the
// service connection itself, so the backup file is always on this machine,
// while the database stays wherever its engine keeps it.

#include "db/FbDatabase.h"

#include <QString>
#include <functional>

class QIODevice;

namespace sentor::db {

// Called now and then with the number of bytes moved so far; returning false
// stops the work with a DbError.
using ServiceProgress = std::function<bool(qint64 bytes)>;

// Writes a backup of the database to out. Throws DbError from the service,
// or with kind WriteFailed when out refuses the data (a full disk).
void BackupToDevice(const ConnectParams& database, QIODevice& out, const ServiceProgress& progress = {});

// Restores the backup read from in into a new database file at
// target.path (which must not exist). Throws DbError; a half-made file is
// the caller's to remove.
void RestoreFromDevice(QIODevice& in, const ConnectParams& target, const ServiceProgress& progress = {});

// Shuts the database down for everyone, so that nobody can attach to it until
// BringOnline, but only when nobody is attached now: otherwise throws DbError
// with code kErrShutdownFailed and the database stays as it was.
void ShutDownDatabase(const ConnectParams& database);
// Brings a database that was shut down back into normal use. Throws DbError.
void BringOnline(const ConnectParams& database);
// The lock a restore of the book holds while it runs (a QLockFile), beside
// the book.
QString RestoreLockFile(const QString& bookPath);

// Error codes of our own for what the service cannot report.
constexpr long kErrBackupWrite = -1001;  // the backup file could not be written

}  // namespace sentor::db
