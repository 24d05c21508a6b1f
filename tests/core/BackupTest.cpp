// Backups of a whole book, the restore's checked swap, the kept backups,
// the demo book and the index statistics rule.
#include "TestDb.h"
#include "common/SafeFile.h"
#include "core/Backup.h"
#include "core/DemoBook.h"
#include "db/IndexStatistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <csignal>
#include <set>
#include <vector>
#include <cstdio>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sentor;

namespace {

const QDate kLastDay(2008, 6, 30);

DemoOptions smallBook() {
  DemoOptions o;
  o.years = 1;
  o.lastDay = kLastDay;
  o.purchasesPerMonth = 6;
  return o;
}

// Every user table as text, rows in key order: two books are equal when
// their dumps are.
QStringList dumpTables(db::Connection& conn) {
  db::Transaction tra(conn);
  QStringList out;
  db::Query tables(conn, tra,
                   "select trim(rdb$relation_name) from rdb$relations "
                   "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null order by 1");
  for (const auto& t : tables.fetchAll()) {
    const QString table = t.at(0).asString();
    db::Query q(conn, tra, QString("select * from %1").arg(table));
    QStringList rows;
    for (const auto& r : q.fetchAll()) {
      QStringList cells;
      for (const db::SqlValue& v : r) cells << v.asString();
      rows << cells.join('|');
    }
    rows.sort();
    out << table + ": " + QString::number(rows.size());
    out += rows;
  }
  for (const char* gen : {"ID", "EXPENSE_ID", "GEN_TRANSFER"})
    out << QString("%1=%2").arg(gen).arg(db::GenId(conn, tra, gen, 0));
  return out;
}

QByteArray checksum(const QString& file) { return test::FileChecksum(file); }

int fileMode(const QString& p) {
  struct stat st {};
  return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

class BookBackup : public ::testing::Test {
 protected:
  void SetUp() override {
    FillDemoBook(db.conn(), smallBook());
    backupFile = db.dir() + "/kopie.fbk";
  }
  // The backup file's bytes, empty when it cannot be read.
  QByteArray backupBytes() const {
    QFile f(backupFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  test::TestDb db;
  QString backupFile;
};

}  // namespace

TEST_F(BookBackup, RoundTripKeepsEveryTableAndTheOldBookBeside) {
  const QStringList before = dumpTables(db.conn());
  ASSERT_GT(db.count("movements"), 100);
  ASSERT_GT(db.count("budget"), 0);
  ASSERT_GT(db.count("repeat"), 0);
  ASSERT_GT(db.count("importcompanies"), 0);
  BackupBook(db.params(), backupFile);

  // Work done after the backup is what the restore takes back.
  db.exec("delete from movement_details");
  db.exec("delete from budget");
  db.disconnect();

  const QString kept = RestoreBook(db.params(), backupFile, QDateTime(kLastDay, QTime(12, 0)));
  EXPECT_TRUE(kept.endsWith("sentor-enne-taastamist-20080630-120000.fdb")) << kept.toStdString();
  EXPECT_FALSE(QFile::exists(QFileInfo(db.path()).dir().filePath("sentor-taastatud.fdb")));
  db.reconnect();
  EXPECT_EQ(dumpTables(db.conn()), before);

  // The book as it was before the restore is still whole.
  db::Connection old;
  old.open(db::ConnectParams{db.params().server, kept, db.params().user, db.params().password});
  db::Transaction t(old);
  EXPECT_EQ(db::QueryValue(old, t, "select count(*) from movement_details").asInt(), 0);
}

TEST_F(BookBackup, RefusedRestoresLeaveTheBookUntouched) {
  BackupBook(db.params(), backupFile);
  const QStringList before = dumpTables(db.conn());
  QByteArray whole = backupBytes();
  ASSERT_FALSE(whole.isEmpty());
  struct Case {
    const char* what;
    QByteArray content;
  };
  const std::vector<Case> cases = {
      {"not a backup", QByteArray("Tere, see on tekst.\n").repeated(500)},
      {"a backup cut in half", whole.left(whole.size() / 2)},
      {"an empty file", QByteArray()},
  };
  db.disconnect();
  for (const Case& c : cases) {
    const QString file = db.dir() + "/halb.fbk";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.content);
    f.close();
    try {
      RestoreBook(db.params(), file, QDateTime::currentDateTime());
      ADD_FAILURE() << c.what;
    } catch (const db::DbError& e) {
      EXPECT_TRUE(e.text().contains(QString::fromUtf8("ei saanud taastada"))) << c.what << ": " << e.what();
    }
  }
  try {
    RestoreBook(db.params(), db.dir() + "/puudub.fbk", QDateTime::currentDateTime());
    ADD_FAILURE() << "a missing file";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.text().contains(QString::fromUtf8("ei saa lugeda"))) << e.what();
  }
  const QStringList left = QDir(QFileInfo(db.path()).dir()).entryList(QDir::Files);
  for (const QString& name : left)
    EXPECT_FALSE(name.contains("taastatud") || name.contains("enne-taastamist")) << name.toStdString();
  db.reconnect();
  EXPECT_EQ(dumpTables(db.conn()), before);
}

// On a new computer the book's folder is not there yet: the restore makes it
// and brings back every table.
TEST_F(BookBackup, RestoreIntoAFolderNotThereYetBringsBackEveryTable) {
  BackupBook(db.params(), backupFile);
  const QStringList before = dumpTables(db.conn());
  QTemporaryDir home;
  db::ConnectParams fresh = db.params();
  fresh.path = home.path() + "/uus/DATA/sentor.fdb";
  EXPECT_TRUE(RestoreBook(fresh, backupFile, QDateTime::currentDateTime()).isEmpty());  // no old book to keep
  db::Connection conn;
  conn.open(fresh);
  EXPECT_EQ(dumpTables(conn), before);
}

// Each refused restore names its own cause, and the book stays as it was.
TEST_F(BookBackup, RefusedRestoresNameTheirCause) {
  BackupBook(db.params(), backupFile);
  const QStringList before = dumpTables(db.conn());
  QByteArray whole = backupBytes();
  ASSERT_FALSE(whole.isEmpty());
  // The backup's format number is its first attribute: a newer engine's backup.
  ASSERT_TRUE(whole.startsWith(QByteArray("\x00\x02\x04", 3))) << whole.left(8).toHex().toStdString();
  QByteArray newer = whole;
  newer[3] = char(99);
  db.disconnect();

  auto write = [&](const QByteArray& content) {
    const QString file = db.dir() + "/muu.fbk";
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    return file;
  };
  auto refusal = [&](const QString& file, const db::ServiceProgress& progress = {}) {
    try {
      RestoreBook(db.params(), file, QDateTime::currentDateTime(), progress);
    } catch (const db::DbError& e) {
      return e.text();
    }
    return QString("restored");
  };
  QString second;
  const db::ServiceProgress startAnother = [&](qint64) {
    if (second.isEmpty()) second = refusal(backupFile);
    return true;
  };
  struct Case {
    const char* what;
    QString message;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"not a backup", refusal(write(QByteArray("Tere, see on tekst.\n").repeated(500))),
       QString::fromUtf8("see ei ole andmebaasi varukoopia või on rikutud.")},
      {"a newer engine's backup", refusal(write(newer)),
       QString::fromUtf8("varukoopia on tehtud andmebaasimootori uuema versiooniga.")},
      {"another restore running", (refusal(backupFile, startAnother), second),
       QString::fromUtf8("sama andmebaasi taastamine on juba käimas.")},
      {"a backup file that is not there", refusal(db.dir() + "/puudub.fbk"),
       QString::fromUtf8("ei saa lugeda: sellist faili või kausta ei ole.")},
      {"a folder for the backup file", refusal(db.dir()),
       QString::fromUtf8("see ei ole tavaline fail (vaid kaust, seade või muu eriline fail).")},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.message.startsWith(QString::fromUtf8("Faili \"")) ||
                c.message.startsWith(QString::fromUtf8("Varukoopia faili \"")))
        << c.what << ": " << c.message.toStdString();
    EXPECT_TRUE(c.message.endsWith(c.expected)) << c.what << ": " << c.message.toStdString();
  }
  db.reconnect();
  // The restore that let the other wait went through.
  EXPECT_EQ(dumpTables(db.conn()), before);
}

