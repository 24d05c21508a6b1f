// sentor-cli given hostile or mistaken files: the book itself (also through
// links), devices, FIFOs and folders. Each is refused with a reason, nothing
// is written, the book stays byte for byte, and nothing hangs.
#include <gtest/gtest.h>

#include "CliRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "TestDb.h"

namespace sentor {
namespace {

QByteArray checksum(const QString& file) { return test::FileChecksum(file); }

class FileSafety : public ::testing::Test {
 protected:
  FileSafety() {
    db.exec("insert into accounts (id, name, atype, number, balance) values (1, 'Pank', 1, 'EE123', 0)");
    db.exec(
        "insert into movements (id, accid, mdate, benname, income, ttype, pair) "
        "values (1, 1, '28.02.2008', 'Selver', -10, -1, 0)");
    db.disconnect();
  }
  ~FileSafety() override { db.reconnect(); }

  test::CliRun cli(const QStringList& args) { return test::RunCli(QStringList{"--dir", db.dir()} + args); }
  QString file(const QString& name) const { return QDir(files.path()).filePath(name); }
  QStringList dataFiles() const {
    return QDir(QFileInfo(db.path()).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  }

  test::TestDb db;
  QTemporaryDir files;
};

// Every command that takes a FILE, given the book: refused, the book and its
// folder as they were.
TEST_F(FileSafety, TheBookIsNeverTheFile) {
  if (test::OnServer()) GTEST_SKIP() << "the book is the server's file";
  const QString book = db.path();
  const QString symlink = file("link.fbk");
  ASSERT_EQ(::symlink(QFile::encodeName(book).constData(), QFile::encodeName(symlink).constData()), 0);
  // A hard link must be on the book's own file system.
  const QString hardlink = QDir(db.dir()).filePath("hard.fbk");
  ASSERT_EQ(::link(QFile::encodeName(book).constData(), QFile::encodeName(hardlink).constData()), 0);
  const QByteArray before = checksum(book);
  const QStringList folder = dataFiles();

  for (const QString& target : {book, symlink, hardlink}) {
    for (const QStringList& args : {QStringList{"backup", target}, QStringList{"export", "Pank", target},
                                    QStringList{"restore", target}, QStringList{"statement", target}}) {
      const test::CliRun r = cli(args);
      const std::string what = args.join(' ').toStdString();
      EXPECT_EQ(r.status, 1) << what;
      EXPECT_TRUE((r.err + r.out).contains(QString::fromUtf8("see on andmebaas ise")))
          << what << ": " << (r.err + r.out).toStdString();
      EXPECT_FALSE(r.out.contains(QString::fromUtf8("edukalt")) || r.out.contains(QString::fromUtf8("on tehtud")))
          << what;
      EXPECT_EQ(checksum(book), before) << what;
      EXPECT_EQ(dataFiles(), folder) << what;
    }
  }
  EXPECT_TRUE(QFileInfo(symlink).isSymLink());
  EXPECT_EQ(cli({"export", "Pank", file("konto.xlsx")}).status, 0);  // the book still opens
}

// Output goes only to a regular file or a new name; the rest is refused
// before anything is opened for writing. Devices are only looked at. The
// export adds ".xlsx" to a name without an extension, so it is given
// such names: a FIFO, a folder and a link to a device.
TEST_F(FileSafety, OutputOnlyToARegularFileOrANewName) {
  for (const char* name : {"toru", "toru.xlsx"})
    ASSERT_EQ(::mkfifo(QFile::encodeName(file(name)).constData(), 0600), 0);
  ASSERT_TRUE(QDir(files.path()).mkdir("kaust.xlsx"));
  ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(file("seade.xlsx")).constData()), 0);
  const QStringList before = QDir(files.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
  struct stat full {};
  ASSERT_EQ(::stat("/dev/full", &full), 0);
  const QStringList cases[] = {
      {"backup", "/dev/full"},
      {"backup", "/dev/null"},
      {"backup", file("toru")},
      {"backup", files.path()},
      {"backup", file("seade.xlsx")},
      {"export", "Pank", file("toru.xlsx")},
      {"export", "Pank", file("seade.xlsx")},
  };
  for (const QStringList& args : cases) {
    const test::CliRun r = cli(args);
    const std::string what = args.join(' ').toStdString();
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("ei ole tavaline fail"))) << what << ": " << r.err.toStdString();
  }
  // A folder is taken for a wrong argument before the book is opened.
  const test::CliRun folder = cli({"export", "Pank", file("kaust.xlsx")});
  EXPECT_EQ(folder.status, 2);
  EXPECT_TRUE(folder.err.contains(QString::fromUtf8("on kaust"))) << folder.err.toStdString();
  struct stat after {};
  ASSERT_EQ(::stat("/dev/full", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, full.st_rdev);
  EXPECT_EQ(after.st_ino, full.st_ino);
  EXPECT_TRUE(QFileInfo(file("seade.xlsx")).isSymLink());
  // Nothing made, no temporary files left.
  EXPECT_EQ(QDir(files.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);

  // A new name and a regular file are written.
  for (const QString& target : {file("uus.fbk"), file("uus.fbk")}) {
    const test::CliRun r = cli({"backup", target});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
  }
}

// Reading a FIFO or a device never ends: such files are refused unopened. A
// regression fails when the run's wait runs out instead of holding the tests.
TEST_F(FileSafety, OnlyRegularFilesAreRead) {
  const QString fifo = file("toru");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QStringList& args :
       {QStringList{"statement", fifo}, QStringList{"statement", "/dev/zero"}, QStringList{"restore", fifo},
        QStringList{"statement", files.path()}, QStringList{"restore", files.path()}}) {
    const test::CliRun r = cli(args);
    const std::string what = args.join(' ').toStdString();
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8("ei ole tavaline fail")))
        << what << ": " << (r.out + r.err).toStdString();
  }
}

}  // namespace
}  // namespace sentor
