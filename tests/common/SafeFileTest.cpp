// The rules every writer and reader of the user's files goes through: what
// may be written over or read, a file written whole or not at all (also on a
// full disk), and private permissions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildRun.h"
#include "common/SafeFile.h"

namespace sentor {
namespace {

class SafeFileTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return QDir(tmp.path()).filePath(name); }
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path(name);
  }
  static QByteArray readAll(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QStringList entries() const {
    return QDir(tmp.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  }
  static int mode(const QString& p) {
    struct stat st {};
    return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  }
  static void makeLink(const QString& to, const QString& link, bool hard) {
    const QByteArray a = QFile::encodeName(to), b = QFile::encodeName(link);
    ASSERT_EQ(hard ? ::link(a.constData(), b.constData()) : ::symlink(a.constData(), b.constData()), 0);
  }

  QTemporaryDir tmp;
};

TEST_F(SafeFileTest, WhatMayBeWrittenOver) {
  const QString book = write("sentor.fdb", "the book");
  makeLink(book, path("sym.fbk"), false);
  makeLink(book, path("hard.fbk"), true);
  makeLink(path("sym.fbk"), path("symsym.fbk"), false);
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("toru")).constData(), 0600), 0);
  const QString other = write("vana.fbk", "an old backup");
  makeLink(other, path("viit.fbk"), false);
  makeLink(path("puudub/koopia.fbk"), path("tyhi.fbk"), false);
  const struct {
    QString target;
    const char* refusal;  // nullptr: may be written
  } cases[] = {
      {book, "see on andmebaas ise"},
      {path("sym.fbk"), "see on andmebaas ise"},
      {path("hard.fbk"), "see on andmebaas ise"},
      {path("symsym.fbk"), "see on andmebaas ise"},
      {path("./sentor.fdb"), "see on andmebaas ise"},
      {"/dev/full", "ei ole tavaline fail"},
      {"/dev/null", "ei ole tavaline fail"},
      {path("toru"), "ei ole tavaline fail"},
      {tmp.path(), "ei ole tavaline fail"},
      {path("tyhi.fbk"), "ei ole tavaline fail"},  // a link to nothing
      {other, nullptr},
      {path("viit.fbk"), nullptr},
      {path("uus.fbk"), nullptr},
  };
  for (const auto& c : cases) {
    const std::string what = c.target.toStdString();
    try {
      CheckOutputFile(c.target, {book});
      EXPECT_EQ(c.refusal, nullptr) << what;
    } catch (const FileError& e) {
      ASSERT_NE(c.refusal, nullptr) << what << ": " << e.what();
      EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.refusal))) << what << ": " << e.what();
    }
    // The writer refuses the same before it makes anything.
    SafeOutput out(c.target, {book});
    try {
      out.start();
      out.write("new");
      out.commit();
      EXPECT_EQ(c.refusal, nullptr) << what;
    } catch (const FileError&) {
      EXPECT_NE(c.refusal, nullptr) << what;
    }
  }
  EXPECT_EQ(readAll(book), QByteArray("the book"));
  EXPECT_EQ(readAll(other), QByteArray("new"));
  EXPECT_TRUE(QFileInfo(path("viit.fbk")).isSymLink());  // written through the link, the link kept
  EXPECT_EQ(readAll(path("uus.fbk")), QByteArray("new"));
  EXPECT_EQ(entries(), (QStringList{"hard.fbk", "sentor.fdb", "sym.fbk", "symsym.fbk", "toru", "tyhi.fbk", "uus.fbk",
                                    "vana.fbk", "viit.fbk"}));
  struct stat full {};
  ASSERT_EQ(::stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode));
}

TEST_F(SafeFileTest, AFileIsWrittenWholeOrNotAtAll) {
  const QString target = write("koopia.fbk", "the earlier backup");
  {
    SafeOutput out(target, {});
    out.start();
    EXPECT_EQ(out.write("half"), 4);
    EXPECT_EQ(entries().size(), 2);  // the target and the temporary file beside it
  }                                  // gone without commit: an exception, a stop
  EXPECT_EQ(readAll(target), QByteArray("the earlier backup"));
  EXPECT_EQ(entries(), QStringList{"koopia.fbk"});
}

// A new file only: a file that took the name while it was written is kept.
TEST_F(SafeFileTest, ANewFileNeverReplacesOneThatAppeared) {
  const QString target = path("sentor.fdb");
  SafeOutput out(target, {});
  out.start();
  EXPECT_EQ(out.write("empty book"), 10);
  write("sentor.fdb", "made meanwhile");
  try {
    out.commitNew();
    ADD_FAILURE() << "written over";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.text().contains(QString::fromUtf8("on juba olemas"))) << e.text().toStdString();
  }
  EXPECT_EQ(readAll(target), QByteArray("made meanwhile"));
  EXPECT_EQ(entries(), QStringList{"sentor.fdb"});

  SafeOutput fresh(path("uus.fdb"), {});
  fresh.start();
  fresh.write("empty book");
  fresh.commitNew();
  EXPECT_EQ(readAll(path("uus.fdb")), QByteArray("empty book"));
  EXPECT_EQ(entries(), (QStringList{"sentor.fdb", "uus.fdb"}));
}

