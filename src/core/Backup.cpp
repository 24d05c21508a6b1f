#include "core/Backup.h"

#include "common/Log.h"
#include "common/SafeFile.h"
#include "db/ErrorCauses.h"
#include "db/Upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace sentor {

namespace {

const char* const kPrefix = "sentor-";
const char* const kSuffix = ".fbk";

db::ConnectParams withPath(db::ConnectParams p, const QString& path) {
  p.path = path;
  return p;
}

bool hasTable(db::Connection& conn, db::Transaction& tra, const char* table) {
  return db::QueryValue(conn, tra, "select count(*) from rdb$relations where rdb$relation_name=:T",
                        {{"T", QString::fromLatin1(table)}})
             .asInt() > 0;
}

// Opens the restored copy and brings it to this program's version; throws
// when it is no book of this program or a newer program's.
void checkRestored(const db::ConnectParams& copy, const QString& backupFile) {
  db::Connection conn;
  conn.open(copy);
  db::Transaction tra(conn);
  int version = 0;
  {
    db::TransactionGuard guard(tra);
    if (!hasTable(conn, tra, "MOVEMENTS") || !hasTable(conn, tra, "ACCOUNTS"))
      throw db::DbError(QString::fromUtf8("Fail \"%1\" ei ole Sentori andmebaasi varukoopia.").arg(backupFile));
    version = db::ReadVersion(conn, tra);
    guard.commit();
  }
  if (version > CurrentSchemaVersion())
    throw db::DbError(QString::fromUtf8("Varukoopia \"%1\" on tehtud programmi uuema versiooniga (andmebaasi "
                                        "versioon %2); see programm oskab versiooni %3.")
                          .arg(backupFile)
                          .arg(version)
                          .arg(CurrentSchemaVersion()));
  if (version < CurrentSchemaVersion()) db::UpgradeDatabase(conn, tra);
  db::TransactionGuard guard(tra);
  if (db::ReadVersion(conn, tra) != CurrentSchemaVersion())
    throw db::DbError(QString::fromUtf8("Taastatud andmebaasi ei õnnestunud viia praegusele versioonile."));
  guard.commit();
}

QString restoreFailure(const QString& backupFile, const QString& cause) {
  return QString::fromUtf8("Faili \"%1\" ei saanud taastada: %2.").arg(backupFile, cause);
}

// A failed restore by the service, by its cause; the engine's text to the log.
db::DbError restoreError(const QString& backupFile, const db::DbError& e) {
  QString cause = db::ErrorCause(e);
  if (cause.isEmpty()) LogError(QStringLiteral("taastamine"), e);  // with a cause it is logged already
  if (cause.isEmpty() && db::IsBackupFormatError(e))
    cause = QString::fromUtf8("see ei ole andmebaasi varukoopia või on rikutud");
  if (cause.isEmpty()) cause = QString::fromUtf8("andmebaasimootor teatas veast (selle tekst on logis)");
  return db::DbError(restoreFailure(backupFile, cause), e.codes(), e.osError());
}

// Shuts the book down for the swap; false when it cannot be shut down
// because it is no database anyway. Throws a refusal when it is open.
bool shutDown(const db::ConnectParams& book, const QString& backupFile, const QString& restored) {
  try {
    db::ShutDownDatabase(book);
    return true;
  } catch (const db::DbError& e) {
    if (e.hasCode(db::kErrShutdownFailed)) {
      QFile::remove(restored);
      throw db::DbError(restoreFailure(backupFile, QString::fromUtf8("andmebaasi on praegu avanud teine programm või "
                                                                     "pereliige; see tuleb enne sulgeda")),
                        e.codes());
    }
    if (e.hasCode(db::kErrLogin) || !db::ErrorCause(e).isEmpty()) {
      QFile::remove(restored);
      throw restoreError(backupFile, e);
    }
    // A damaged book nobody can open is replaced as it is.
    LogError(QStringLiteral("taastamine"), e);
    return false;
  }
}

void bringOnline(const db::ConnectParams& p) {
  try {
    db::BringOnline(p);
  } catch (const db::DbError& e) {
    LogError(QStringLiteral("taastamine"), e);
  }
}

QString osCause(int error) {
  const QString cause = db::OsErrorCause(error);
  return cause.isEmpty() ? QString::fromUtf8("operatsioonisüsteemi viga %1").arg(error) : cause;
}

}  // namespace

int CurrentSchemaVersion() { return db::UpgradeScripts().rbegin()->first + 1; }

QString BackupFolder(const QString& programDir) { return QDir(programDir).filePath("DATA/varukoopiad"); }

QString BackupFileName(const QDateTime& when) { return kPrefix + when.toString("yyyy-MM-dd-HHmmss") + kSuffix; }

void BackupBook(const db::ConnectParams& book, const QString& file, const db::ServiceProgress& progress) {
  if (book.server.isEmpty() && !QFileInfo::exists(book.path))
    throw db::DbError(QString::fromUtf8("Andmebaasi faili \"%1\" ei ole.").arg(book.path));
  // Never onto the book itself: the book would become its own backup stream.
  SafeOutput out(file, {book.path});
  try {
    out.start();
    db::BackupToDevice(book, out, progress);
    out.commit();
  } catch (const FileError& e) {
    throw db::DbError(e.text(), {db::kErrBackupWrite});
  } catch (const db::DbError& e) {
    if (e.hasCode(db::kErrBackupWrite) && !out.errorString().isEmpty())
      throw db::DbError(
          QString::fromUtf8("Varukoopia faili \"%1\" ei saanud kirjutada: %2").arg(file, out.errorString()), e.codes());
    if (e.hasCode(db::kErrBackupWrite)) throw;
    throw db::ExplainAttachError(e, book);
  }
}

