// TFile: line reading as the statement import relies on it, and the file
// operations around it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/Common.h"
#include "support/ScriptedUi.h"

namespace sentor {
namespace {

// ScopedScriptedUi records the messages TFile shows, so each test can count them and read the last
// one.
class TFileTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return QDir(tmp_.path()).filePath(name).toStdString(); }

  // Every call writes the same file name, replacing the content of the call before. Binary mode
  // keeps the line ends byte for byte.
  std::string write(const std::string& content) {
    const std::string p = path("lines.txt");
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }

  static std::string readAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Every line read, as "<text>|<length>", until ReadLine returns a negative value.
  std::vector<std::string> lines(const std::string& content, int* last = nullptr) {
    TFile f;
    f.SetName(write(content));
    EXPECT_EQ(f.Open(true), 0);
    std::vector<std::string> out;
    std::string line;
    // The count ReadLine returns covers the text plus the CR it ends with, not the LF: "abc\r\n"
    // gives 4.
    int n;
    while ((n = f.ReadLine(line)) >= 0) out.push_back(line + "|" + std::to_string(n));
    if (last) *last = n;
    return out;
  }

  QTemporaryDir tmp_;
  ScopedScriptedUi scripted_;
};

using Lines = std::vector<std::string>;

// A bare LF gains a CR before it, an existing CR LF is not doubled, a last line without an end
// gets CR LF, and a CR or zero byte inside a line stays and is counted.
TEST_F(TFileTest, EveryLineEndsInCrLfAndCountsTheCr) {
  const struct {
    const char* name;
    std::string content;
    Lines expected;
  } cases[] = {
      {"bare LF, last line unended", "a\nb", {"a\r\n|2", "b\r\n|2"}},
      {"CR LF kept", "abc\r\nde\r\n", {"abc\r\n|4", "de\r\n|3"}},
      {"empty lines", "\n\r\n\nx\n", {"\r\n|1", "\r\n|1", "\r\n|1", "x\r\n|2"}},
      {"empty file", "", {}},
      {"lone CR stays inside the line", "a\rb\n", {"a\rb\r\n|4"}},
      {"zero byte inside a line", std::string("a\0b\n", 4), {std::string("a\0b\r\n|4", 7)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int last = 0;
    EXPECT_EQ(lines(c.content, &last), c.expected);
    EXPECT_EQ(last, -1);
  }
  // None of these reads may show a message.
  EXPECT_EQ(scripted_->count(), 0);
}

// Each line is 1048576 bytes, so its count is 1048577 with the CR, and the second line has no LF.
TEST_F(TFileTest, ReadsLinesOfAMegabyte) {
  const std::string big(1 << 20, 'z');
  int last = 0;
  const Lines got = lines(big + "\n" + big, &last);
  ASSERT_EQ(got.size(), 2u);
  for (const std::string& l : got) EXPECT_EQ(l, big + "\r\n|" + std::to_string(big.size() + 1));
  EXPECT_EQ(last, -1);
}

TEST_F(TFileTest, BufferVariantNeverWritesPastCapacity) {
  TFile f;
  f.SetName(write("abcdefghij\nxy\n"));
  ASSERT_EQ(f.Open(false), 0);
  char buf[12];
  std::fill(std::begin(buf), std::end(buf), '#');
  // With a capacity of 8, five characters, CR LF and the zero fill it exactly; the count 6
  // excludes the LF, as in the string variant.
  EXPECT_EQ(f.ReadLine(buf, 8), 6);  // five characters fit, then CR LF and the zero
  EXPECT_EQ(std::string(buf, 8), std::string("abcde\r\n\0", 8));
  EXPECT_EQ(std::string(buf + 8, 4), "####");
  EXPECT_EQ(f.LineBuffer(), "abcdefghij\r\n");  // the object keeps the whole line
  EXPECT_EQ(f.ReadLine(buf, 8), 3);
  EXPECT_STREQ(buf, "xy\r\n");
  EXPECT_EQ(f.ReadLine(buf, 8), -1);
  EXPECT_STREQ(buf, "");
  // A capacity of 2 returns -3, the same value an unopened file gives.
  EXPECT_EQ(f.ReadLine(buf, 2), -3);
}

TEST_F(TFileTest, CreatePrintfSeekAndReadBack) {
  const std::string p = path("out.txt");
  std::ofstream(p) << "old content\n";
  TFile f;
  f.SetName(p);
  ASSERT_EQ(f.Create(), 0);
  // Create empties the old content. The count is in bytes: Ü and ü take two each in UTF-8, giving
  // 11.
  EXPECT_EQ(f.Printf("%s;%d\r\n", "Üür", 250), 11);
  EXPECT_EQ(f.LineBuffer(), "Üür;250\r\n");
  // A 10000-byte result checks that Printf is not bound to a small fixed buffer.
  EXPECT_EQ(f.Printf("%s", std::string(10000, 'q').c_str()), 10000);
  EXPECT_EQ(f.Seek(0, SEEK_SET), 0);
  std::string line;
  // The count is 10 because the LF is left out of it.
  EXPECT_EQ(f.ReadLine(line), 10);
  EXPECT_EQ(line, "Üür;250\r\n");
  EXPECT_EQ(f.ReadLine(line), 10001);
  EXPECT_EQ(f.ReadLine(line), -1);
  EXPECT_EQ(f.Close(), 0);
  // After Close, Printf writes nothing and returns 0.
  EXPECT_EQ(f.Printf("x"), 0);  // closed
  EXPECT_EQ(readAll(p).substr(0, 11), "Üür;250\r\n");
}

TEST_F(TFileTest, OpenKeepsContentAndWritesAtTheCurrentPosition) {
  TFile f;
  f.SetName(write("a\nb\n"));
  ASSERT_EQ(f.Open(true), 0);
  EXPECT_EQ(f.Open(true), 0);  // already open
  std::string line;
  EXPECT_EQ(f.ReadLine(line), 2);
  // Printf writes at the read position, putting X over the b while keeping the LF; no CR is
  // written to the file.
  EXPECT_EQ(f.Printf("X"), 1);
  EXPECT_EQ(f.ReadLine(line), 1);  // the LF after the overwritten b
  f.Close();
  EXPECT_EQ(readAll(path("lines.txt")), "a\nX\n");
}

TEST_F(TFileTest, FailuresReportTheSystemReason) {
  TFile f;
  f.SetName(path("missing/x.txt"));
  // Open(false) reports the errno silently, while Open(true) shows one message.
  EXPECT_EQ(f.Open(false), ENOENT);
  EXPECT_EQ(scripted_->count(), 0);
  EXPECT_EQ(f.Open(true), ENOENT);
  EXPECT_EQ(scripted_->count(), 1);
  // Create returns -1 rather than the errno, and its message carries the errno text and the path.
  EXPECT_EQ(f.Create(), -1);
  EXPECT_EQ(scripted_->lastText().toStdString(),
            std::string("SYSTEM: Error (") + std::strerror(ENOENT) + ") in creating file " + path("missing/x.txt"));
  EXPECT_FALSE(f.IsOpen());
  std::string line;
  EXPECT_EQ(f.ReadLine(line), -3);
}

}  // namespace
}  // namespace sentor
