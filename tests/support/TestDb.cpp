#include "TestDb.h"

#include "db/Upgrade.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QUuid>
#include <ibase.h>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace sentor::test {
namespace {

// Named by the schema scripts it was made from, so that a changed script
// makes a new template instead of reusing a stale one.
QString TemplatePath(int version) {
  db::UpgradeScripts();  // makes the script resources readable
  QCryptographicHash hash(QCryptographicHash::Sha1);
  QStringList names;
  for (QDirIterator it(QStringLiteral(":/sql")); it.hasNext();) names << it.next();
  names.sort();
  for (const QString& name : names) {
    QFile f(name);
    if (f.open(QIODevice::ReadOnly)) hash.addData(name.toUtf8() + f.readAll());
  }
  return QStringLiteral(SENTOR_TEST_BINARY_DIR "/dbtemplate/sentor-%1-v%2.fdb")
      .arg(QString::fromLatin1(hash.result().toHex().left(16)))
      .arg(version);
}

// A test's book need not outlive a power cut: without the engine's
// synchronous writes no test waits on the disk.
void WriteWithoutSync(const QString& file) {
  const QByteArray name = QFile::encodeName(file);
  const char dpb[] = {isc_dpb_version1, isc_dpb_force_write, 1, 0, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A'};
  ISC_STATUS_ARRAY status;
  isc_db_handle handle = 0;
  if (isc_attach_database(status, 0, name.constData(), &handle, sizeof dpb, dpb) != 0 ||
      isc_detach_database(status, &handle) != 0)
    throw std::runtime_error("cannot turn off synchronous writes of the template database");
}

// One database at each schema version, made by the first test that needs it
// (the others wait on the lock) and copied by every test after it: creating
// and upgrading takes far longer than a copy. Each version is the one before
// it with one more script run.
QString VersionTemplate(int version) {
  static std::map<int, QString> made;
  if (made.count(version)) return made[version];
  const QString target = TemplatePath(version);
  QDir().mkpath(QFileInfo(target).path());
  QLockFile lock(TemplatePath(0) + ".lock");
  if (!lock.lock()) throw std::runtime_error("cannot lock the template database");
  int from = version;
  while (from > 0 && !QFile::exists(TemplatePath(from))) --from;
  for (int v = from + 1; v <= version; ++v) {
    const QString temp = TemplatePath(v) + ".new";
    QFile::remove(temp);
    db::ConnectParams p;
    p.path = temp;
    if (v == 1) {
      {
        // Books of every older version were made in WIN1252; the upgrade
        // converts them as it converts the users' books.
        db::Connection conn;
        db::CreateVersion1Database(conn, p, QStringLiteral("WIN1252"));
      }
      WriteWithoutSync(temp);
    } else {
      if (!QFile::copy(TemplatePath(v - 1), temp)) throw std::runtime_error("cannot copy the template database");
      db::Connection conn;
      conn.open(p);
      db::Transaction tra(conn);
      db::UpgradeDatabase(conn, tra, {{v - 1, db::UpgradeScripts().at(v - 1)}});
      if (db::ReadVersion(conn, tra) != v) throw std::runtime_error("the template database missed its version");
      if (tra.active()) tra.commit();
    }
    if (!QFile::rename(temp, TemplatePath(v))) throw std::runtime_error("cannot store the template database");
  }
  return made[version] = target;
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

TestDb::TestDb(bool upgrade) : TestDb(AtVersion{upgrade ? db::CurrentVersion() : 1}) {}

TestDb::TestDb(AtVersion at) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  QDir(dir_.path()).mkpath("DATA");
  path_ = OnServer() ? Server().dataDir + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".fdb"
                     : dir_.path() + "/DATA/sentor.fdb";
  conn_ = std::make_unique<db::Connection>();
  if (!QFile::copy(VersionTemplate(at.version), path())) throw std::runtime_error("cannot copy the template database");
  QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
  if (OnServer()) GiveToServer(path(), Server().dataDir);
  conn_->open(params());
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
