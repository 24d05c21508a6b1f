#include "TestDb.h"

#include "db/Upgrade.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QUuid>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace sentor::test {
namespace {

// Named by the schema scripts it was made from, so that a changed script
// makes a new template instead of reusing a stale one.
QString TemplatePath() {
  db::UpgradeScripts();  // makes the script resources readable
  QCryptographicHash hash(QCryptographicHash::Sha1);
  QStringList names;
  for (QDirIterator it(QStringLiteral(":/sql")); it.hasNext();) names << it.next();
  names.sort();
  for (const QString& name : names) {
    QFile f(name);
    if (f.open(QIODevice::ReadOnly)) hash.addData(name.toUtf8() + f.readAll());
  }
  return QStringLiteral(SENTOR_TEST_BINARY_DIR "/dbtemplate/sentor-") + hash.result().toHex().left(16) + ".fdb";
}

// One upgraded database per set of scripts, made by the first test that needs
// it (the others wait on the lock) and copied by every test after it:
// creating and upgrading takes far longer than a copy.
QString UpgradedTemplate() {
  static const QString path = [] {
    const QString target = TemplatePath();
    QDir().mkpath(QFileInfo(target).path());
    QLockFile lock(target + ".lock");
    if (!lock.lock()) throw std::runtime_error("cannot lock the template database");
    if (!QFile::exists(target)) {
      const QString temp = target + ".new";
      QFile::remove(temp);
      {
        db::Connection conn;
        db::ConnectParams p;
        p.path = temp;
        db::CreateVersion1Database(conn, p);
        {
          db::Transaction tra(conn);
          db::UpgradeDatabase(conn, tra);
          if (tra.active()) tra.commit();
        }
        conn.close();
      }
      if (!QFile::rename(temp, target)) throw std::runtime_error("cannot store the template database");
    }
    return target;
  }();
  return path;
}

// A copied file must belong to the server's user, as one it made would.
void GiveToServer(const QString& file, const QString& dataDir) {
  struct stat owner {};
  if (::stat(QFile::encodeName(dataDir).constData(), &owner) != 0 ||
      ::chown(QFile::encodeName(file).constData(), owner.st_uid, owner.st_gid) != 0)
    throw std::runtime_error("cannot give the database to the server's user");
}

}  // namespace

db::ConnectParams TestServer::params(const QString& fileName) const {
  db::ConnectParams p;
  p.server = server;
  p.path = dataDir + "/" + fileName;
  p.user = user;
  p.password = password;
  return p;
}

const TestServer& Server() {
  static const TestServer s = [] {
    TestServer t;
    t.server = qEnvironmentVariable("SENTOR_TEST_SERVER");
    t.dataDir = qEnvironmentVariable("SENTOR_TEST_SERVER_DATA");
    const QString passwordFile = qEnvironmentVariable("SENTOR_TEST_SERVER_PASSWORD_FILE");
    if (t.server.isEmpty() || t.dataDir.isEmpty() || passwordFile.isEmpty()) return TestServer{};
    QFile f(passwordFile);
    if (!f.open(QIODevice::ReadOnly)) return TestServer{};
    for (const QByteArray& line : f.readAll().split('\n')) {
      const int eq = line.indexOf('=');
      if (eq < 0) continue;
      const QByteArray key = line.left(eq).trimmed();
      QByteArray value = line.mid(eq + 1).trimmed();
      if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2) value = value.mid(1, value.size() - 2);
      if (key == "ISC_USER") t.user = QString::fromUtf8(value);
      if (key == "ISC_PASSWORD") t.password = QString::fromUtf8(value);
    }
    if (t.user.isEmpty()) t.user = "SYSDBA";
    return t;
  }();
  return s;
}

bool OnServer() { return qEnvironmentVariable("SENTOR_TEST_ON_SERVER") == "1"; }

QByteArray FileChecksum(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  QCryptographicHash h(QCryptographicHash::Sha256);
  h.addData(&f);
  return h.result().toHex();
}

QProcessEnvironment KilledChildEnvironment(const QTemporaryDir& engineFolder) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("FIREBIRD_LOCK", engineFolder.path());
  env.insert("FIREBIRD_TMP", engineFolder.path());
  return env;
}

TestDb::TestDb(bool upgrade) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  QDir(dir_.path()).mkpath("DATA");
  path_ = OnServer() ? Server().dataDir + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".fdb"
                     : dir_.path() + "/DATA/sentor.fdb";
  conn_ = std::make_unique<db::Connection>();
  if (upgrade) {
    if (!QFile::copy(UpgradedTemplate(), path())) throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    if (OnServer()) GiveToServer(path(), Server().dataDir);
    conn_->open(params());
    tra_ = std::make_unique<db::Transaction>(*conn_);
    return;
  }
  db::CreateVersion1Database(*conn_, params());
  tra_ = std::make_unique<db::Transaction>(*conn_);
}

TestDb::~TestDb() {
  tra_.reset();
  conn_.reset();
  if (OnServer()) QFile::remove(path_);
}

QString TestDb::path() const { return path_; }

db::ConnectParams TestDb::params() const {
  if (OnServer()) return Server().params(QFileInfo(path_).fileName());
  db::ConnectParams p;
  p.path = path();
  return p;
}

void ExecCommitted(db::Connection& conn, const QString& sql, const std::map<QString, db::SqlValue>& params) {
  db::Transaction tra(conn);
  db::TransactionGuard guard(tra);
  db::Query q(conn, tra, sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.execute();
  guard.commit();
}

void TestDb::exec(const QString& sql) {
  db::ExecSql(*conn_, *tra_, sql);
  tra_->commit();
}

db::SqlValue TestDb::value(const QString& sql) {
  db::SqlValue v = db::QueryValue(*conn_, *tra_, sql);
  tra_->commit();
  return v;
}

qint64 TestDb::count(const QString& table, const QString& where) {
  return value("select count(*) from " + table + (where.isEmpty() ? QString() : " where " + where)).asInt();
}

void TestDb::disconnect() {
  tra_.reset();
  conn_->close();
}

void TestDb::reconnect() {
  conn_->open(params());
  tra_ = std::make_unique<db::Transaction>(*conn_);
}

}  // namespace sentor::test
