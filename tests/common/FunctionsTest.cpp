// The small functions with plain C names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>

#include "common/Common.h"
#include "support/ScriptedUi.h"

namespace sentor {
namespace {

// ConvertDate chooses the form by length. Ten digits are read as yymmddhhmm, eight as yyyymmdd and
// six as yymmdd. Two-digit years split as in the date parser: 85 gives 1985 and 79 gives 2079.
TEST(ConvertDate, CompactFormsByLength) {
  const struct {
    const char* text;
    QDateTime expected;
  } cases[] = {
      {"0712312359", QDateTime(QDate(2007, 12, 31), QTime(23, 59))},
      {"20071231", QDateTime(QDate(2007, 12, 31), QTime(0, 0))},
      {"071231", QDateTime(QDate(2007, 12, 31), QTime(0, 0))},
      {"850101", QDateTime(QDate(1985, 1, 1), QTime(0, 0))},
      {"19850101", QDateTime(QDate(1985, 1, 1), QTime(0, 0))},
      {"7912310000", QDateTime(QDate(2079, 12, 31), QTime(0, 0))},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertDate(c.text), c.expected) << c.text;
  // An empty text gives a null QDateTime, not midnight of some day.
  EXPECT_TRUE(ConvertDate("").isNull());
}

// ParseNumber skips any sign and text before the first digit and stops at the next non-digit, so
// "-12,50 EEK" gives 12. A run of digits too large for int comes back as 2147483647, and a text
// without digits gives 0.
TEST(ParseNumber, ReadsTheFirstRunOfDigits) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"-12,50 EEK", 12}, {"kroonid", 0}, {"", 0}, {"nr 0042x7", 42}, {"99999999999999", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << c.text;
}

// parseString moves the text before the separator into `field`, drops it and the separator from
// `text`, and returns 1. On an empty text it returns 0 and leaves `field` as it was.
TEST(ParseString, SplitsFieldsOffTheFront) {
  std::string text = "a;b;c", field;
  const char* expected[] = {"a", "b", "c"};
  for (const char* e : expected) {
    ASSERT_EQ(parseString(text, field, ';'), 1);
    EXPECT_EQ(field, e);
  }
  EXPECT_EQ(text, "");
  field = "unchanged";
  EXPECT_EQ(parseString(text, field, ';'), 0);
  EXPECT_EQ(field, "unchanged");

  // A leading separator yields one empty field. The trailing separator after "x" leaves nothing,
  // so no third, empty field follows.
  text = ";x;";  // empty fields come out empty
  ASSERT_EQ(parseString(text, field, ';'), 1);
  EXPECT_EQ(field, "");
  ASSERT_EQ(parseString(text, field, ';'), 1);
  EXPECT_EQ(field, "x");
  EXPECT_EQ(parseString(text, field, ';'), 0);
}

// GetFilePath keeps everything up to the last slash or backslash, whichever comes later, and gives
// an empty string for a bare name.
TEST(FileNames, GetFilePathAndMakeFileName) {
  EXPECT_EQ(GetFilePath("C:\\data\\file.txt"), "C:\\data\\");
  EXPECT_EQ(GetFilePath("/home/x/file.txt"), "/home/x/");
  EXPECT_EQ(GetFilePath("C:\\data/sub\\f"), "C:\\data/sub\\");
  EXPECT_EQ(GetFilePath("file.txt"), "");

  const struct {
    const char* folder;
    const char* file;
    const char* expected;
  } cases[] = {
      {"C:\\prog\\KV7731.GDB", "x.ini", "C:\\prog\\x.ini"},
      {"c:\\prog\\kv7731.gdb", "x.ini", "c:\\prog\\x.ini"},
      {"/srv/db/KV7731.GDB", "x.ini", "/srv/db/x.ini"},
      {"C:\\prog\\", "x.ini", "C:\\prog\\x.ini"},
      {"C:\\prog", "x.ini", "C:\\prog\\x.ini"},
      {"/srv/data", "x.ini", "/srv/data/x.ini"},
      {"data", "x.ini", "data/x.ini"},
      {"", "x.ini", "x.ini"},
  };
  // The cases show three things. A folder ending in a .GDB name, in either case, has that name
  // replaced by the file. A separator is added only when missing: a backslash for the drive path,
  // a slash otherwise. An empty folder gives the bare file name.
  for (const auto& c : cases) EXPECT_EQ(MakeFileName(c.folder, c.file), c.expected) << c.folder;
}

// The cases fit major × 1000 + minor × 100 + third part: 2.0.6 gives 2006, 1.0.12 gives 1012 and
// 3.1.0 gives 3100. The fourth part is ignored.
TEST(GetModuleVer, DigitsUpToTheThirdDot) {
  const struct {
    const char* version;
    int expected;
  } cases[] = {{"2.0.6.0", 2006}, {"1.0.12.3", 1012}, {"3.1.0.9", 3100}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(ModuleVerFromText(c.version), c.expected) << c.version;
  // The test executable's own file is expected to carry version 2.0.6.
  EXPECT_EQ(GetModuleVer(QCoreApplication::applicationFilePath()), 2006);
}

TEST(ConvertToUpper, BalticLettersAndTheirSpelling) {
  // Code page 1257: s-caron F0, z-caron FE, o-tilde F5, a-umlaut E4, u-umlaut FC.
  EXPECT_EQ(ConvertToUpper("abc xyz 09"), "ABC XYZ 09");
  // The s-caron and z-caron, lower- and upper-case, come out spelled with two letters. So the
  // result can be longer than the input.
  EXPECT_EQ(ConvertToUpper("\xF0" "a\xFE" "e"), "SXASYE");
  EXPECT_EQ(ConvertToUpper("\xD0\xDE"), "SXSY");
  EXPECT_EQ(ConvertToUpper("p\xF5ld"), "P\xC4" "ALD");
  EXPECT_EQ(ConvertToUpper("\xE4\xFC\xF6"), "\xC4\xDC\xD6");
  EXPECT_EQ(ConvertToUpper("\xF7\xDF"), "\xF7\xDF");  // division sign and sharp s have no capitals
}

// StripControl works in place and returns its own argument. Each byte below 0x20, including tab,
// CR and LF, becomes one space, while 0x7F is kept.
TEST(StripControl, ControlCharactersBecomeSpaces) {
  std::string text = "a\tb\r\nc\x1f" "d\x7f";
  EXPECT_EQ(&StripControl(text), &text);
  EXPECT_EQ(text, "a b  c d\x7f");
}

// An unknown id gives a SYSTEM text naming the id rather than an empty string.
TEST(ResStr, KnownAndUnknownIds) {
  EXPECT_EQ(ResStr(2), "Sissetulekud");
  EXPECT_EQ(ResStr(3), "Väljaminekud");
  EXPECT_EQ(ResStr(99999), "SYSTEM: Unknown string ID: 99999");
}


// DeleteFolder removes files, subfolders and the folder itself but leaves folders whose names
// start with a dot. Their parent then cannot go, so the call returns false after deleting the
// rest. A missing folder also gives false.
TEST(DeleteFolder, RemovesTheTreeButSparesDotFolders) {
  QTemporaryDir tmp;
  const QDir root(tmp.path());
  ASSERT_TRUE(root.mkpath("gone/sub/deeper"));
  ASSERT_TRUE(root.mkpath("kept/.git"));
  for (const char* f : {"gone/a.txt", "gone/sub/b.txt", "gone/sub/deeper/c.txt", "kept/d.txt", "kept/.git/e"})
    std::ofstream(root.filePath(f).toStdString()) << "x";

  EXPECT_TRUE(DeleteFolder(root.filePath("gone").toStdString()));
  EXPECT_FALSE(root.exists("gone"));

  EXPECT_FALSE(DeleteFolder(root.filePath("kept").toStdString()));
  EXPECT_FALSE(root.exists("kept/d.txt"));
  EXPECT_TRUE(root.exists("kept/.git/e"));

  EXPECT_FALSE(DeleteFolder(root.filePath("never").toStdString()));
}

// A disabled call, and an enabled one whose formatted line is empty, create no file at all. Each
// written line ends in CRLF, and a 2000-character line arrives whole.
TEST(LogData, AppendsLinesOnlyWhenEnabled) {
  QTemporaryDir tmp;
  const std::string log = QDir(tmp.path()).filePath("sentor.log").toStdString();
  ScopedScriptedUi scripted;
  LogData(false, log, "ei");
  LogData(true, log, "%s", "");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(log)));
  LogData(true, log, "rida %d", 1);
  LogData(true, log, "%s", std::string(2000, 'w').c_str());
  std::ifstream in(log, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "rida 1\r\n" + std::string(2000, 'w') + "\r\n");
  EXPECT_EQ(scripted->count(), 0);

  // A log path that cannot be opened is reported through the UI seam; the earlier writes showed no
  // message.
  LogData(true, QDir(tmp.path()).filePath("no/such/dir.log").toStdString(), "x");
  EXPECT_EQ(scripted->texts(), QStringList({"Cannot open logfile"}));
}

}  // namespace
}  // namespace sentor
