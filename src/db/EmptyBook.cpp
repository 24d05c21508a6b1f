/*
 * Finds, makes and copies the prepared empty book. CopyEmptyBook copies the file, opens it and has
 * unfit check its version, forced writes and character set. If a check fails, it closes the
 * connection and deletes the copy, so the caller can create the book itself.
 */
#include "db/EmptyBook.h"

#include "common/Log.h"
#include "common/SafeFile.h"
#include "db/Upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sentor::db {

namespace {

// Why the copy cannot serve as a new book; empty when it can.
QString unfit(Connection& conn) {
  // This transaction only reads and is committed only when every check has passed.
  Transaction tra(conn, Transaction::Isolation::ReadCommitted, Transaction::Access::ReadOnly);
  TransactionGuard guard(tra);
  const int version = ReadVersion(conn, tra);
  // An older version passes, because the caller upgrades it later.
  if (version > CurrentVersion()) return QString("schema version %1 is newer than the program's").arg(version);
  Query q(conn, tra,
          "select m.mon$forced_writes as fw, trim(d.rdb$character_set_name) as cs "
          "from mon$database m cross join rdb$database d");
  q.open();
  // Without synchronous writes a power cut could take the family's entries.
  if (q.field("FW").asInt() != 1) return QStringLiteral("forced writes are off");
  if (q.field("CS").asString() != kBookCharset) return "character set " + q.field("CS").asString();
  q.close();
  guard.commit();
  return QString();
}

// The copy goes in 1 MiB chunks (1 << 20 = 1048576 bytes), and a short write throws. A read error
// also ends the loop with an empty chunk, so it is checked after the loop.
void copyFile(const QString& from, const QString& to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) throw FileError(in.errorString());
  SafeOutput out(to, {from});
  out.start();
  QByteArray chunk;
  for (;;) {
    chunk = in.read(1 << 20);
    if (chunk.isEmpty()) break;
    if (out.write(chunk) != chunk.size()) throw FileError(out.errorString());
  }
  if (in.error() != QFileDevice::NoError) throw FileError(in.errorString());
  // Between the look for the book and now another program may have made it.
  out.commitNew();
}

}  // namespace

QString FindEmptyBook(const QString& programFolder) {
  if (programFolder.isEmpty()) return QString();
  const QDir dir(programFolder);
  // The two places are beside the program, then ../share/sentor. With /usr/bin this gives
  // /usr/share/sentor/sentor-empty.fdb after cleanPath.
  for (const QString& place : {QString::fromLatin1(kEmptyBookName), "../share/sentor/" + QString(kEmptyBookName)}) {
    const QString file = QDir::cleanPath(dir.filePath(place));
    if (QFileInfo(file).isFile()) return file;
  }
  return QString();
}

void MakeEmptyBook(const QString& path) {
  // Any file already there is removed first, and a failed removal is not reported.
  QFile::remove(path);
  ConnectParams p;
  p.path = path;
  Connection conn;
  CreateVersion1Database(conn, p);
  Transaction tra(conn);
  UpgradeDatabase(conn, tra);
}

bool CopyEmptyBook(Connection& conn, const ConnectParams& params, const QString& emptyBook) {
  // A server book, an existing file or no empty book all return false before anything is touched.
  if (emptyBook.isEmpty() || !params.server.isEmpty() || QFileInfo::exists(params.path)) return false;
  const QString context = QStringLiteral("empty book %1").arg(emptyBook);
  try {
    copyFile(emptyBook, params.path);
  } catch (const FileError& e) {
    LogError(context, e.text());
    return false;
  }
  QString why;
  try {
    conn.open(params);
    why = unfit(conn);
  } catch (const DbError& e) {
    why = e.text();
  }
  // On success conn stays open on the copy.
  if (why.isEmpty()) return true;
  LogError(context, why);
  // The connection is closed before the copy is deleted.
  conn.close();
  QFile::remove(params.path);
  return false;
}

}  // namespace sentor::db
