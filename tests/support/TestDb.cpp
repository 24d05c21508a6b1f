#include "TestDb.h"

#include "db/Upgrade.h"

#include <QDir>
#include <stdexcept>

namespace sentor::test {

TestDb::TestDb(bool upgrade) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  QDir(dir_.path()).mkpath("DATA");
  conn_ = std::make_unique<db::Connection>();
  db::CreateVersion1Database(*conn_, params());
  tra_ = std::make_unique<db::Transaction>(*conn_);
  if (upgrade) db::UpgradeDatabase(*conn_, *tra_);
}

TestDb::~TestDb() {
  tra_.reset();
  conn_.reset();
}

QString TestDb::path() const { return dir_.path() + "/DATA/sentor.fdb"; }

db::ConnectParams TestDb::params() const {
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
