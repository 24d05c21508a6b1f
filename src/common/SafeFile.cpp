/*
 * Enforces the file rules with POSIX calls. Names are encoded with QFile::encodeName. A path is
 * compared with keepOff both as a cleaned absolute path and by device and inode. Input files are
 * checked with stat, opened without blocking, and checked again with fstat on the descriptor.
 * SafeOutput must be started before it is written to. start() creates a temporary file beside the
 * target; writeData writes straight to its descriptor and records the first errno. commit() or
 * commitNew() then syncs, closes, checks the target again and renames the file. cancel(), which
 * the destructor also runs, removes the temporary file.
 */
#include "common/SafeFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sentor {

namespace {

QByteArray local(const QString& name) { return QFile::encodeName(name); }

QString shown(const QString& name) { return QDir::toNativeSeparators(name); }

// Empty names are skipped. A name that cannot be stat'd, for example because it does not exist,
// never matches.
bool sameInode(const struct stat& st, const QStringList& others) {
  for (const QString& other : others) {
    if (other.isEmpty()) continue;
    struct stat o;
    if (::stat(local(other).constData(), &o) == 0 && o.st_dev == st.st_dev && o.st_ino == st.st_ino) return true;
  }
  return false;
}

// This is a textual comparison, so it also catches a target that does not exist yet. Symbolic
// links are not resolved here.
bool samePath(const QString& file, const QStringList& others) {
  const QString abs = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
  for (const QString& other : others)
    if (!other.isEmpty() && QDir::cleanPath(QFileInfo(other).absoluteFilePath()) == abs) return true;
  return false;
}

FileError kept(const QString& file) {
  return FileError(QString::fromUtf8("Faili \"%1\" ei saa kasutada: see on andmebaas ise või fail, mida "
                                     "loetakse. Valige teine fail.")
                       .arg(shown(file)));
}

FileError notRegular(const QString& file) {
  return FileError(QString::fromUtf8("Faili \"%1\" ei saa kasutada: see ei ole tavaline fail (vaid kaust, "
                                     "seade või muu eriline fail).")
                       .arg(shown(file)));
}

FileError cannotRead(const QString& file, int error) {
  return FileError(QString::fromUtf8("Faili \"%1\" ei saa lugeda: %2").arg(shown(file), SystemReason(error)));
}

FileError cannotCreate(const QString& file, int error) {
  return FileError(QString::fromUtf8("Faili \"%1\" ei saa kirjutada: %2").arg(shown(file), SystemReason(error)));
}

FileError cannotWrite(const QString& file, int error) {
  return FileError(QString::fromUtf8("Faili \"%1\" ei saanud kirjutada: %2").arg(shown(file), SystemReason(error)));
}

}  // namespace

// The Estonian texts end with a period, and the strerror fallback gets one added to match.
QString SystemReason(int error) {
  switch (error) {
    case ENOSPC: return QString::fromUtf8("kettal ei ole enam ruumi.");
    case EDQUOT: return QString::fromUtf8("kasutaja kettakvoot on täis.");
    case EFBIG: return QString::fromUtf8("fail läheb lubatust suuremaks.");
    case EACCES:
    case EPERM: return QString::fromUtf8("selleks ei ole õigust.");
    case ENOENT: return QString::fromUtf8("sellist faili või kausta ei ole.");
    case ENOTDIR: return QString::fromUtf8("tee osa ei ole kaust.");
    case EROFS: return QString::fromUtf8("andmekandja on kirjutuskaitstud.");
    case EISDIR: return QString::fromUtf8("see on kaust.");
    case EEXIST: return QString::fromUtf8("sellise nimega fail on juba olemas.");
    case EIO: return QString::fromUtf8("sisend-väljundviga.");
    default: return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
  }
}

// The path test comes first, so two names for a file that does not exist still match. The inode
// test needs both names to be stat'd.
bool SameFile(const QString& a, const QString& b) {
  if (samePath(a, {b})) return true;
  struct stat sa;
  return ::stat(local(a).constData(), &sa) == 0 && sameInode(sa, {b});
}

