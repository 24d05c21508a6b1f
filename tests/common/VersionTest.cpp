// The version block compiled into every program, read back from the file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "common/Common.h"

namespace sentor {
namespace {

// The marker is assembled at run time so that this test program does not
// carry a second copy of it next to fake entries.
QByteArray marker() { return QByteArray("\x01SENTOR-") + QByteArray("VERSIONINFO\x02") + '\0'; }

QString writeFile(const QTemporaryDir& dir, const QByteArray& content) {
  const QString path = dir.filePath("program.bin");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(content);
  return path;
}

TEST(ProjectRCVersion, ReadsTheVersionOfThisProgram) {
  const ProjectRCVersion v(QCoreApplication::applicationFilePath());
  ASSERT_TRUE(v.hasVersionInfo());
  EXPECT_EQ(v.translation(), "042504E9");
  EXPECT_EQ(v.query("\\StringFileInfo\\042504E9\\FileVersion"), "2.0.6.0");
  EXPECT_EQ(v.query("StringFileInfo\\042504E9\\ProductName"), "Sentor");
  EXPECT_EQ(v.query("\\StringFileInfo\\042504E9\\NoSuchKey"), "");
  EXPECT_EQ(ProgramFileVersion(QCoreApplication::applicationFilePath()), OwnVersion());
}

TEST(ProjectRCVersion, FilesWithoutABlockGiveNothing) {
  QTemporaryDir tmp;
  const QByteArray junk(70000, 'j');
  const QByteArray contents[] = {
      QByteArray(), junk, junk + marker() + QByteArray("no equals sign\0\0", 16),  // a stray marker is not a block
      junk + marker(),                                                             // cut off
  };
  for (const QByteArray& content : contents) {
    const ProjectRCVersion v(writeFile(tmp, content));
    EXPECT_FALSE(v.hasVersionInfo());
    EXPECT_EQ(v.fileVersion(), "");
  }
  EXPECT_EQ(ProgramFileVersion(tmp.filePath("missing.bin")), "");
}

TEST(ProjectRCVersion, UsesTheFirstTranslationOfAnotherProgram) {
  QTemporaryDir tmp;
  QByteArray block = marker();
  for (const char* entry : {"VarFileInfo\\Translation=04090000", "StringFileInfo\\042504E9\\FileVersion=9.9.9.9",
                            "StringFileInfo\\04090000\\FileVersion=1.0.12.3"})
    block += QByteArray(entry) + '\0';
  block += '\0';
  const QString path = writeFile(tmp, QByteArray(5000, '\0') + block + QByteArray(5000, 'x'));
  EXPECT_EQ(ProjectRCVersion(path).translation(), "04090000");
  EXPECT_EQ(ProgramFileVersion(path), "1.0.12.3");
}

}  // namespace
}  // namespace sentor
