#include "TestDb.h"

#include "db/ErrorCauses.h"
#include "db/Services.h"

#include <QBuffer>
#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>

using namespace sentor;
using namespace sentor::db;

namespace {

ConnectParams beside(const test::TestDb& db, const QString& name) {
  ConnectParams p = db.params();
  p.path = QFileInfo(db.path()).absolutePath() + "/" + QFileInfo(db.path()).completeBaseName() + "-" + name;
  return p;
}

}  // namespace

TEST(Services, BackupStreamRestoresIntoANewDatabase) {
  test::TestDb db;
  db.exec("insert into accounts (id, name, atype, balance) values (1, 'Pank', 1, 12.34)");
  QBuffer backup;
  backup.open(QIODevice::WriteOnly);
  qint64 reported = 0;
  BackupToDevice(db.params(), backup, [&](qint64 n) {
    reported = n;
    return true;
  });
  backup.close();
  ASSERT_GT(backup.data().size(), 1000);
  EXPECT_EQ(reported, backup.data().size());

  const ConnectParams copy = beside(db, "copy.fdb");
  backup.open(QIODevice::ReadOnly);
  RestoreFromDevice(backup, copy);
  Connection c;
  c.open(copy);
  Transaction t(c);
  EXPECT_EQ(QueryValue(c, t, "select name from accounts where id=1").asString(), "Pank");
  EXPECT_EQ(QueryValue(c, t, "select num from version").asInt(), db.value("select num from version").asInt());
}

TEST(Services, FaultsAreErrorsAndLeaveNoDatabase) {
  test::TestDb db;
  {
    SCOPED_TRACE("a full disk while writing the backup");
    // A device that takes nothing, as a full disk does.
    struct FullDevice : QIODevice {
      qint64 readData(char*, qint64) override { return -1; }
      qint64 writeData(const char*, qint64) override {
        setErrorString(QStringLiteral("no space"));
        return -1;
      }
    } full;
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    try {
      BackupToDevice(db.params(), full);
      FAIL();
    } catch (const DbError& e) {
      EXPECT_TRUE(e.hasCode(kErrBackupWrite)) << e.text().toStdString();
    }
  }
  {
    SCOPED_TRACE("a file that is not a backup");
    QBuffer junk;
    junk.setData(QByteArray(5000, 'x'));
    junk.open(QIODevice::ReadOnly);
    const ConnectParams target = beside(db, "junk.fdb");
    EXPECT_THROW(RestoreFromDevice(junk, target), DbError);
  }
  {
    SCOPED_TRACE("a database that is not there");
    ConnectParams missing = beside(db, "missing.fdb");
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_THROW(BackupToDevice(missing, out), DbError);
  }
  {
    SCOPED_TRACE("a backup cut short");
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    BackupToDevice(db.params(), whole);
    QBuffer half;
    half.setData(whole.data().left(whole.data().size() / 2));
    half.open(QIODevice::ReadOnly);
    EXPECT_THROW(RestoreFromDevice(half, beside(db, "half.fdb")), DbError);
  }
}

// The shutdown that guards a restore's swap: refused while anybody has the
// database open (whose work then goes on undisturbed), and when granted it
// keeps everybody out until the database is brought online again.
TEST(Services, ShutdownOnlyWhenNobodyIsAttached) {
  test::TestDb db;
  try {
    ShutDownDatabase(db.params());
    FAIL() << "shut down under an open connection";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.hasCode(kErrShutdownFailed)) << e.what();
  }
  db.exec("insert into accounts (id, name, atype, balance) values (1, 'Pank', 1, 0)");
  db.disconnect();

  ShutDownDatabase(db.params());
  {
    // While a restore holds its lock the book stays down for it.
    QLockFile restoring(RestoreLockFile(db.params().path));
    if (!test::OnServer()) {
      ASSERT_TRUE(restoring.tryLock(0));
    }
    Connection other;
    EXPECT_THROW(other.open(db.params()), DbError);
  }
  if (test::OnServer()) {
    BringOnline(db.params());
  } else {
    // A restore killed after the shutdown: the next start brings the
    // embedded book back.
    Connection next;
    EXPECT_NO_THROW(next.open(db.params()));
  }
  db.reconnect();
  EXPECT_EQ(db.count("accounts"), 1);
}