void CheckOutputFile(const QString& target, const QStringList& keepOff) {
  // An empty target is reported as a create error with ENOENT.
  if (target.isEmpty()) throw cannotCreate(target, ENOENT);
  if (samePath(target, keepOff)) throw kept(target);
  struct stat st;
  if (::stat(local(target).constData(), &st) != 0) {
    const int error = errno;
    // A link to nothing could name anything once it is written through.
    if (error == ENOENT && ::lstat(local(target).constData(), &st) == 0 && S_ISLNK(st.st_mode))
      throw notRegular(target);
    // Any other stat failure, such as EACCES or ENOTDIR, is reported with its own reason.
    if (error != ENOENT) throw cannotCreate(target, error);
    const QString folder = QFileInfo(target).absolutePath();
    // A new name needs its folder to exist already; no folder is created here.
    if (!QFileInfo(folder).isDir())
      throw FileError(
          QString::fromUtf8("Faili \"%1\" ei saa kirjutada: kausta \"%2\" ei ole.").arg(shown(target), shown(folder)));
    return;  // a new name
  }
  // Comparing by inode also refuses hard links and symbolic links that lead to a keepOff file.
  if (sameInode(st, keepOff)) throw kept(target);
  if (!S_ISREG(st.st_mode)) throw notRegular(target);
}

void OpenInputFile(QFile& in, const QString& file, const QStringList& keepOff, qint64 maxBytes) {
  const QByteArray name = local(file);
  struct stat st;
  // Looked at before it is opened: opening a FIFO waits for a writer.
  if (::stat(name.constData(), &st) != 0) throw cannotRead(file, errno);
  if (sameInode(st, keepOff)) throw kept(file);
  if (!S_ISREG(st.st_mode)) throw notRegular(file);
  // O_NONBLOCK keeps open from waiting if the name has become a FIFO since stat. O_NOCTTY keeps a
  // terminal from becoming the controlling terminal.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw cannotRead(file, errno);
  // What was opened may no longer be what was looked at.
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || sameInode(opened, keepOff)) {
    ::close(fd);
    // If fstat failed, opened is still zeroed, so it is not a regular file and notRegular is
    // thrown.
    throw S_ISREG(opened.st_mode) ? kept(file) : notRegular(file);
  }
  // The size is taken from the opened descriptor, not from the earlier stat. A maxBytes of 0 or
  // less means no limit.
  if (maxBytes > 0 && opened.st_size > maxBytes) {
    ::close(fd);
    throw FileError(QString::fromUtf8("Fail \"%1\" on liiga suur (%2 baiti); suurim lubatud on %3 baiti.")
                        .arg(shown(file))
                        .arg(opened.st_size)
                        .arg(maxBytes));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // With AutoCloseHandle, the QFile owns the descriptor from here on; if opening fails, it is
  // closed here.
  if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw cannotRead(file, EIO);
  }
}