// A child run of this program starts a backup or a restore and dies in the
// middle of it: the book stays whole and the next backup and restore work.
TEST_F(BookBackup, KilledDuringBackupOrRestoreLeavesTheBookWhole) {
  BackupBook(db.params(), backupFile);
  const QStringList before = dumpTables(db.conn());
  db.disconnect();
  const QString cutBackup = db.dir() + "/katkenud.fbk";
  for (const char* stage : {"backup", "restore"}) {
    QProcess child;
    const QTemporaryDir engineFolder;
    QProcessEnvironment env = test::KilledChildEnvironment(engineFolder);
    env.insert("SENTOR_BACKUP_KILL_DB", db.path());
    env.insert("SENTOR_BACKUP_KILL_STAGE", stage);
    env.insert("SENTOR_BACKUP_KILL_FILE", QString::fromLatin1(stage) == "backup" ? cutBackup : backupFile);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BackupKillChild.*"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << stage << ": " << out.toStdString();
    EXPECT_TRUE(out.contains(QString("killed during the %1").arg(stage))) << out.toStdString();
  }
  EXPECT_FALSE(QFile::exists(cutBackup));  // only a whole backup gets its name
  db.reconnect();
  EXPECT_EQ(dumpTables(db.conn()), before);
  db.disconnect();

  RestoreBook(db.params(), backupFile, QDateTime(kLastDay, QTime(12, 0)));
  db.reconnect();
  EXPECT_EQ(dumpTables(db.conn()), before);
  BackupBook(db.params(), cutBackup);
  EXPECT_TRUE(QFile::exists(cutBackup));
}

