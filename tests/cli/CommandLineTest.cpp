// The options both programs share, as a user types them: help and version
// without a display, wrong options, --dir in its two spellings, and a book
// that another program holds open.
#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestDb.h"
#include "common/Version.h"

#include <QDir>
#include <QTemporaryDir>

namespace sentor {
namespace {

using test::CliRun;

// No display of any kind: a program that made its window would fail.
QProcessEnvironment noDisplay() {
  // The test's own environment is the start, so PATH and the rest still let the programs start;
  // only the display variables are taken out.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM goes too, so a platform chosen in the test's environment cannot stand in for a
  // display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  return env;
}

TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
  QTemporaryDir work;
  struct Case {
    const char* program;
    QStringList args;
    QStringList said;  // all of these on stdout
  };
  // The help text names the current folder as the default. canonicalPath resolves links in the
  // temporary path so that it matches the folder the program sees, in native separators.
  const QString here = QDir::toNativeSeparators(QDir(work.path()).canonicalPath());
  // Each case lists substrings that stdout must contain. The version cases end in "\n", so nothing
  // may follow the version on its line. "-v" together with "--dir /x" must still print only the
  // version and exit 0.
  const std::vector<Case> cases = {
      {SENTOR_APP, {"--help"}, {"Kasutamine: sentor [--dir KAUST]", "--version", "vaikimisi jooksev kaust", here}},
      {SENTOR_APP, {"-h"}, {"Kasutamine: sentor"}},
      {SENTOR_APP, {"--version"}, {"Sentor " + OwnVersion() + "\n"}},
      {SENTOR_APP, {"-v", "--dir", "/x"}, {"Sentor " + OwnVersion()}},
      {SENTOR_CLI, {"--help"}, {"Kasutamine: sentor-cli", "statement FAIL", "paths", "--version", here}},
      {SENTOR_CLI, {"--version"}, {"sentor-cli (Sentor) " + OwnVersion() + "\n"}},
  };
  for (const Case& c : cases) {
    // The program's file name plus its arguments, added to every failure by SCOPED_TRACE.
    const QString what = QString("%1 %2").arg(QFileInfo(c.program).fileName(), c.args.join(' '));
    SCOPED_TRACE(what.toStdString());
    // The program runs in work so that any file it might make lands there and is caught by the
    // emptiness check after the loop.
    const CliRun r = test::RunProgram(c.program, c.args, noDisplay(), work.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    for (const QString& s : c.said) EXPECT_TRUE(r.out.contains(s)) << s.toStdString() << " in\n" << r.out.toStdString();
    // stderr stays empty, with no complaint about the missing display.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  }
  // All six runs together leave the working folder empty: help and version make no book or
  // settings file there.
  EXPECT_TRUE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());  // nothing made
}

TEST(CommandLine, WrongOptionsAreRefusedWithoutAWindow) {
  struct Case {
    const char* program;
    QStringList args;
    const char* message;
  };
  // Each message is compared whole: the unknown option or the option without a value, a pointer to
  // that program's own --help, and one newline. The status is 2 and stdout stays empty.
  const std::vector<Case> cases = {
      {SENTOR_APP, {"--dri", "/tmp"}, "Tundmatu võti: --dri Vaadake: sentor --help\n"},
      {SENTOR_APP, {"--dir"}, "Võtmele --dir tuleb anda väärtus. Vaadake: sentor --help\n"},
      {SENTOR_APP, {"--dir="}, "Võtmele --dir tuleb anda väärtus. Vaadake: sentor --help\n"},
      {SENTOR_CLI, {"--kiiresti", "paths"}, "Tundmatu võti: --kiiresti Vaadake: sentor-cli --help\n"},
      {SENTOR_CLI, {"-x", "paths"}, "Tundmatu võti: -x Vaadake: sentor-cli --help\n"},
      {SENTOR_CLI, {"--dir"}, "Võtmele --dir tuleb anda väärtus. Vaadake: sentor-cli --help\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(QFileInfo(c.program).fileName(), c.args.join(' ')).toStdString());
    const CliRun r = test::RunProgram(c.program, c.args, noDisplay());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, QString::fromUtf8(c.message));
    EXPECT_TRUE(r.out.isEmpty());
  }
}

TEST(CommandLine, PathsTellWhereEachFileIsForEitherSpellingOfDir) {
  QTemporaryDir home;
  // With an explicit --dir the expected path is the given path in native separators and is not
  // resolved by canonicalPath.
  const QString dir = QDir::toNativeSeparators(home.path());
  // The separate "--dir X" form and the joined "--dir=X" form must print the same lines.
  for (const QStringList& args :
       {QStringList{"--dir", home.path(), "paths"}, QStringList{"--dir=" + home.path(), "paths"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CliRun r = test::RunCli(args);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // lines holds whole lines, so each check needs the exact label, a tab and the path, with
    // nothing more on the line.
    EXPECT_TRUE(r.lines.contains("kaust\t" + dir));
    EXPECT_TRUE(r.lines.contains("andmebaas\t" + dir + "/DATA/sentor.fdb"));
    EXPECT_TRUE(r.lines.contains("aknad\t" + dir + "/forms.ini"));
    EXPECT_TRUE(r.lines.contains(QString::fromUtf8("trükk\t") + dir + "/print.ini"));
  }
  // Without --dir the program folder is the current one (not installed).
  const CliRun here = test::RunProgram(SENTOR_CLI, {"paths"}, QProcessEnvironment::systemEnvironment(), home.path());
  EXPECT_TRUE(here.lines.contains("kaust\t" + QDir::toNativeSeparators(QDir(home.path()).canonicalPath())))
      << here.out.toStdString();
}

TEST(CommandLine, ABookOpenInAnotherProgramIsSaidToBeSo) {
  // TestDb keeps its connection open, so the book is held by this test process while sentor-cli
  // tries to open it.
  test::TestDb book;  // this program holds it open, as the window would
  if (test::OnServer()) GTEST_SKIP() << "a server shares its books";
  // The book is held open at this point, so the report is expected to fail with status 1.
  const CliRun r = test::RunCli({"--dir", book.dir(), "report", "payees", "2008-01-01", "2008-12-31"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8("on avatud teises programmis"))) << r.err.toStdString();
  // The specific message about the other program replaces the general one about not being able to
  // open the book.
  EXPECT_FALSE(r.err.contains(QString::fromUtf8("ei saa avada"))) << r.err.toStdString();
  book.disconnect();
  // Once the test lets go of the book the same command succeeds, which shows that the refusal came
  // from the open connection.
  EXPECT_EQ(test::RunCli({"--dir", book.dir(), "report", "payees", "2008-01-01", "2008-12-31"}).status, 0);
  // Reconnects so that the test ends with the connection it started with.
  book.reconnect();
}

}  // namespace
}  // namespace sentor
