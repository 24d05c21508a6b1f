// Reading statement files: the file read as it is and what is refused, the
// delimited-text reader, the choice of separator and the text's encoding.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "ChildRun.h"
#include "import/StatementFile.h"
#include "support/ScriptedUi.h"

namespace sentor {
namespace {

using Rows = QList<QStringList>;

class StatementFileTest : public ::testing::Test {
 protected:
  QString write(const QString& name, const QByteArray& bytes) {
    const QString p = QDir(tmp_.path()).filePath(name);
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return p;
  }
  static QByteArray readAll(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // A line of n fields: "f0;f1;...".
  static QByteArray line(int n, char sep = ';') {
    QByteArray out;
    for (int i = 0; i < n; ++i) out += (i ? QByteArray(1, sep) : QByteArray()) + "f" + QByteArray::number(i);
    return out;
  }

  QTemporaryDir tmp_;
  ScopedScriptedUi scripted_;
};

TEST_F(StatementFileTest, ReadsTheFileAsItIsAndWritesNothingBesideIt) {
  // Mixed line ends, a last line without one, a zero byte and a line far over
  // 1000 bytes: every byte of every line is read.
  const QByteArray longCell(5000, 'x');
  const QByteArray in =
      line(8) + "\n" + line(8) + "\r\n" + QByteArray("a\0b;2;3;4;5;6;7;8", 17) + "\n" + "1;2;3;4;5;6;7;" + longCell;
  const QString file = write("stmt.csv", in);
  write("stmt.$$$", "left from the last import");

  const StatementFile got = ReadStatementFile(file);
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(readAll(file), in);  // the chosen file is not changed
  EXPECT_EQ(readAll(QDir(tmp_.path()).filePath("stmt.$$$")), QByteArray("left from the last import"));
  EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{"stmt.$$$", "stmt.csv"}));
  ASSERT_EQ(got.table.rowCount(), 4);
  EXPECT_EQ(got.table.field(2, 0), QString::fromUtf8("a\0b", 3));
  EXPECT_EQ(got.table.field(3, 7), QString::fromLatin1(longCell));
  EXPECT_TRUE(got.messages.empty());
  EXPECT_EQ(scripted_->count(), 0);
}

TEST_F(StatementFileTest, ACopyChosenAsTheFileIsReadWhereItIsNotDeleted) {
  const QString file = write("stmt.$$$", line(8) + "\r\n" + line(8) + "\r\n");
  const StatementFile got = ReadStatementFile(file);
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.table.rowCount(), 2);
  EXPECT_EQ(readAll(file), line(8) + "\r\n" + line(8) + "\r\n");
}

// Makes a file that cannot be opened for writing, also for the superuser
// (who passes over permission bits) where the file system has the immutable
// flag. Undone when the object goes.
class WriteProtected {
 public:
  explicit WriteProtected(const QString& path) : path_(QFile::encodeName(path).toStdString()) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (geteuid() == 0) setImmutable(true);
  }
  ~WriteProtected() {
    if (immutable_) setImmutable(false);
  }
  bool holds() const {
    std::FILE* f = std::fopen(path_.c_str(), "r+b");
    if (f) std::fclose(f);
    return f == nullptr;
  }

 private:
  void setImmutable(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) immutable_ = on;
    }
    ::close(fd);
  }
  std::string path_;
  bool immutable_ = false;
};

TEST_F(StatementFileTest, AWriteProtectedFileIsRead) {
  const QByteArray text = line(8) + "\r\n" + line(8) + "\r\n";
  const QString file = write("readonly.csv", text);
  const WriteProtected guard(file);
  if (!guard.holds()) GTEST_SKIP() << "the file system cannot write-protect the file here";
  const StatementFile got = ReadStatementFile(file);
  EXPECT_TRUE(got.ok);
  EXPECT_TRUE(got.messages.empty());
  EXPECT_EQ(got.table.rowCount(), 2);
  EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"readonly.csv"});
}

