/*
 * Handles the program's start and end: it reads command-line options, opens the book and keeps
 * index statistics fresh. It also commits the shared transaction at the end. StartDatabase turns
 * every DbError into a message and a StartResult, so callers see no exceptions from it.
 */
#include "core/Startup.h"

#include "common/Common.h"
#include "common/Log.h"
#include "core/DModule.h"
#include "db/IndexStatistics.h"
#include "db/Upgrade.h"

#include <QDateTime>
#include <cerrno>

#include <QDir>
#include <QGuiApplication>


namespace sentor {

StartOptions ParseArguments(const QStringList& args) {
  StartOptions o;
  // Index 0 is skipped as the program itself. Both "--dir x" and "--dir=x" set an absolute
  // programDir, and the last one given wins. A trailing "--dir" with no value, and every other
  // argument, go to rest in order: {"prog","--dir","x","-v"} gives programDir of x and rest
  // {"-v"}.
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--dir" && i + 1 < args.size()) {
      o.programDir = QDir(args[++i]).absolutePath();
    } else if (a.startsWith("--dir=")) {
      o.programDir = QDir(a.mid(6)).absolutePath();
    } else {
      o.rest << a;
    }
  }
  return o;
}

namespace {

bool missingOnServer(const db::DbError& e, const db::ConnectParams& p) {
  // True only for a server connection whose I/O error carries ENOENT, meaning the book file is
  // absent there.
  return !p.server.isEmpty() && e.hasCode(db::kErrIo) && e.osError() == ENOENT;
}

}  // namespace

void KeepStatisticsFresh(db::Connection& conn, const AppSettings& settings) {
  try {
    // A failure is only logged, so start-up goes on with older statistics.
    db::RefreshStatisticsIfStale(conn, settings.statisticsStamp(), QDateTime::currentDateTime());
  } catch (const db::DbError& e) {
    LogError(QStringLiteral("index statistics"), e);
  }
}

StartResult StartDatabase(TDModule& dm, const AppSettings& settings) {
  try {
    bool ok = false;
    try {
      // The inner handler catches only the first Start. Errors from the creation or from the
      // second Start go to the outer handler.
      ok = dm.Start(settings.dbParams);
    } catch (const db::DbError& e) {
      // A new book on a server is made by the server, so that its own user owns the file.
      if (!missingOnServer(e, settings.dbParams)) throw;
      if (MsgBox(msYesNo, e.text() + QString::fromUtf8("\n\nKas luua serveris uus tühi andmebaas?")) != mrYes)
        return StartResult::Failed;
      {
        // The creating connection goes out of scope before dm.Start connects again.
        db::Connection conn;
        db::CreateVersion1Database(conn, settings.dbParams);
      }
      ok = dm.Start(settings.dbParams);
    }
    // A false Start is Declined, kept apart from Failed, which means an error.
    if (!ok) return StartResult::Declined;
    KeepStatisticsFresh(dm.IBConn, settings);
    return StartResult::Ok;
  } catch (const db::DbError& e) {
    // A wait cursor left set is restored, one level only, so the message box shows the normal
    // cursor.
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    ErrorMsg(e.text());
    return StartResult::Failed;
  }
}

void EndRun(TDModule& dm) {
  // The shared reader holds no work of the user's: ending it is tidiness.
  try {
    // If the commit fails, a rollback is tried, and both failures are only logged.
    dm.Trans.commit();
  } catch (const db::DbError& e) {
    LogError(QStringLiteral("ending the shared transaction"), e);
    try {
      dm.Trans.rollback();
    } catch (const db::DbError& gone) {
      LogError(QStringLiteral("ending the shared transaction"), gone);
    }
  }
}

}  // namespace sentor
