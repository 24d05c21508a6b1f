/*
 * Holds the steps that main runs around the window: reading the command line, answering --help,
 * --version or a wrong argument without a display, bringing up the database and ending the shared
 * reader transaction. StartDatabase starts the data module and, if the book is missing on a
 * server, offers to create one there. It then runs the budget-year question, MakeBookPrivate and
 * the statistics refresh in that order. Database errors are shown and turned into Failed, except
 * for statistics and shutdown, which only log them.
 */
#include "main/Startup.h"

#include "common/Common.h"
#include "common/Log.h"
#include "core/Backup.h"
#include "core/DModule.h"
#include "db/IndexStatistics.h"
#include "db/Upgrade.h"

#include <QDateTime>
#include <cerrno>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

namespace sentor {

StartOptions ParseArguments(const QStringList& args) {
  const CommandLine c = ReadCommandLine(args, CommandLineOf::Window);
  return StartOptions{c.programDir, c.positional, c.answer, c.error};
}

int AnswerWithoutWindow(int& argc, char** argv, const StartOptions& o) {
  // Where the program keeps its files depends on where it is installed,
  // which the core application object finds out.
  QCoreApplication app(argc, argv);
  // Only Help and Version exit with 0. Wrong and Run both fall through to the error text and
  // status 2, so calling this for Run prints o.error.
  switch (o.answer) {
    case CommandLine::Answer::Help:
      WriteText(stdout, QString::fromUtf8("Kasutamine: sentor [--dir KAUST]\n"
                                          "\n"
                                          "Sentor: pere sissetulekud, väljaminekud ja eelarve.\n"
                                          "\n"
                                          "Võtmed:\n") +
                            DirOptionHelp(InstalledProgram()) +
                            QString::fromUtf8("  -h, --help       see abitekst\n"
                                              "  -v, --version    programmi versioon\n"
                                              "\n"
                                              "Käsurealt saab raamatuga töötada ka programm sentor-cli\n"
                                              "(vaadake: sentor-cli --help).\n"));
      return 0;
    case CommandLine::Answer::Version: WriteText(stdout, VersionLine("Sentor")); return 0;
    case CommandLine::Answer::Wrong:
    case CommandLine::Answer::Run: break;
  }
  WriteText(stderr, o.error + QString::fromUtf8(" Vaadake: sentor --help\n"));
  return 2;
}

namespace {

bool missingOnServer(const db::DbError& e, const db::ConnectParams& p) {
  // True only for a server connection whose open failed with an I/O error carrying ENOENT, meaning
  // the database file is not there.
  return !p.server.isEmpty() && e.hasCode(db::kErrIo) && e.osError() == ENOENT;
}

}  // namespace

void KeepStatisticsFresh(db::Connection& conn, const AppSettings& settings) {
  try {
    db::RefreshStatisticsIfStale(conn, settings.statisticsStamp(), QDateTime::currentDateTime());
  } catch (const db::DbError& e) {
    LogError(QStringLiteral("index statistics"), e);
  }
}

int BudgetYearQuestion(TDModule& dm) {
  {
    db::Query undated(dm.connection, dm.reader, "select first 1 expense from budget where byear=0");
    undated.open();
    // No undated budget row: nothing is asked and 0 is returned.
    if (undated.eof()) return 0;
  }
  const Answer answer =
      Ask(Choices::YesNo,
          "Uues versioonis saab määrata eelarvet aastate kaupa. Kas teie praeguse eelarve numbrid on 2006 omad (Jah) "
          "või 2007 aasta omad (Ei)");
  // Yes gives 2006, No gives 2007.
  const int year = answer == Answer::Yes ? 2006 : 2007;
  // Sets the year on every budget row, not only the undated ones, and commits at once.
  db::ExecCommitted(dm.connection, "update budget set byear=:YEAR", {{"YEAR", year}});
  return year;
}

StartResult StartDatabase(TDModule& dm, const AppSettings& settings) {
  // An upgrade script may ask something: the busy cursor would hide the question.
  dm.beforeUpgradeQuestion = [] {
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  };
  try {
    bool ok = false;
    try {
      // false from start means the login was refused, which becomes Declined.
      ok = dm.start(settings.dbParams);
    } catch (const db::DbError& e) {
      // A new book on a server is made by the server, so that its own user owns the file.
      if (!missingOnServer(e, settings.dbParams)) throw;
      if (Ask(Choices::YesNo, e.text() + QString::fromUtf8("\n\nKas luua serveris uus tühi andmebaas?")) != Answer::Yes)
        return StartResult::Failed;
      {
        // This connection lives only for creating the database; dm.start then opens its own.
        db::Connection conn;
        db::CreateVersion1Database(conn, settings.dbParams);
      }
      // Second attempt on the new book; an error here is shown by the outer handler.
      ok = dm.start(settings.dbParams);
    }
    if (!ok) return StartResult::Declined;
    // The year given is not needed here, so the return value is ignored.
    BudgetYearQuestion(dm);
    MakeBookPrivate(settings.dbParams, settings.programDir);
    KeepStatisticsFresh(dm.connection, settings);
    return StartResult::Ok;
  } catch (const db::DbError& e) {
    // As before the upgrade question, the busy cursor is cleared so it does not hide the message.
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    ErrorMsg(e.text());
    return StartResult::Failed;
  }
}

void EndRun(TDModule& dm) {
  // The shared reader holds no work of the user's: ending it is tidiness.
  if (!dm.reader.active()) return;
  try {
    db::TransactionGuard reader(dm.reader);
    reader.commit();  // a failed one is rolled back by the guard
  } catch (const db::DbError& e) {
    LogError(QStringLiteral("ending the shared transaction"), e);
  }
}

}  // namespace sentor