void MakeBookPrivate(const db::ConnectParams& book, const QString& programDir) {
  const QString data = QDir(programDir).filePath("DATA");
  if (book.server.isEmpty()) {
    MakePrivate(book.path);
    if (SameFile(QFileInfo(book.path).absolutePath(), data)) MakePrivate(data);
  }
  const QString folder = BackupFolder(programDir);
  if (!QFileInfo(folder).isDir()) return;
  MakePrivate(folder);
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) MakePrivate(f.filePath());
}

QString AutoBackup(const db::ConnectParams& book, const QString& programDir, int keep, const QDateTime& now) {
  if (keep <= 0) return QString();
  const QString folder = BackupFolder(programDir);
  try {
    MakePrivateFolder(folder);
    MakePrivate(folder);
  } catch (const FileError& e) {
    throw db::DbError(e.text(), {db::kErrBackupWrite});
  }
  const QString file = QDir(folder).filePath(BackupFileName(now));
  BackupBook(book, file);
  PruneBackups(folder, keep);
  return file;
}

QStringList PruneBackups(const QString& folder, int keep) {
  QDir dir(folder);
  QStringList removed;
  // The names carry the time, so their order is the order they were made.
  QStringList made = dir.entryList({QString(kPrefix) + "*" + kSuffix}, QDir::Files, QDir::Name);
  while (made.size() > std::max(keep, 0)) {
    const QString f = dir.filePath(made.takeFirst());
    if (QFile::remove(f)) removed << f;
  }
  // A backup cut off (the program killed, the disk full) leaves its temporary file.
  for (const QString& name : dir.entryList({QString(kPrefix) + "*" + kSuffix + ".*"}, QDir::Files)) {
    const QString f = dir.filePath(name);
    if (QFile::remove(f)) removed << f;
  }
  return removed;
}

QString RestoreBook(const db::ConnectParams& book, const QString& backupFile, const QDateTime& now,
                    const db::ServiceProgress& progress) {
  const QFileInfo bookInfo(book.path);
  if (book.server.isEmpty()) {
    // On a new computer the book's folder is not there yet.
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(bookInfo.absolutePath()).toStdString(), made);
    if (made)
      throw db::DbError(restoreFailure(backupFile, QString::fromUtf8("kausta \"%1\" ei saanud luua: %2")
                                                       .arg(bookInfo.absolutePath(), osCause(made.value()))));
  } else if (!bookInfo.dir().exists()) {
    throw db::DbError(QString::fromUtf8("Andmebaasi saab taastada ainult arvutis, kus töötab andmebaasi server "
                                        "(\"%1\").")
                          .arg(book.server));
  }
  const QString base = bookInfo.completeBaseName();
  // Two restores of one book would write the same new file.
  QLockFile lock(db::RestoreLockFile(book.path));
  lock.setStaleLockTime(0);  // only a dead owner frees it: a restore may take long
  if (!lock.tryLock(0))
    throw db::DbError(
        restoreFailure(backupFile, lock.error() == QLockFile::LockFailedError
                                       ? QString::fromUtf8("sama andmebaasi taastamine on juba käimas")
                                       : QString::fromUtf8("taastamise lukufaili ei saanud kausta \"%1\" teha: %2")
                                             .arg(bookInfo.absolutePath(), osCause(EACCES))));

  const QString restored = bookInfo.dir().filePath(base + "-taastatud.fdb");
  QFile in;
  try {
    OpenInputFile(in, backupFile, {book.path, restored});
  } catch (const FileError& e) {
    throw db::DbError(e.text());
  }

  QFile::remove(restored);  // left by a restore that was cut off
  const db::ConnectParams copy = withPath(book, restored);
  try {
    try {
      db::RestoreFromDevice(in, copy, progress);
    } catch (const db::DbError& e) {
      if (e.hasCode(db::kErrLogin)) throw;
      throw restoreError(backupFile, e);
    }
    checkRestored(copy, backupFile);
    // The engine makes the file by its own mask; the book is the user's alone.
    MakePrivate(restored);
  } catch (...) {
    QFile::remove(restored);
    throw;
  }

  // Whoever still has the book open would go on writing into the file that
  // becomes the kept copy, and their work would be lost from sight: the book
  // is shut down for the swap, and only when nobody has it open.
  const bool shut = bookInfo.exists() && shutDown(book, backupFile, restored);

  // The old book gets a second name first, then the checked copy takes the
  // book's name in one step: at no moment is there no book.
  QString kept;
  if (bookInfo.exists()) {
    kept = bookInfo.dir().filePath(base + "-enne-taastamist-" + now.toString("yyyyMMdd-HHmmss") + ".fdb");
    const QByteArray from = QFile::encodeName(book.path), to = QFile::encodeName(kept);
    if (::link(from.constData(), to.constData()) != 0 && !QFile::copy(book.path, kept)) {
      QFile::remove(restored);
      if (shut) bringOnline(book);
      throw db::DbError(QString::fromUtf8("Praegust andmebaasi ei saanud alles hoida failina \"%1\".").arg(kept));
    }
  }
  if (std::rename(QFile::encodeName(restored).constData(), QFile::encodeName(book.path).constData()) != 0) {
    QFile::remove(restored);
    if (!kept.isEmpty()) QFile::remove(kept);
    if (shut) bringOnline(book);
    throw db::DbError(QString::fromUtf8("Taastatud andmebaasi ei saanud panna vana asemele."));
  }
  // The kept copy is the old file and still shut down; the user may want to open it.
  if (shut) bringOnline(withPath(book, kept));
  return kept;
}

}  // namespace sentor