// The book given as the backup's or the restore's file, also through links,
// and files that are not regular: refused before anything is opened, the
// book byte for byte as it was.
TEST_F(BookBackup, TheBookAndSpecialFilesAreRefused) {
  if (test::OnServer()) GTEST_SKIP() << "the book is the server's file";
  db.disconnect();
  const QString book = db.path();
  const QString dir = QFileInfo(book).path();
  const QString sym = db.dir() + "/viit.fbk", hard = db.dir() + "/kova.fbk", fifo = db.dir() + "/toru";
  ASSERT_EQ(::symlink(QFile::encodeName(book).constData(), QFile::encodeName(sym).constData()), 0);
  ASSERT_EQ(::link(QFile::encodeName(book).constData(), QFile::encodeName(hard).constData()), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QByteArray before = checksum(book);
  const QStringList folder = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  const struct {
    QString file;
    const char* reason;
  } cases[] = {
      {book, "see on andmebaas ise"},        {sym, "see on andmebaas ise"},         {hard, "see on andmebaas ise"},
      {"/dev/full", "ei ole tavaline fail"}, {"/dev/null", "ei ole tavaline fail"}, {fifo, "ei ole tavaline fail"},
      {db.dir(), "ei ole tavaline fail"},
  };
  for (const auto& c : cases) {
    for (const bool restore : {false, true}) {
      const std::string what = (restore ? "restore " : "backup ") + c.file.toStdString();
      try {
        if (restore) RestoreBook(db.params(), c.file, QDateTime::currentDateTime());
        else BackupBook(db.params(), c.file);
        ADD_FAILURE() << what;
      } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.reason))) << what << ": " << e.what();
      }
      EXPECT_EQ(checksum(book), before) << what;
      EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), folder) << what;
    }
  }
  EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
  db.reconnect();
}

// A backup on a full file system fails with its reason and leaves the
// earlier backup as it was and no part of the new one. The backup runs in a
// child run of this program with a file size limit.
TEST_F(BookBackup, AFullDiskFailsTheBackupAndLeavesNothing) {
  BackupBook(db.params(), backupFile);
  const QByteArray earlier = checksum(backupFile);
  const qint64 size = QFileInfo(backupFile).size();
  db.disconnect();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SENTOR_FULL_DISK_DB", db.path());
  env.insert("SENTOR_FULL_DISK_FILE", backupFile);
  env.insert("SENTOR_FULL_DISK_LIMIT", QString::number(size / 2));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BackupFullDiskChild.*"});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  EXPECT_TRUE(
      out.contains(QString::fromUtf8("refused: Varukoopia faili \"%1\" ei saanud kirjutada: fail läheb lubatust "
                                     "suuremaks.")
                       .arg(backupFile)))
      << out.toStdString();
  EXPECT_EQ(checksum(backupFile), earlier);
  EXPECT_EQ(QDir(db.dir()).entryList({"kopie.fbk*"}, QDir::Files | QDir::Hidden), QStringList{"kopie.fbk"});
  db.reconnect();
}

