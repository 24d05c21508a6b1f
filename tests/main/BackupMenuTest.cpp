// "Varukoopia..." and "Taasta varukoopiast..." of the Fail menu, driven
// through the menu with scripted file choices and answers.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "core/AppSettings.h"
#include "core/Backup.h"
#include "core/DModule.h"
#include "main/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace sentor;

namespace {

// Each test starts with a book holding one account, settings pointing at the book's folder, a
// started data module and a main window on it.
class BackupMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    db.exec("insert into accounts (id, name, atype, balance) values (1, 'Pank', 1, 0)");
    // Disconnected before dm.start opens the same book, so menu commands and accounts() work
    // through dm's connection alone.
    db.disconnect();
    // Kept so that TearDown can put back the settings in force before, and later tests do not see
    // this book's folder.
    previous = Settings();
    AppSettings s;
    // Backups are suggested under BackupFolder(db.dir()), and data files are looked for under
    // db.dir() + "/DATA", as the checks below expect.
    s.programDir = db.dir();
    s.dbParams = db.params();
    SetSettings(s);
    ASSERT_TRUE(dm.start(db.params()));
    main = std::make_unique<MainWindow>(dm);
  }
  void TearDown() override {
    // The window goes first, while this test's settings are still in force.
    main.reset();
    SetSettings(previous);
  }
  // The caption must match the menu text exactly, '&' included. A missing or disabled item fails
  // the test and names the caption.
  void choose(const char* caption) {
    QAction* a = main->menuAction(QString::fromUtf8(caption));
    ASSERT_NE(a, nullptr) << caption;
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
  }
  qint64 accounts() {
    // A fresh transaction sees what a restore put in place: 1 after SetUp, 2 after addAccount, 1
    // again after restoring the earlier backup.
    db::Transaction t(dm.connection);
    return db::QueryValue(dm.connection, t, "select count(*) from accounts").asInt();
  }
  void addAccount() {
    db::Transaction t(dm.connection);
    db::ExecSql(dm.connection, t, "insert into accounts (id, name, atype, balance) values (2, 'Rahakott', 1, 0)");
    // Committed at once, so the backup and restore steps that follow see the second account.
    t.commit();
  }
  // Lists the .fdb files in DATA, sorted by name: the book itself is "sentor.fdb", and a restore
  // keeps the replaced book beside it.
  QStringList dataFiles() const { return QDir(db.dir() + "/DATA").entryList({"*.fdb"}, QDir::Files, QDir::Name); }

  test::TestDb db;
  AppSettings previous;
  TDModule dm;
  std::unique_ptr<MainWindow> main;
};

}  // namespace

TEST_F(BackupMenu, BackupThenRestoreThroughTheMenu) {
  ScopedScriptedUi scripted;
  const QString file = db.dir() + "/minu-koopia";
  // The name is given without ".fbk"; the check below expects the backup to add the extension.
  scripted->fileNames.push_back(file);
  choose("Varukoopia...");
  ASSERT_TRUE(QFile::exists(file + ".fbk")) << scripted->lastText().toStdString();
  // The first call is the save dialog, and its text is the suggested file name.
  EXPECT_EQ(scripted->calls.front().kind, UiCall::SaveFile);
  EXPECT_TRUE(scripted->calls.front().text.startsWith(BackupFolder(db.dir()) + "/sentor-"));  // suggested name
  EXPECT_TRUE(scripted->lastText().startsWith(QString::fromUtf8("Varukoopia on tehtud:")));

  // Added after the backup, so the restore is seen to undo it: the count goes 1, 2, then back to
  // 1.
  addAccount();
  ASSERT_EQ(accounts(), 2);
  scripted->fileNames.push_back(file + ".fbk");
  // Yes confirms the question that comes before replacing the data.
  scripted->answers.push_back(Answer::Yes);
  choose("Taasta varukoopiast...");
  EXPECT_TRUE(scripted->lastText().startsWith(QString::fromUtf8("Andmed on taastatud varukoopiast")))
      << scripted->lastText().toStdString();
  EXPECT_TRUE(dm.connection.isOpen());
  EXPECT_EQ(accounts(), 1);  // as it was when the backup was made
  // Exactly one copy of the book as it was before restoring is kept.
  EXPECT_EQ(dataFiles().filter("sentor-enne-taastamist-").size(), 1) << dataFiles().join(" ").toStdString();
}

