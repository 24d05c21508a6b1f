#pragma once
// The rules for every file the program writes or reads on the user's word
// (backups, restores, exports, statements): never the book itself or the file
// being read, only regular files (or a new name), every write checked, a file
// written whole or not at all, and the family's data readable by its user only.
// The texts of FileError are for the user.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace sentor {

class FileError : public std::runtime_error {
 public:
  explicit FileError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// The system's reason for an error number, in Estonian where the user can act
// on it (a full disk, no permission), else the system's own text.
QString SystemReason(int error);

// Whether the names are one file: the same absolute path, or, both existing,
// the same device and inode (so also through a symbolic or a hard link).
bool SameFile(const QString& a, const QString& b);

// Throws FileError unless target may be written over: it is none of keepOff
// (the book, the file being read) and is a regular file or a new name (not a
// symbolic link to nothing). Nothing is opened.
void CheckOutputFile(const QString& target, const QStringList& keepOff);

// Opens file for reading when it is a regular file, none of keepOff and at
// most maxBytes long (0: any length); throws FileError otherwise. Never blocks
// on a FIFO or a device, and nothing is written.
void OpenInputFile(QFile& in, const QString& file, const QStringList& keepOff, qint64 maxBytes = 0);
// The whole file by the same rules.
QByteArray ReadInputFile(const QString& file, const QStringList& keepOff, qint64 maxBytes);

// A file written whole or not at all. The data goes into a temporary file
// beside the target, readable by the user only; every write is checked, and
// only commit() gives it the target's name. Without commit (a failure, an
// exception) the temporary file is removed and the target is as it was.
class SafeOutput : public QIODevice {
 public:
  // The target is checked as CheckOutputFile does; a symbolic link is
  // written through to its file.
  SafeOutput(const QString& target, const QStringList& keepOff);
  ~SafeOutput() override;

  // Checks the target and creates the temporary file; throws FileError.
  void start();
  // The temporary file's name, for a writer that must open a file by name
  // itself; what it writes there is checked by commit().
  const QString& tempName() const { return temp_; }
  // Makes the data durable and gives it the target's name; throws FileError
  // (the temporary file is then gone).
  void commit();
  // As commit(), but only while nothing has the target's name: a file that
  // appeared there meanwhile is kept, and FileError is thrown.
  void commitNew();
  // Drops what was written.
  void cancel();
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override;

 private:
  void finish(bool replace);

  QString target_;
  QStringList keepOff_;
  QString temp_;
  int fd_ = -1;
  int error_ = 0;  // the first failed write's errno
};

// Folders and files that hold the family's data are its user's alone:
// folders 0700, files 0600. Makes the folder and its missing parents so; an
// existing one is left as it is. Throws FileError when it cannot be made.
void MakePrivateFolder(const QString& folder);
// Takes every right of group and others from an existing file or folder;
// false when it exists and could not be changed.
bool MakePrivate(const QString& path);

}  // namespace sentor