TEST(BackupFullDiskChild, WritesUnderTheLimit) {
  const QString path = qEnvironmentVariable("SENTOR_FULL_DISK_DB");
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of the full disk test";
  db::ConnectParams params;
  params.path = path;
  // The engine's own files are made first, under no limit.
  db::Connection warm;
  warm.open(params);
  std::signal(SIGXFSZ, SIG_IGN);
  const rlim_t limit = qEnvironmentVariable("SENTOR_FULL_DISK_LIMIT").toULongLong();
  const rlimit r{limit, limit};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &r), 0);
  try {
    BackupBook(params, qEnvironmentVariable("SENTOR_FULL_DISK_FILE"));
    std::printf("written\n");
  } catch (const db::DbError& e) {
    std::printf("refused: %s\n", e.what());
  }
  std::fflush(stdout);
}

// The book, its backups and their folders are the user's alone: new ones are
// made so, existing ones tightened at the next start.
TEST(Backups, TheBookAndItsBackupsAreTheUsersOnly) {
  if (test::OnServer()) GTEST_SKIP() << "the book is the server's file";
  const mode_t mask = ::umask(022);
  test::TestDb db;
  const QString data = QFileInfo(db.path()).path();
  const QString made = AutoBackup(db.params(), db.dir(), 3, QDateTime(QDate(2008, 6, 1), QTime(18, 30, 5)));
  EXPECT_EQ(fileMode(made), 0600);
  EXPECT_EQ(fileMode(BackupFolder(db.dir())), 0700);

  // As an older program left them.
  const QString old = QDir(BackupFolder(db.dir())).filePath("sentor-2008-05-01-183005.fbk");
  QFile(old).open(QIODevice::WriteOnly);
  for (const auto& [file, mode] : {std::pair{old, 0644}, std::pair{BackupFolder(db.dir()), 0755},
                                   std::pair{db.path(), 0644}, std::pair{data, 0755}})
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
  MakeBookPrivate(db.params(), db.dir());
  for (const QString& file : {old, made, db.path()}) EXPECT_EQ(fileMode(file), 0600) << file.toStdString();
  for (const QString& folder : {BackupFolder(db.dir()), data})
    EXPECT_EQ(fileMode(folder), 0700) << folder.toStdString();

  // A restored book is the user's alone, whatever mask the engine made it by.
  ASSERT_EQ(::chmod(QFile::encodeName(db.path()).constData(), 0644), 0);
  db.disconnect();
  RestoreBook(db.params(), made, QDateTime(QDate(2008, 6, 2), QTime(12, 0)));
  EXPECT_EQ(fileMode(db.path()), 0600);
  db.reconnect();
  ::umask(mask);
}

TEST(BackupKillChild, StartsAndDies) {
  const QString path = qEnvironmentVariable("SENTOR_BACKUP_KILL_DB");
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of the kill test";
  const QString stage = qEnvironmentVariable("SENTOR_BACKUP_KILL_STAGE");
  const QString file = qEnvironmentVariable("SENTOR_BACKUP_KILL_FILE");
  db::ConnectParams params;
  params.path = path;
  // Dies once the service has moved some data, in the middle of its work.
  const db::ServiceProgress die = [stage](qint64 bytes) {
    if (bytes > 0) {
      std::printf("killed during the %s\n", qPrintable(stage));
      std::fflush(stdout);
      std::raise(SIGKILL);
    }
    return true;
  };
  if (stage == "backup") BackupBook(params, file, die);
  else RestoreBook(params, file, QDateTime::currentDateTime(), die);
  ADD_FAILURE() << "the " << stage.toStdString() << " ended before any data moved";
}