TEST_F(StatementFileTest, AFileThatCannotBeOpenedGivesItsReasonAndIsRefused) {
  const QString file = QDir(tmp_.path()).filePath("missing.csv");
  const StatementFile got = ReadStatementFile(file);
  EXPECT_FALSE(got.ok);
  ASSERT_EQ(got.messages.size(), 2u);
  EXPECT_EQ(got.messages[0].kind, MsgKind::Error);
  EXPECT_TRUE(got.messages[0].text.startsWith("Faili \"" + file + "\" ei saa lugeda: "))
      << got.messages[0].text.toStdString();
  EXPECT_EQ(got.messages[1],
            (ImportMessage{MsgKind::Error, "Importfaili töötlemine ei õnnestu. Kontrollige formaati."}));
  EXPECT_TRUE(QDir(tmp_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));  // nothing made
}

// Only a regular file is read, once and as it is: a FIFO would wait for a
// writer and a device never end. The reads run in a child that is killed
// when it hangs, so that a fault fails rather than holds the run.
TEST_F(StatementFileTest, OnlyRegularFilesOfAStatementsSizeAreRead) {
  const QString fifo = QDir(tmp_.path()).filePath("toru.csv");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString book = write("sentor.fdb", line(8) + "\r\n");
  const QString big = write("suur.csv", (line(8) + "\r\n").repeated(100));
  const qint64 bigSize = QFileInfo(big).size();
  const struct {
    QString file;
    qint64 maxBytes;
    const char* reason;  // nullptr: read
  } cases[] = {
      {fifo, kStatementMaxBytes, "ei ole tavaline fail"},
      {"/dev/zero", kStatementMaxBytes, "ei ole tavaline fail"},
      {"/dev/urandom", kStatementMaxBytes, "ei ole tavaline fail"},
      {tmp_.path(), kStatementMaxBytes, "ei ole tavaline fail"},
      {book, kStatementMaxBytes, "see on andmebaas ise"},
      {big, bigSize - 1, "on liiga suur"},
      {big, bigSize, nullptr},
  };
  for (const auto& c : cases) {
    const int status = test::RunInChild(
        [&] {
          const StatementFile got = ReadStatementFile(c.file, {{book}, c.maxBytes});
          if (!c.reason) return got.ok && got.table.rowCount() == 100 ? 0 : 1;
          return !got.ok && got.messages.size() == 2 && got.messages[0].text.contains(QString::fromUtf8(c.reason)) &&
                         got.messages[1].text == StatementFormatRefused()
                     ? 0
                     : 2;
        },
        {}, 20);
    EXPECT_EQ(status, 0) << c.file.toStdString();
  }
  EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            (QStringList{"sentor.fdb", "suur.csv", "toru.csv"}));
}

// Files of a few megabytes that make a table of nothing but rows or fields
// are read in an address space of a small multiple of the file: one that
// only grows with the file is refused once it holds more than any statement.
TEST_F(StatementFileTest, PathologicalFilesStayWithinASmallMultipleOfTheirSize) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under an address space limit";
#endif
  const qsizetype size = 8 * 1024 * 1024;
  const struct {
    const char* what;
    QByteArray bytes;
    bool overflow;
  } cases[] = {
      {"blank lines", QByteArray(size, '\n'), false},
      {"blank CR LF lines", QByteArray("\r\n").repeated(size / 2), false},
      {"only separators", QByteArray(size, ';'), true},
      {"only commas", QByteArray(size, ','), true},
      {"separator lines", QByteArray(";\n").repeated(size / 2), true},
      {"one letter lines", QByteArray("a\n").repeated(size / 2), true},
      {"only quotes", QByteArray(size, '"'), false},
      {"blank lines then a line", QByteArray(size, '\n') + line(8), true},
  };
  for (const auto& c : cases) {
    const QString file = write("patoloogiline.csv", c.bytes);
    const int status = test::RunInChild(
        [&] {
          const StatementFile got = ReadStatementFile(file);
          return !got.ok && got.table.overflow == c.overflow ? 0 : 1;
        },
        {RLIMIT_AS, test::AddressSpaceInUse() + 32 * static_cast<rlim_t>(size)}, 120);
    EXPECT_EQ(status, 0) << c.what;
  }
}

