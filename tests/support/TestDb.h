#pragma once
// A fresh embedded database in a temporary folder for one test.

#include "db/FbDatabase.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace sentor::test {

// The private server of the server test run (scripts/fbserver), read from the
// environment it leaves; empty server when none was started.
struct TestServer {
  QString server;   // localhost/PORT
  QString dataDir;  // where the server may keep databases
  QString user;
  QString password;
  bool available() const { return !server.isEmpty(); }
  // Parameters for a database of the given file name in the data folder.
  db::ConnectParams params(const QString& fileName) const;
};
const TestServer& Server();
// Whether this run of the tests keeps its databases on the server
// (SENTOR_TEST_ON_SERVER=1); otherwise they use the embedded engine.
bool OnServer();

// SHA-256 of a file's bytes in hex, "<missing>" when it cannot be read: for
// checking that a refused command left a file byte for byte.
QByteArray FileChecksum(const QString& file);

// Runs one statement in a transaction of its own and commits it, as the
// program writes (its shared transaction only reads).
using db::ExecCommitted;

// The environment for a child run that is to be killed: the engine's shared
// files in a folder of its own, so that what the dead run leaves there (a
// mutex it held) can hold no other run of the tests.
QProcessEnvironment KilledChildEnvironment(const QTemporaryDir& engineFolder);

// A book at an older schema version, as the scripts before it leave it.
struct AtVersion {
  int version;
};

class TestDb {
 public:
  // Creates DATA/sentor.fdb at version 1 in a new temporary folder; with
  // upgrade, brings it to the current version as the program does at start.
  // In the server run the database file is in the server's data folder and
  // reached through the server; dir() stays a local folder for other files.
  explicit TestDb(bool upgrade = true);
  // A copy of a book made at version 1 and upgraded to the given version.
  explicit TestDb(AtVersion at);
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
  QString path_;
  std::unique_ptr<db::Connection> conn_;
  std::unique_ptr<db::Transaction> tra_;
};

}  // namespace sentor::test