TEST(Backups, AutomaticBackupsKeepTheNewestAndClearCutOffOnes) {
  test::TestDb db;
  const QString folder = BackupFolder(db.dir());
  QDir().mkpath(folder);
  QFile(QDir(folder).filePath("sentor-2008-01-01-000000.fbk.Ab12Cd")).open(QIODevice::WriteOnly);  // cut off
  QFile(QDir(folder).filePath("muu.fbk")).open(QIODevice::WriteOnly);  // the user's own: never touched
  QStringList made;
  for (int day = 1; day <= 4; ++day)
    made << AutoBackup(db.params(), db.dir(), 3, QDateTime(QDate(2008, 6, day), QTime(18, 30, 5)));
  EXPECT_EQ(QFileInfo(made.first()).fileName(), "sentor-2008-06-01-183005.fbk");
  const QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(left, (QStringList{"muu.fbk", "sentor-2008-06-02-183005.fbk", "sentor-2008-06-03-183005.fbk",
                               "sentor-2008-06-04-183005.fbk"}));
  EXPECT_TRUE(AutoBackup(db.params(), db.dir(), 0, QDateTime::currentDateTime()).isEmpty());
}

TEST(DemoBookTest, SameOptionsSameBookAndAFamilysShape) {
  test::TestDb a, b;
  const DemoSummary sa = FillDemoBook(a.conn(), smallBook());
  FillDemoBook(b.conn(), smallBook());
  EXPECT_EQ(dumpTables(a.conn()), dumpTables(b.conn()));

  EXPECT_EQ(sa.entries, a.count("movements"));
  EXPECT_EQ(sa.lines, a.count("movement_details"));
  EXPECT_GT(a.count("movement_details d join movements m on m.id=d.master_id",
                    "m.ttype=-1 and "
                    "(select count(*) from movement_details x where x.master_id=m.id) > 1"),
            0);  // split entries
  // Transfers: two legs per pair, no split lines, amounts that cancel out.
  EXPECT_EQ(a.count("movements", "ttype=0"), 2 * sa.transfers);
  EXPECT_EQ(a.value("select sum(income) from movements where ttype=0").asDouble(), 0.0);
  EXPECT_EQ(a.count("movement_details d join movements m on m.id=d.master_id", "m.ttype=0"), 0);
  // The lines of an entry add up to its amount (dialect 1 keeps NUMERIC as a double).
  EXPECT_EQ(a.count("movements m",
                    "m.ttype<>0 and abs(abs(m.income) - "
                    "(select sum(amount) from movement_details d where d.master_id=m.id)) > 0.001"),
            0);
  EXPECT_EQ(a.count("movements m",
                    "m.ttype<>0 and not exists "
                    "(select 1 from movement_details d where d.master_id=m.id)"),
            0);
  EXPECT_EQ(a.count("movements", "mdate > '30.06.2008'"), 0);
  EXPECT_EQ(a.count("accounts", "number starting with 'EE'"), 4);
  // New entries the user makes get ids past every one the demo used.
  EXPECT_EQ(a.value("select max(id) from (select id from movements union all select id from movement_details "
                    "union all select id from repeat union all select id from repeat_details)")
                .asInt(),
            a.value("select gen_id(GEN_TRANSFER, 0) from rdb$database").asInt());

  DemoOptions other = smallBook();
  other.seed = 7;
  test::TestDb c;
  FillDemoBook(c.conn(), other);
  EXPECT_NE(dumpTables(a.conn()), dumpTables(c.conn()));
  EXPECT_THROW(FillDemoBook(a.conn(), smallBook()), db::DbError);  // only into an empty book
}

// Windows open on the book follow a fill like any other write: one
// announcement after the commit, naming every account with entries and the
// standing orders; a refused fill announces nothing.
TEST(DemoBookTest, AFillAnnouncesItsEntriesAndOrdersOnceARefusedOneNothing) {
  test::TestDb a;
  std::vector<db::BookChanges> heard;
  QObject listener;
  QObject::connect(&a.conn().announcer(), &db::BookAnnouncer::changed, &listener,
                   [&](const db::BookChanges& changes) { heard.push_back(changes); });
  FillDemoBook(a.conn(), smallBook());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].accounts(), (std::set<int>{1, 2, 3, 4, 5}));
  for (db::BookPart part : {db::BookPart::Entries, db::BookPart::StandingOrders, db::BookPart::Accounts,
                            db::BookPart::Owners, db::BookPart::Categories, db::BookPart::Budget})
    EXPECT_TRUE(heard[0].has(part)) << static_cast<unsigned>(part);
  heard.clear();
  EXPECT_THROW(FillDemoBook(a.conn(), smallBook()), db::DbError);
  EXPECT_TRUE(heard.empty());
}