TEST_F(StatementFileTest, SemicolonFirstCommaWhenTooNarrowRefusedAtSevenFields) {
  const struct {
    const char* name;
    QByteArray text;
    bool ok;
    char separator;
    int widest;
  } cases[] = {
      {"8 fields by ;", line(3) + "\r\n" + line(8) + "\r\n", true, ';', 8},
      {"; wins even when , gives more", line(8) + "," + line(9, ',') + "\r\n", true, ';', 8},
      {"8 fields by ,", line(8, ',') + "\r\n" + line(2, ',') + "\r\n", true, ',', 8},
      {"7 fields by ; and by ,", line(7) + "\r\n" + line(7, ',') + "\r\n", false, ',', 7},
      {"7 fields by ;, none by ,", line(7) + "\r\n", false, ',', 1},
      {"8 fields by tab", line(8, '\t') + "\r\n" + line(3, '\t') + "\r\n", true, '\t', 8},
      // Decimal commas give a tab-separated file 8 fields by "," too: the
      // header line decides.
      {"tab header, commas in the lines", line(9, '\t') + "\r\n" + line(8, ',') + "\t1,5\r\n", true, '\t', 9},
      {"comma header, tabs in the lines", line(8, ',') + "\r\n" + line(9, '\t') + "\r\n", true, ',', 8},
      {"7 fields by every separator", line(7) + "\r\n" + line(7, ',') + "\r\n" + line(7, '\t') + "\r\n", false, ',', 7},
      {"empty file", "", false, ',', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementFile got = ReadStatementFile(write("s.csv", c.text));
    EXPECT_EQ(got.ok, c.ok);
    EXPECT_EQ(got.separator, QLatin1Char(c.separator));
    EXPECT_EQ(got.table.widest(), c.widest);  // the table as read, also when refused
    if (c.ok) {
      EXPECT_TRUE(got.messages.empty());
    } else {
      ASSERT_EQ(got.messages.size(), 1u);
      EXPECT_EQ(got.messages[0].text, "Importfaili töötlemine ei õnnestu. Kontrollige formaati.");
    }
  }
}

TEST_F(StatementFileTest, XmlIsReadAsCamt053) {
  const struct {
    const char* name;
    QByteArray bytes;
    bool xml;
    bool ok;
  } cases[] = {
      {"declaration", "<?xml version=\"1.0\"?><Document/>", true, false},
      {"byte-order mark and blanks first", "\xEF\xBB\xBF \r\n\t<Document/>", true, false},
      {"not well-formed", "<Document><BkToCstmrStmt>", true, false},
      {"delimited", line(8) + "\r\n<a>;1;2;3;4;5;6;7\r\n", false, true},
      {"empty", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LooksLikeXml(c.bytes), c.xml);
    const StatementFile got = ReadStatementFile(write("s.xml", c.bytes));
    EXPECT_EQ(got.format, c.xml ? StatementFormat::Camt053 : StatementFormat::Delimited);
    EXPECT_EQ(got.ok, c.ok);
    EXPECT_EQ(got.messages.size(), c.ok ? 0u : 1u);  // one message of a refusal
  }
}

TEST(ParseDelimited, QuotesSeparatorsAndLineEnds) {
  const struct {
    const char* name;
    QString text;
    Rows rows;
  } cases[] = {
      {"plain", "a;b;c\r\nd;e\r\n", {{"a", "b", "c"}, {"d", "e"}}},
      {"no trimming, empty fields", " a ;;\r\n", {{" a ", "", ""}}},
      {"separator in quotes", "\"a;b\";c\r\n", {{"a;b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\";x\r\n", {{"say \"hi\"", "x"}}},
      {"empty quoted field", "\"\";x\r\n", {{"", "x"}}},
      {"line end inside quotes", "\"one\r\ntwo\";x\r\ny\r\n", {{"one\r\ntwo", "x"}, {"y"}}},
      {"quote inside a field is literal", "ab\"c;d\r\n", {{"ab\"c", "d"}}},
      {"text after the closing quote kept", "\"ab\"cd;e\r\n", {{"abcd", "e"}}},
      {"unclosed quote is literal", "\"abc;d\r\ne;f\r\n", {{"\"abc", "d"}, {"e", "f"}}},
      {"an unclosed quote pairs with the next odd one", "\"a;b\r\nc\";d\r\n", {{"a;b\r\nc", "d"}}},
      {"unclosed, then an empty quoted field", "\"a;b\r\n\"\";c\r\n", {{"\"a", "b"}, {"", "c"}}},
      {"LF and lone CR end lines", "a;b\nc\rd\r\n", {{"a", "b"}, {"c"}, {"d"}}},
      {"blank lines kept inside, dropped at the end", "a\r\n\r\nb\r\n\r\n\r\n", {{"a"}, {""}, {"b"}}},
      {"no line end at the end", "a;b", {{"a", "b"}}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseDelimited(c.text, QLatin1Char(';')).rows, c.rows);
  }
}

TEST(StatementText, Utf8WhenValidElseCodePage1257) {
  // Code page 1257: õ F5 ä E4 ö F6 ü FC š F0 ž FE, upper case D5 C4 D6 DC D0 DE.
  const QString letters = QString::fromUtf8("õäöüšž ÕÄÖÜŠŽ");
  const struct {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"UTF-8", letters.toUtf8(), letters},
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + letters.toUtf8(), letters},
      {"byte-order mark before code page 1257", "\xEF\xBB\xBF\"konto\";\xF5", QString::fromUtf8("\"konto\";õ")},
      {"1257", "\xF5\xE4\xF6\xFC\xF0\xFE \xD5\xC4\xD6\xDC\xD0\xDE", letters},
      {"ASCII", "abc;1,5", "abc;1,5"},
      {"valid UTF-8 then a 1257 byte: all 1257", "\xC3\xB5\xF5", QString::fromUtf8("Ćµõ")},
      {"cut UTF-8 sequence is 1257", "ab\xC3", QString::fromUtf8("abĆ")},
      {"overlong UTF-8 is 1257", "\xC0\xAF", QString() + QChar(0x0104) + QChar(0x00C6)},
      {"UTF-8 surrogate is 1257", "\xED\xA0\x80", QString() + QChar(0x0137) + QChar(0x00A0) + QChar(0x20AC)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeStatementText(c.bytes), c.text);
  }
}

// How the program read code page 1257 before Qt's converter did it, bytes
// 0x80 to 0xFF; the bytes the code page leaves undefined became U+FFFD.
const char16_t kCp1257High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0xFFFD, 0x2030, 0xFFFD, 0x2039, 0xFFFD, 0x00A8, 0x02C7, 0x00B8,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0xFFFD, 0x203A, 0xFFFD, 0x00AF, 0x02DB, 0xFFFD,  // 98
    0x00A0, 0xFFFD, 0x00A2, 0x00A3, 0x00A4, 0xFFFD, 0x00A6, 0x00A7,  // A0
    0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,  // B8
    0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,  // C0
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,  // C8
    0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,  // D8
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,  // E0
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,  // E8
    0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,  // F8
};

