#pragma once
// The household's backups: made on request or when the program ends, kept in
// DATA/varukoopiad/ of the program folder, and restored so that the book is
// replaced only by a restored copy that has been opened and checked. The
// backup file is always on this machine, also when the book is on a server.

#include "db/FbDatabase.h"
#include "db/Services.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace sentor {

// DATA/varukoopiad/ of the program folder.
QString BackupFolder(const QString& programDir);
// "sentor-2008-06-02-183005.fbk": the time the backup was made.
QString BackupFileName(const QDateTime& when);

// Writes a backup of the book to file; the file appears only when whole (a
// full disk or a stop leaves the earlier file as it was), readable by its
// user only. The book itself and anything but a regular file or a new name
// are refused. Throws DbError.
void BackupBook(const db::ConnectParams& book, const QString& file, const db::ServiceProgress& progress = {});

// The book, its folder DATA/ and the backups become readable by their user
// only (files 0600, folders 0700); a book on a server is the server's.
void MakeBookPrivate(const db::ConnectParams& book, const QString& programDir);

// The backup made when the program ends: a new file in the backup folder,
// then all but the newest keep are removed. keep 0 makes none. Returns the file.
QString AutoBackup(const db::ConnectParams& book, const QString& programDir, int keep, const QDateTime& now);
// Removes all but the newest keep backups the program made in the folder,
// and the remains of backups that were cut off. Returns the removed files.
QStringList PruneBackups(const QString& folder, int keep);

// Restores the backup into a new file beside the book, opens it and brings it
// to the current schema version, and only then swaps it in; the old book is
// kept beside it. Nothing may be connected to the book meanwhile. Returns the
// name the old book was kept under (empty when there was none). Throws
// DbError with a message for the user; the book is then untouched.
QString RestoreBook(const db::ConnectParams& book, const QString& backupFile, const QDateTime& now,
                    const db::ServiceProgress& progress = {});

// The schema version this program brings every book to.
int CurrentSchemaVersion();

}  // namespace sentor