// Each write on a full file system: the writer fails with a reason, the
// earlier file is as it was, and no part of the new one is left.
TEST_F(SafeFileTest, AFullDiskLeavesNothingBehind) {
  const QString target = write("koopia.fbk", "the earlier backup");
  const QByteArray data(256 * 1024, 'x');
  for (const qsizetype chunk : {qsizetype(1), qsizetype(4096), data.size()}) {
    const int status = test::RunInChild(
        [&] {
          SafeOutput out(target, {});
          out.start();
          for (qsizetype at = 0; at < data.size(); at += chunk)
            if (out.write(data.constData() + at, std::min(chunk, data.size() - at)) < 0) {
              const bool reason = out.errorString().contains(QString::fromUtf8("lubatust suuremaks"));
              return reason ? 10 : 11;
            }
          try {
            out.commit();
          } catch (const FileError&) {
            return 12;
          }
          return 0;
        },
        {RLIMIT_FSIZE, 64 * 1024});
    EXPECT_EQ(status, 10) << "chunk " << chunk;
    EXPECT_EQ(readAll(target), QByteArray("the earlier backup"));
    EXPECT_EQ(entries(), QStringList{"koopia.fbk"});
  }
}

TEST_F(SafeFileTest, WrittenFilesAndMadeFoldersAreTheUsersOnly) {
  const mode_t mask = ::umask(022);
  const QString target = write("koopia.fbk", "old");
  ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
  SafeOutput out(target, {});
  out.start();
  out.write("new");
  out.commit();
  EXPECT_EQ(mode(target), 0600);

  const QString folder = path("DATA/varukoopiad");
  MakePrivateFolder(folder);
  EXPECT_EQ(mode(path("DATA")), 0700);
  EXPECT_EQ(mode(folder), 0700);

  // Existing ones are tightened; the user's own rights stay.
  const QString open = write("avatud.fdb", "x");
  ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0664), 0);
  QDir().mkpath(path("avatud"));
  ASSERT_EQ(::chmod(QFile::encodeName(path("avatud")).constData(), 0755), 0);
  EXPECT_TRUE(MakePrivate(open));
  EXPECT_TRUE(MakePrivate(path("avatud")));
  EXPECT_EQ(mode(open), 0600);
  EXPECT_EQ(mode(path("avatud")), 0700);
  EXPECT_TRUE(MakePrivate(path("puudub")));
  ::umask(mask);
}

// Reading is refused before anything is opened when the file is no regular
// file: opening a FIFO would wait for a writer, a device would never end. The
// reads run in a child that is killed when it hangs.
TEST_F(SafeFileTest, WhatMayBeRead) {
  const QString book = write("sentor.fdb", "the book");
  makeLink(book, path("hard.csv"), true);
  makeLink(book, path("sym.csv"), false);
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("toru")).constData(), 0600), 0);
  const QString statement = write("s.csv", QByteArray(1000, ';'));
  const struct {
    QString file;
    qint64 maxBytes;
    const char* refusal;
  } cases[] = {
      {path("toru"), 0, "ei ole tavaline fail"},
      {"/dev/zero", 0, "ei ole tavaline fail"},
      {"/dev/null", 0, "ei ole tavaline fail"},
      {tmp.path(), 0, "ei ole tavaline fail"},
      {book, 0, "see on andmebaas ise"},
      {path("hard.csv"), 0, "see on andmebaas ise"},
      {path("sym.csv"), 0, "see on andmebaas ise"},
      {path("puudub.csv"), 0, "ei saa lugeda: sellist faili"},
      {statement, 999, "on liiga suur"},
      {statement, 1000, nullptr},
      {statement, 0, nullptr},
  };
  for (const auto& c : cases) {
    const int status = test::RunInChild(
        [&] {
          try {
            return ReadInputFile(c.file, {book}, c.maxBytes).size() == 1000 ? 0 : 1;
          } catch (const FileError& e) {
            return c.refusal && e.text().contains(QString::fromUtf8(c.refusal)) ? 2 : 3;
          }
        },
        {}, 20);
    EXPECT_EQ(status, c.refusal ? 2 : 0) << c.file.toStdString();
  }
  EXPECT_EQ(readAll(book), QByteArray("the book"));
}

}  // namespace
}  // namespace sentor
