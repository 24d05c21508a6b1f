#include "db/EngineFolder.h"

#include "common/Log.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sentor::db {

namespace {

const QString kContext = QStringLiteral("engine folder");

bool ownedDirectory(const QByteArray& path) {
  struct stat st;
  return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Makes the folder (and its missing parents) and leaves it 0700; false when
// it is not a folder of this user's own.
bool makePrivate(const QString& dir) {
  if (!QDir().mkpath(dir)) return false;
  const QByteArray path = QFile::encodeName(dir);
  if (!ownedDirectory(path)) return false;
  return ::chmod(path.constData(), S_IRWXU) == 0;
}

QString privateFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // A runtime folder inherited from another user (runuser, su) is not ours.
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && ownedDirectory(QFile::encodeName(runtime)) &&
      makePrivate(runtime + "/sentor"))
    return runtime + "/sentor";
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + "/.cache";
  if (makePrivate(cache + "/sentor") && makePrivate(cache + "/sentor/firebird")) return cache + "/sentor/firebird";
  return QString();
}

// With no other run holding the folder, every file in it but the lock is
// what an earlier run of the engine left: even a normal end leaves its user
// mapping, whose mutex a killed run never releases, and its trace files.
int clearLeftovers(const QString& dir) {
  int removed = 0;
  const QDir d(dir);
  for (const QString& name : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (name == QLatin1String(kEngineFolderLock)) continue;
    if (QFile::remove(d.filePath(name))) ++removed;
    else LogError(kContext, QStringLiteral("cannot remove %1").arg(d.filePath(name)));
  }
  return removed;
}

EngineFolder prepare() {
  EngineFolder f;
  const bool lockSet = !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK");
  const bool tmpSet = !qEnvironmentVariableIsEmpty("FIREBIRD_TMP");
  QString own;
  if (!lockSet || !tmpSet) {
    own = privateFolder();
    if (own.isEmpty()) {
      LogError(kContext, QStringLiteral("no private folder for the database engine's files"));
    } else {
      if (!lockSet) qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
      if (!tmpSet) qputenv("FIREBIRD_TMP", QFile::encodeName(own));
    }
  }
  f.ownChoice = !lockSet && !own.isEmpty();
  f.path = lockSet ? qEnvironmentVariable("FIREBIRD_LOCK") : own;
  if (f.path.isEmpty()) return f;
  if (lockSet) QDir().mkpath(f.path);

  // Held for the whole run and never inherited by a program this one starts.
  const QByteArray lockFile = QFile::encodeName(QDir(f.path).filePath(kEngineFolderLock));
  const int fd = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    LogError(kContext,
             QStringLiteral("%1: %2").arg(QFile::decodeName(lockFile), QString::fromLocal8Bit(std::strerror(errno))));
    return f;
  }
  // Only a folder chosen here is cleared: one the person named may be
  // shared with a server or another program of theirs.
  if (f.ownChoice && ::flock(fd, LOCK_EX | LOCK_NB) == 0) f.cleared = clearLeftovers(f.path);
  // Turning the lock shared is not atomic; in the gap another run may clear
  // the folder, which is harmless while this run has not attached yet.
  int rc;
  while ((rc = ::flock(fd, LOCK_SH)) != 0 && errno == EINTR) {
  }
  f.locked = rc == 0;
  return f;
}

}  // namespace

const EngineFolder& PrepareEngineFolder() {
  static const EngineFolder folder = prepare();
  return folder;
}

}  // namespace sentor::db
