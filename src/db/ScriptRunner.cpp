/*
 * Splits script text into statements and directives, then runs them in order on the caller's
 * transaction. SplitScript copies quoted text whole, drops comments and cuts at the current
 * terminator, which SET TERM changes during the split. run executes each statement, commits at
 * each COMMIT directive, and commits after each DDL statement while AUTODDL is on.
 */
#include "db/ScriptRunner.h"

#include <QRegularExpression>

namespace sentor::db {

std::vector<ScriptStatement> SplitScript(const QString& script) {
  std::vector<ScriptStatement> out;
  QString term = ";";
  QString cur;
  const int n = script.size();
  static const QRegularExpression setTerm("^SET\\s+TERM\\s+(\\S+)\\s*$", QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression autoDdl("^SET\\s+AUTODDL\\s+(ON|OFF)\\s*$",
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression commit("^COMMIT(\\s+WORK)?\\s*$", QRegularExpression::CaseInsensitiveOption);

  auto flush = [&]() {
    const QString stmt = cur.trimmed();
    cur.clear();
    if (stmt.isEmpty()) return;
    QRegularExpressionMatch m = setTerm.match(stmt);
    if (m.hasMatch()) {
      // With ";" as the terminator, "SET TERM ^ ;" arrives here as "SET TERM ^", so "^" ends the
      // statements that follow. Later "SET TERM ; ^" arrives as "SET TERM ;" and restores ";".
      term = m.captured(1);
      return;
    }
    m = autoDdl.match(stmt);
    if (m.hasMatch()) {
      out.push_back(
          {m.captured(1).toUpper() == "ON" ? ScriptStatement::Kind::AutoDdlOn : ScriptStatement::Kind::AutoDdlOff, {}});
      return;
    }
    if (commit.match(stmt).hasMatch()) {
      out.push_back({ScriptStatement::Kind::Commit, {}});
      return;
    }
    out.push_back({ScriptStatement::Kind::Sql, stmt});
  };

  for (int i = 0; i < n; ++i) {
    const QChar c = script[i];
    if (c == '\'' || c == '"') {
      // An unterminated quote runs to the end of the script. A doubled quote inside text is copied
      // as two adjacent quoted pieces.
      int j = i + 1;
      while (j < n && script[j] != c) ++j;
      cur += script.mid(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == '-' && i + 1 < n && script[i + 1] == '-') {
      int j = script.indexOf('\n', i);
      if (j < 0) j = n;
      // i stops on the newline, which the loop's ++i then skips; the appended newline keeps the
      // lines of the statement apart.
      i = j;  // comments are dropped
      cur += '\n';
      continue;
    }
    if (c == '/' && i + 1 < n && script[i + 1] == '*') {
      int j = script.indexOf("*/", i + 2);
      i = j < 0 ? n : j + 1;
      cur += ' ';
      continue;
    }
    if (script.mid(i, term.size()) == term) {
      flush();
      i += term.size() - 1;
      continue;
    }
    cur += c;
  }
  flush();
  return out;
}

void ScriptRunner::fail(const DbError& e) {
  if (!skip_) throw e;
}

void ScriptRunner::commitDdl() {
  // Much of the metadata work is checked only at commit; a refused change
  // leaves nothing behind.
  try {
    TransactionGuard guard(tra_);
    guard.commit();
  } catch (const DbError& e) {
    // The guard's rollback has already run when this handler starts, so a refused DDL change
    // leaves nothing in the restarted transaction.
    fail(e);
  }
  tra_.start();
}

void ScriptRunner::run(const QString& script) {
  for (const ScriptStatement& s : SplitScript(script)) {
    switch (s.kind) {
      case ScriptStatement::Kind::AutoDdlOn: autoDdl_ = true; break;
      case ScriptStatement::Kind::AutoDdlOff: autoDdl_ = false; break;
      case ScriptStatement::Kind::Commit: {
        TransactionGuard guard(tra_);
        guard.commit();
        tra_.start();
        break;
      }
      case ScriptStatement::Kind::Sql: {
        tra_.ensureStarted();
        bool ddl = false;
        try {
          // Procedure bodies hold ":name" references, so no parameter parsing here.
          Query q(conn_, tra_);
          q.setRawSql(s.text);
          ddl = q.isDdl();
          q.execute();
        } catch (const DbError& e) {
          fail(e);
          // This break leaves the switch, not the loop, so a skipped statement also skips the
          // AUTODDL commit.
          break;
        }
        if (ddl && autoDdl_) commitDdl();
        break;
      }
    }
  }
}

}  // namespace sentor::db