// Every byte of an old statement file reads as it did: alone, and all of them
// in one file.
TEST(StatementText, EveryCodePageByteDecodesAsBefore) {
  QByteArray all;
  QString before;
  for (int b = 0; b <= 0xFF; ++b) {
    all += static_cast<char>(b);
    before += QChar(b < 0x80 ? char16_t(b) : kCp1257High[b - 0x80]);
    EXPECT_EQ(DecodeCp1257(QByteArray(1, static_cast<char>(b))), before.right(1)) << "byte " << std::hex << b;
  }
  EXPECT_EQ(DecodeCp1257(all), before);
}

TEST_F(StatementFileTest, JunkNeverBreaksTheReader) {
  // Binary junk, a line of a megabyte and a file of 100 000 lines.
  QByteArray junk;
  quint32 seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245u + 12345u;
    junk += static_cast<char>(seed >> 24);
  }
  const QByteArray megaLine = QByteArray(1 << 20, ';') + "\r\n";
  QByteArray many;
  for (int i = 0; i < 100000; ++i) many += "\"" + QByteArray::number(i) + "\";1;2;3;4;5;6;a\"b\r\n";

  const StatementFile j = ReadStatementFile(write("junk.csv", junk));
  EXPECT_GE(j.table.rowCount(), 1);
  const StatementFile m = ReadStatementFile(write("mega.csv", megaLine));
  EXPECT_TRUE(m.ok);
  EXPECT_EQ(m.table.widest(), (1 << 20) + 1);
  const StatementFile n = ReadStatementFile(write("many.csv", many));
  ASSERT_TRUE(n.ok);
  EXPECT_EQ(n.table.rowCount(), 100000);
  EXPECT_EQ(n.table.field(99999, 0), "99999");
  EXPECT_EQ(n.table.field(99999, 7), "a\"b");
}

}  // namespace
}  // namespace sentor