// Each case ends without a restore and must leave the connection open, both accounts, and only
// sentor.fdb in DATA.
TEST_F(BackupMenu, RestoreRefusedOrFailedLeavesTheBookOpenAndAsItWas) {
  const QString junk = db.dir() + "/halb.fbk";
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 10000 bytes of 'x' make a file with the backup's extension that is not a backup.
    f.write(QByteArray(10000, 'x'));
  }
  addAccount();
  struct Case {
    const char* what;
    QStringList files;
    Answer answer;
    QString message;  // start of the last message; empty: none shown
  };
  // With no file scripted the chooser gives nothing and no message follows. A No stops at the
  // question. A Yes on the junk file reaches the restore, which fails and names the file.
  const std::vector<Case> cases = {
      {"no file chosen", {}, Answer::Yes, QString()},
      {"the question answered No", {junk}, Answer::No, QString::fromUtf8("Kas taastada andmed varukoopiast")},
      {"not a backup", {junk}, Answer::Yes, QString::fromUtf8("Faili \"%1\" ei saanud taastada").arg(junk)},
  };
  for (const Case& c : cases) {
    // A new scripted UI for each case, so count() and lastText() see only that case's calls.
    ScopedScriptedUi scripted;
    for (const QString& f : c.files) scripted->fileNames.push_back(f);
    scripted->answers.push_back(c.answer);
    choose("Taasta varukoopiast...");
    if (c.message.isEmpty()) EXPECT_EQ(scripted->count(), 0) << c.what;
    else
      EXPECT_TRUE(scripted->lastText().startsWith(c.message)) << c.what << ": " << scripted->lastText().toStdString();
    EXPECT_TRUE(dm.connection.isOpen()) << c.what;
    EXPECT_EQ(accounts(), 2) << c.what;
    // No pre-restore copy may appear when nothing was restored.
    EXPECT_EQ(dataFiles(), QStringList{"sentor.fdb"}) << c.what;
  }
}

// The save dialog given the book itself, also through a link: refused with
// the reason, never "Varukoopia on tehtud", and the book still opens whole.
TEST_F(BackupMenu, TheBookIsNeverTheBackupFile) {
  if (test::OnServer()) GTEST_SKIP() << "the book is the server's file";
  const QString link = db.dir() + "/viit.fbk";
  ASSERT_TRUE(QFile::link(db.path(), link));
  for (const QString& file : {db.path(), link}) {
    ScopedScriptedUi scripted;
    scripted->fileNames.push_back(file);
    choose("Varukoopia...");
    EXPECT_TRUE(scripted->lastText().contains(QString::fromUtf8("see on andmebaas ise")))
        << scripted->lastText().toStdString();
    EXPECT_EQ(dataFiles(), QStringList{"sentor.fdb"});
  }
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  dm.connection.close();
  ASSERT_TRUE(dm.start(db.params()));
  EXPECT_EQ(accounts(), 1);
}

// Questions whose Yes replaces data offer No to a hasty Enter; answered No,
// nothing is replaced.
TEST_F(BackupMenu, QuestionsThatReplaceDataDefaultToNo) {
  const QString existing = db.dir() + "/koopia.fbk";
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("vana");
  }
  const struct {
    const char* command;
    QStringList files;
    const char* question;  // start of the question
  } cases[] = {
      {"Varukoopia...", {db.dir() + "/koopia"}, "Fail on juba olemas. Kas kirjutame üle?"},
      {"Taasta varukoopiast...", {existing}, "Kas taastada andmed varukoopiast"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ScopedScriptedUi scripted;
    for (const QString& f : c.files) scripted->fileNames.push_back(f);
    choose(c.command);  // unscripted: every question is answered No
    ASSERT_EQ(scripted->count(), 1) << scripted->texts().join('|').toStdString();
    EXPECT_TRUE(scripted->lastText().startsWith(QString::fromUtf8(c.question))) << scripted->lastText().toStdString();
    EXPECT_EQ(scripted->lastMessage()->buttons.defaultButton, Answer::No);
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "vana");
    EXPECT_TRUE(dm.connection.isOpen());
    EXPECT_EQ(accounts(), 1);
  }
}
