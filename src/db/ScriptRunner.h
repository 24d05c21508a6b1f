#pragma once
// Runs SQL scripts in the server's script syntax: statements end with the
// current terminator, and three directives are understood besides SQL:
// "SET AUTODDL ON;", "commit;" and "SET TERM x y".

#include "db/FbDatabase.h"

#include <QString>
#include <QStringList>

namespace sentor::db {

struct ScriptStatement {
  enum class Kind { Sql, Commit, AutoDdlOn, AutoDdlOff };
  Kind kind;
  QString text;  // the SQL for Kind::Sql
};

// Splits a script into statements and directives. SET TERM is applied while
// splitting and does not appear in the result.
std::vector<ScriptStatement> SplitScript(const QString& script);

class ScriptRunner {
 public:
  ScriptRunner(Connection& conn, Transaction& tra) : conn_(conn), tra_(tra) {}
  // When set, a failing statement is skipped and the script goes on.
  void setSkipErrors(bool skip) { skip_ = skip; }
  // Runs the whole script; the work after the last "commit;" stays in the
  // transaction for the caller to commit.
  void run(const QString& script);

 private:
  void commitDdl();
  void fail(const DbError& e);
  Connection& conn_;
  Transaction& tra_;
  bool skip_ = false;
  bool autoDdl_ = false;
};

}  // namespace sentor::db
