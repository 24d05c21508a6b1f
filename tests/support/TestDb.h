#pragma once
// A fresh embedded database in a temporary folder for one test.

#include "db/FbDatabase.h"

#include <QTemporaryDir>
#include <memory>

namespace sentor::test {

class TestDb {
 public:
  // Creates DATA/sentor.fdb at version 1 in a new temporary folder; with
  // upgrade, brings it to the current version as the program does at start.
  explicit TestDb(bool upgrade = true);
  ~TestDb();

  QString dir() const { return dir_.path(); }
  QString path() const;
  db::ConnectParams params() const;
  db::Connection& conn() { return *conn_; }
  db::Transaction& tra() { return *tra_; }  // read-committed, for test set-up and checks

  // Runs a statement and commits it.
  void exec(const QString& sql);
  db::SqlValue value(const QString& sql);
  qint64 count(const QString& table, const QString& where = QString());
  // Closes the test's own connection (e.g. before the program opens the file).
  void disconnect();
  void reconnect();

 private:
  QTemporaryDir dir_;
  std::unique_ptr<db::Connection> conn_;
  std::unique_ptr<db::Transaction> tra_;
};

}  // namespace sentor::test