TEST(DemoBookTest, IbanCheckDigits) {
  // Check digits by ISO 13616: the number read as EE.. must leave 1 modulo 97.
  for (qint64 account : {1020145685LL, 2200334455LL, 1LL}) {
    const QString iban = EstonianIban(22, account);
    ASSERT_EQ(iban.size(), 20);
    const QString moved = iban.mid(4) + "1414" + iban.mid(2, 2);
    int mod = 0;
    for (QChar ch : moved) mod = (mod * 10 + ch.digitValue()) % 97;
    EXPECT_EQ(mod, 1) << iban.toStdString();
  }
  EXPECT_EQ(EstonianIban(22, 221020145685LL), "EE382200221020145685");  // the bank's own example
}

TEST(IndexStatisticsTest, StaleWhenOldOrGrownByAQuarter) {
  const QDateTime now(QDate(2008, 6, 30), QTime(12, 0));
  auto tables = [](qint64 rows, qint64 computed) {
    return std::vector<db::TableGrowth>{{"MOVEMENTS", rows, computed}, {"MOVEMENT_DETAILS", 0, 0}};
  };
  struct Case {
    const char* what;
    std::vector<db::TableGrowth> growth;
    QDateTime computed;
    bool stale;
  };
  const std::vector<Case> cases = {
      {"never computed", tables(100, 100), QDateTime(), true},
      {"a day old, same size", tables(100, 100), now.addDays(-1), false},
      {"a week old", tables(100, 100), now.addDays(-7), true},
      {"grown by a quarter exactly", tables(125, 100), now.addDays(-1), false},
      {"grown by more", tables(126, 100), now.addDays(-1), true},
      {"computed on an empty table", tables(1, 0), now.addDays(-1), true},
  };
  for (const Case& c : cases) EXPECT_EQ(db::StatisticsStale(c.growth, c.computed, now), c.stale) << c.what;
}

TEST(IndexStatisticsTest, RefreshReadsTheRowsBackAndKeepsTheTime) {
  test::TestDb db;
  FillDemoBook(db.conn(), smallBook());
  const QString stamp = db.dir() + "/DATA/statistika.ini";
  const QDateTime now(QDate(2008, 6, 30), QTime(12, 0));
  {
    db::Transaction t(db.conn());
    const auto growth = db::ReadTableGrowth(db.conn(), t);
    ASSERT_EQ(growth.size(), 2u);
    EXPECT_EQ(growth[0].rowsComputed, 0);  // the empty table's figures
    EXPECT_EQ(growth[0].rows, db.count("movements"));
  }
  EXPECT_TRUE(db::RefreshStatisticsIfStale(db.conn(), stamp, now));
  {
    db::Transaction t(db.conn());
    const auto growth = db::ReadTableGrowth(db.conn(), t);
    EXPECT_EQ(growth[0].rowsComputed, growth[0].rows);
    EXPECT_EQ(growth[1].rowsComputed, growth[1].rows);
  }
  EXPECT_FALSE(db::RefreshStatisticsIfStale(db.conn(), stamp, now.addDays(1)));
  EXPECT_TRUE(db::RefreshStatisticsIfStale(db.conn(), stamp, now.addDays(8)));
}

// Another program (or family member) with the book open would go on writing
// into the kept copy after the swap: the restore is refused instead, and the
// other's later work lands in the book.
TEST_F(BookBackup, RestoreRefusedWhileAnotherHasTheBookOpen) {
  BackupBook(db.params(), backupFile);
  const qint64 entries = db.count("movements");
  try {
    RestoreBook(db.params(), backupFile, QDateTime::currentDateTime());
    FAIL() << "restored under an open connection";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.text().contains(QString::fromUtf8("avanud teine programm või pereliige"))) << e.what();
  }
  db.exec("delete from movement_details");
  db.exec("delete from movements");
  EXPECT_EQ(db.count("movements"), 0);
  const QStringList left = QDir(QFileInfo(db.path()).dir()).entryList(QDir::Files);
  for (const QString& name : left)
    EXPECT_FALSE(name.contains("taastatud") || name.contains("enne-taastamist")) << name.toStdString();

  db.disconnect();
  RestoreBook(db.params(), backupFile, QDateTime::currentDateTime());
  db.reconnect();
  EXPECT_EQ(db.count("movements"), entries);
}
