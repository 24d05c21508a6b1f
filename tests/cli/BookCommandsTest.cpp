// sentor-cli demo, backup, restore and create as a user runs them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CliRun.h"

namespace {

using sentor::test::CliRun;
// Every call goes through RunCli, which starts the sentor-cli binary, waits up to 120 seconds and
// returns the exit code with stdout and stderr; the status is -1 if the program crashed or did not
// end.
CliRun cli(const QStringList& args) { return sentor::test::RunCli(args); }

}  // namespace

// The steps share one temporary home and run in order: the demo book made first is the one backed
// up and then restored over. A failed ASSERT stops the later steps, which could only fail for the
// same reason.
TEST(BookCommands, DemoBackupRestoreAndCreate) {
  QTemporaryDir home;
  const QString dir = home.path() + "/pere";
  // One year, a fixed seed and an end date make the demo book the same on every run.
  CliRun demo = cli({"demo", dir, "--years", "1", "--seed", "5", "--until", "2008-06-30"});
  ASSERT_EQ(demo.status, 0) << demo.err.toStdString();
  EXPECT_TRUE(demo.out.startsWith(QString::fromUtf8("Näidisraamat on loodud:"))) << demo.out.toStdString();
  EXPECT_TRUE(QFile::exists(dir + "/DATA/sentor.fdb"));
  // The book made above is already in dir, so a second demo there must stop with status 1 and
  // leave that book in place.
  EXPECT_EQ(cli({"demo", dir}).status, 1);  // never over a book that is there

  const QString file = home.path() + "/koopia.fbk";
  CliRun backup = cli({"--dir", dir, "backup", file});
  ASSERT_EQ(backup.status, 0) << backup.err.toStdString();
  // A size above zero only shows that something was written; the restore that follows checks the
  // contents.
  EXPECT_GT(QFileInfo(file).size(), 0);
  // The restore goes over the book that is already in the same folder, so the old one must be set
  // aside rather than lost.
  CliRun restore = cli({"--dir", dir, "restore", file});
  ASSERT_EQ(restore.status, 0) << restore.err.toStdString();
  EXPECT_TRUE(restore.out.contains(QString::fromUtf8("Endine andmebaas on alles failina")))
      << restore.out.toStdString();
  // Exactly one copy of the replaced book matches the pattern. Restore renamed the old book and
  // did not delete it or leave more than one copy.
  EXPECT_EQ(QDir(dir + "/DATA").entryList({"sentor-enne-taastamist-*.fdb"}, QDir::Files).size(), 1);

  // The folder does not exist yet, so create must make it and its DATA subfolder before writing
  // the book.
  CliRun created = cli({"--dir", home.path() + "/uus", "create"});
  EXPECT_EQ(created.status, 0) << created.err.toStdString();
  EXPECT_TRUE(QFile::exists(home.path() + "/uus/DATA/sentor.fdb"));
  EXPECT_EQ(cli({"--dir", home.path() + "/uus", "create"}).status, 1);  // already there
}

// A new computer: the program folder has no DATA yet.
TEST(BookCommands, RestoreIntoAnEmptyFolder) {
  QTemporaryDir home;
  const QString dir = home.path() + "/pere";
  // Same demo arguments as the first test, so the book has payees in the first half of 2008 for
  // the report compared below.
  ASSERT_EQ(cli({"demo", dir, "--years", "1", "--seed", "5", "--until", "2008-06-30"}).status, 0);
  const QString file = home.path() + "/koopia.fbk";
  ASSERT_EQ(cli({"--dir", dir, "backup", file}).status, 0);
  const QString fresh = home.path() + "/uus";
  // The program folder exists but has no DATA, so restore must make DATA itself.
  QDir().mkpath(fresh);
  const CliRun restore = cli({"--dir", fresh, "restore", file});
  ASSERT_EQ(restore.status, 0) << restore.err.toStdString();
  // There is no earlier book, so no message about keeping the old database may appear.
  EXPECT_FALSE(restore.out.contains(QString::fromUtf8("Endine andmebaas"))) << restore.out.toStdString();
  // DATA holds only the restored book, with no set-aside copy and nothing left over.
  EXPECT_EQ(QDir(fresh + "/DATA").entryList(QDir::Files), QStringList{"sentor.fdb"});
  // The restored book serves the commands as the demo book did.
  const CliRun payees = cli({"--dir", fresh, "report", "payees", "2008-01-01", "2008-06-30"});
  EXPECT_EQ(payees.status, 0) << payees.err.toStdString();
  // The restored book must print the same report line for line as the book it was backed up from,
  // so the backup carried the data as well as the tables.
  EXPECT_EQ(payees.out, cli({"--dir", dir, "report", "payees", "2008-01-01", "2008-06-30"}).out);
  // Guards against both reports being empty, which would also pass the equality above.
  EXPECT_FALSE(payees.out.isEmpty());
}

TEST(BookCommands, RefusalsAndWrongArguments) {
  QTemporaryDir home;
  // A real book in home, so that the refusals run against a folder whose DATA must not change.
  ASSERT_EQ(cli({"--dir", home.path(), "create"}).status, 0);
  const QString junk = home.path() + "/pilt.jpg";
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 4000 bytes of one repeated value make a file that is no backup, for restore to turn down.
  f.write(QByteArray(4000, '\x7f'));
  f.close();
  struct Case {
    const char* what;
    QStringList args;
    int status;
    QString message;
  };
  // Status 1 is for a refusal after the arguments were understood and 2 for arguments that do not
  // parse. Each message is looked for as a substring of stderr.
  const std::vector<Case> cases = {
      {"not a backup", {"--dir", home.path(), "restore", junk}, 1, QString::fromUtf8("ei saanud taastada")},
      {"backup into a folder that is not there",
       {"--dir", home.path(), "backup", home.path() + "/puudub/k.fbk"},
       1,
       QString::fromUtf8("Faili \"%1/puudub/k.fbk\" ei saa kirjutada: kausta \"%1/puudub\" ei ole.\n")
           .arg(home.path())},
      {"backup of a program folder that is not there",
       {"--dir", home.path() + "/puudub", "backup", home.path() + "/k.fbk"},
       1,
       QString::fromUtf8("Andmebaasi faili \"%1/puudub/DATA/sentor.fdb\" ei ole.\n").arg(home.path())},
      {"demo years not a number",
       {"demo", home.path() + "/d", "--years", "palju"},
       2,
       QString::fromUtf8("Vigased argumendid")},
      {"demo with an unknown option",
       {"demo", home.path() + "/d", "--kiiresti", "1"},
       2,
       QString::fromUtf8("Vigased argumendid")},
  };
  for (const Case& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_TRUE(r.err.contains(c.message)) << c.what << ": " << r.err.toStdString();
    // Each refusal ends its stderr with a newline, so the shell prompt does not land on the
    // message line.
    EXPECT_TRUE(r.err.endsWith('\n')) << c.what;
  }
  // The refused demo runs must not have made their folder, and the refused backup must not have
  // made its file.
  EXPECT_FALSE(QFile::exists(home.path() + "/d"));
  EXPECT_FALSE(QFile::exists(home.path() + "/k.fbk"));
  // The failed restore left only the book in DATA, without the set-aside copy that a successful
  // restore makes.
  EXPECT_EQ(QDir(home.path() + "/DATA").entryList({"*.fdb"}, QDir::Files), QStringList{"sentor.fdb"});
}