QByteArray ReadInputFile(const QString& file, const QStringList& keepOff, qint64 maxBytes) {
  QFile in;
  OpenInputFile(in, file, keepOff, maxBytes);
  // The buffer is sized by the length at open time. Data added later is not read, and a file that
  // shrank is truncated to the bytes actually read.
  QByteArray bytes(in.size(), Qt::Uninitialized);
  qint64 got = 0;
  while (got < bytes.size()) {
    // This reads straight from the descriptor, bypassing QFile's buffering, and retries after
    // EINTR.
    const ssize_t n = ::read(in.handle(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw cannotRead(file, errno);
    if (n == 0) break;  // it became shorter meanwhile
    got += n;
  }
  bytes.truncate(got);
  return bytes;
}

// Nothing is checked or created until start().
SafeOutput::SafeOutput(const QString& target, const QStringList& keepOff) : target_(target), keepOff_(keepOff) {}

SafeOutput::~SafeOutput() { cancel(); }

void SafeOutput::start() {
  // Running cancel() first means a second start() drops the earlier temporary file.
  cancel();
  CheckOutputFile(target_, keepOff_);
  // A symbolic link stays a link: the file it names is replaced.
  const QFileInfo info(target_);
  QString final = info.absoluteFilePath();
  if (info.isSymLink()) final = info.canonicalFilePath();
  // target_ becomes the absolute path, or a link's canonical target, so the later check and rename
  // act on the file the link names. A link to nothing was already refused by CheckOutputFile.
  target_ = final;
  // mkostemp replaces the six X characters. The temporary file sits in the target's folder, so the
  // rename stays on one file system.
  QByteArray pattern = local(final + ".XXXXXX");
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) throw cannotCreate(final, errno);
  temp_ = QFile::decodeName(pattern);
  ::fchmod(fd_, S_IRUSR | S_IWUSR);
  error_ = 0;
  // Unbuffered mode hands each write to writeData at once, so a failure shows up on that write.
  QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SafeOutput::writeData(const char* data, qint64 len) {
  // After the first failure every write fails, and error_ keeps the first errno for finish().
  if (fd_ < 0 || error_) return -1;
  qint64 done = 0;
  while (done < len) {
    const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(len - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 is recorded as ENOSPC.
      error_ = n < 0 ? errno : ENOSPC;
      setErrorString(SystemReason(error_));
      return -1;
    }
    done += n;
  }
  return done;
}

void SafeOutput::commit() { finish(true); }

void SafeOutput::commitNew() { finish(false); }

void SafeOutput::finish(bool replace) {
  // Commit without start(), or after cancel(), throws with EBADF.
  if (fd_ < 0) throw cannotWrite(target_, EBADF);
  int error = error_;
  // fsync runs only when no write failed. A close error counts only if nothing failed before it.
  if (!error && ::fsync(fd_) != 0) error = errno;
  if (::close(fd_) != 0 && !error) error = errno;
  fd_ = -1;
  QIODevice::close();
  if (!error) {
    try {
      CheckOutputFile(target_, keepOff_);  // nothing else took the name meanwhile
    } catch (...) {
      // If the target now fails the check, the temporary file is removed and the check's own
      // FileError propagates.
      cancel();
      throw;
    }
    const QByteArray from = local(temp_), to = local(target_);
    if (replace) {
      if (std::rename(from.constData(), to.constData()) != 0) error = errno;
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
      // RENAME_NOREPLACE fails with EEXIST when the name is taken, and that file is left as it is.
      error = errno;
      // A file system without it: a hard link is made only under a free name.
      if (error == EINVAL && ::link(from.constData(), to.constData()) == 0) {
        // link also fails when the name exists, so a file that appeared is kept; after a
        // successful link the temporary name is removed. If link fails, the EINVAL stays the
        // error.
        error = 0;
        ::unlink(from.constData());
      }
    }
  }
  if (error) {
    // temp_ is still set at this point, so cancel() unlinks the temporary file.
    cancel();
    throw cannotWrite(target_, error);
  }
  // Cleared so that a later cancel() or the destructor does not unlink a name that now belongs to
  // something else.
  temp_.clear();
}

void SafeOutput::cancel() {
  // Each step checks its own state, so start(), finish() and the destructor can call this at any
  // point, more than once.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.isEmpty()) ::unlink(local(temp_).constData());
  temp_.clear();
  if (isOpen()) QIODevice::close();
}

void MakePrivateFolder(const QString& folder) {
  const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (QFileInfo(path).isDir()) return;
  const QString parent = QFileInfo(path).path();
  // Missing parents are made first, so each new folder gets mode 0700, less the process umask.
  // Existing folders keep their mode.
  if (parent != path && !QFileInfo(parent).isDir()) MakePrivateFolder(parent);
  // EEXIST is accepted in case the folder appeared in the meantime.
  if (::mkdir(local(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
    const int error = errno;
    throw FileError(QString::fromUtf8("Kausta \"%1\" ei saa luua: %2").arg(shown(path), SystemReason(error)));
  }
}

bool MakePrivate(const QString& path) {
  const QByteArray name = local(path);
  struct stat st;
  // A missing path counts as success.
  if (::stat(name.constData(), &st) != 0) return errno == ENOENT;
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0) return true;
  // The 07700 mask keeps the owner's bits and the setuid, setgid and sticky bits; 0644 becomes
  // 0600.
  return ::chmod(name.constData(), st.st_mode & 07700) == 0;
}

}  // namespace sentor
