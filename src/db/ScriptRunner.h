#pragma once
// Runs SQL scripts in the server's script syntax: statements end with the
// current terminator, and three directives are understood besides SQL:
// "SET AUTODDL ON;", "commit;" and "SET TERM x y".

#include "db/FbDatabase.h"

#include <QString>
#include <QStringList>
#include <functional>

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
  // Called for every error that was skipped (statement text, error).
  void setOnSkippedError(std::function<void(const QString&, const DbError&)> f) { onSkipped_ = std::move(f); }
  // Runs the whole script; the work after the last "commit;" stays in the
  // transaction for the caller to commit.
  void run(const QString& script);
  int skippedErrors() const { return skipped_; }

 private:
  void commitDdl(const QString& sql);
  void fail(const QString& sql, const DbError& e);
  Connection& conn_;
  Transaction& tra_;
  bool skip_ = false;
  bool autoDdl_ = false;
  int skipped_ = 0;
  std::function<void(const QString&, const DbError&)> onSkipped_;
};

}  // namespace sentor::db
