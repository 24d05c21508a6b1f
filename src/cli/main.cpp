// sentor-cli: the command-line companion of Sentor. It works on the database
// of the program folder and shows no windows.
#include "cli/BookCommands.h"
#include "cli/ReportCommand.h"
#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "core/AppSettings.h"
#include "core/Backup.h"
#include "db/EngineFolder.h"
#include "core/CommandLine.h"
#include "db/FbDatabase.h"
#include "db/Upgrade.h"
#include "import/BankStatement.h"
#include "import/PayeeLearning.h"
#include "import/StatementFile.h"
#include "common/Formats.h"
#include "common/SafeFile.h"
#include "register/EntryList.h"
#include "register/RegisterExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

using namespace sentor;

namespace {

// Has two placeholders: %1 takes the report command's lines and %2 the help for --dir. run also
// inserts the book commands' lines before "Võtmed".
const char* const kHelp =
    "Kasutamine: sentor-cli [--dir KAUST] KÄSK ...\n"
    "           sentor-cli --help | --version\n"
    "\n"
    "Käsud:\n"
    "  statement FAIL   loeb pangaväljavõtte faili nagu toimingute import,\n"
    "                   andmebaasi ega faili kõrvale midagi kirjutamata, ja\n"
    "                   trükib iga võetud rea kohta tabeldusmärkidega eraldatud\n"
    "                   väljad: rea number failis (esimene rida on 0),\n"
    "                   olek (1 imporditav, -1 mitte), liik (1 sisse, -1 välja),\n"
    "                   kuupäev, summa, kellele/kellelt, selgitus, viide, sularaha\n"
    "                   (0/1), sularahakonto number, pakutav kulujaotis;\n"
    "                   seejärel teated, mida importimise aken näitaks, igaüks\n"
    "                   omal real. Lõpeb koodiga 0, või 1, kui faili ei loeta.\n"
    "  export KONTO FAIL.xlsx [--from KUUPÄEV] [--to KUUPÄEV]\n"
    "                   kirjutab konto sissekanded (konto nime või numbri järgi)\n"
    "                   Exceli tööraamatusse nagu registri eksport; kuupäevad\n"
    "                   kujul aaaa-kk-pp või pp.kk.aaaa, mõlemad otsad kaasa\n"
    "                   arvatud. Olemasolev fail kirjutatakse üle. Lõpeb koodiga\n"
    "                   0, või 1, kui kontot ei leita või faili ei saa kirjutada.\n"
    "%1"
    "\n"
    "Võtmed (enne käsku):\n"
    "%2"
    "  -h, --help       see abitekst\n"
    "  -v, --version    programmi versioon\n";

using cli::err;
using cli::out;

// Exit code 2 is used for a command that is unknown or has the wrong shape.
int usage() {
  err(QString::fromUtf8("Tundmatu käsk. Vaadake: sentor-cli --help\n"));
  return 2;
}

// The settings of the program folder given with --dir (empty: none given),
// found as the program finds them.
AppSettings programSettings(const QString& programDir) { return LoadProgramSettings(programDir); }

// Opens the database of the program folder when it is at the current
// version; false, with the reason on stderr, otherwise. Throws db::DbError.
bool openDatabase(const QString& programDir, db::Connection& conn, db::Transaction& tra) {
  const AppSettings settings = programSettings(programDir);
  // A local database file that does not exist is refused before connecting. For a server only the
  // connection can tell.
  if (settings.dbParams.server.isEmpty() && !QFileInfo::exists(settings.dbParams.path)) {
    err(QString::fromUtf8("Andmebaasi ei leitud: %1\n").arg(QDir::toNativeSeparators(settings.dbParams.path)));
    return false;
  }
  // Permissions are set before the connection is opened.
  MakeBookPrivate(settings.dbParams, settings.programDir);
  conn.open(settings.dbParams);
  const int version = db::ReadVersion(conn, tra);
  // Only a version below the current one is refused. The CLI never upgrades a book, so an older
  // book must first be opened in the program.
  if (version < db::CurrentVersion()) {
    err(QString::fromUtf8("Andmebaasi versioon on %1; avage see enne programmiga Sentor, mis uuendab selle.\n")
            .arg(version));
    return false;
  }
  return true;
}

int statementCommand(const QString& programDir, const QString& fileName) {
  try {
    // The file first: a refused one leaves the book unopened.
    const AppSettings settings = programSettings(programDir);
    // The file is read with the database path and the import size limit taken from the settings.
    const StatementFile file = ReadStatementFile(fileName, {{settings.dbParams.path}, settings.importMaxBytes});
    // A refused file prints its messages on stdout, as the import window would show them, and
    // exits 1.
    if (!file.ok) {
      for (const ImportMessage& m : file.messages) out(m.text + "\n");
      return 1;
    }
    db::Connection conn;
    db::Transaction tra(conn, db::Transaction::Isolation::Snapshot);
    if (!openDatabase(programDir, conn, tra)) return 1;
    PayeeLearning learning;
    learning.load(conn, tra);
    DbImportLookups lookups(conn, tra, DbImportLookups::peekBoundary(conn, tra));
    const StatementImport result = InterpretStatement(file, lookups, &learning, ImportOptions{settings.importCurrency, settings.importCleanPayees});
    tra.rollback();  // nothing of a preview stays

    // The fields come in the order the help text lists. The proposed category is printed only when
    // ProposalId is nonzero, and the field is empty otherwise.
    for (const ImportLine& l : result.lines) {
      const QStringList fields{QString::number(l.LineNo),
                               QString::number(l.State),
                               QString::number(l.Kind),
                               cli::Field(l.DateText),
                               l.Amount.toPlain(),
                               cli::Field(l.Correspondent),
                               cli::Field(l.Details),
                               cli::Field(l.Reference),
                               QString::number(l.Cash),
                               cli::Field(l.CashAccount.number),
                               l.ProposalId ? cli::Field(l.ProposalName) : QString()};
      out(fields.join(QLatin1Char('\t')) + "\n");
    }
    // Messages from reading the file come first, then those from interpreting it.
    for (const ImportMessage& m : file.messages) out(cli::Field(m.text) + "\n");
    for (const ImportMessage& m : result.messages) out(cli::Field(m.text) + "\n");
    // Exits with 0 only when the outcome is Read; any other outcome gives 1 after the lines have
    // been printed.
    return result.outcome == StatementImport::Outcome::Read ? 0 : 1;
  } catch (const db::DbError& e) {
    err(e.text() + "\n");
    return 1;
  }
}

int exportCommand(const QString& programDir, QStringList args) {
  RegisterFilter filter;
  // indexOf finds only the first occurrence of each option, so a repeated option stays in args and
  // the count check below refuses it. An option given last has no value, which gives nullopt and
  // exit 2.
  for (const char* option : {"--from", "--to"}) {
    const qsizetype at = args.indexOf(QLatin1String(option));
    if (at < 0) continue;
    const std::optional<QDate> d = at + 1 < args.size() ? cli::CommandDate(args.at(at + 1)) : std::nullopt;
    if (!d) {
      err(QString::fromUtf8("Vigane kuupäev võtmele %1 (aaaa-kk-pp või pp.kk.aaaa)\n").arg(option));
      return 2;
    }
    (QLatin1String(option) == QLatin1String("--from") ? filter.from : filter.to) = *d;
    args.remove(at, 2);
  }
  if (args.size() != 2) return usage();
  // Each date was valid on its own, so a reversed pair exits with 1 instead of 2.
  if (filter.from && filter.to && *filter.from > *filter.to) {
    err(QString::fromUtf8("Periood on vigane.\n"));
    return 1;
  }
  if (args.at(0).trimmed().isEmpty()) {
    err(QString::fromUtf8("Konto nimi või number on tühi.\n"));
    return 2;
  }
  // Both the name as given and the name with the workbook suffix are checked. For example, "out"
  // is refused when a folder named "out" plus the suffix exists.
  if (QFileInfo(args.at(1)).isDir() || QFileInfo(WithWorkbookSuffix(args.at(1))).isDir()) {
    err(QString::fromUtf8("\"%1\" on kaust; andke tööraamatu faili nimi.\n").arg(args.at(1)));
    return 2;
  }
  const QString target = WithWorkbookSuffix(args.at(1));
  // The database path is passed to both CheckOutputFile and WriteRegisterWorkbook.
  const QStringList keepOff{programSettings(programDir).dbParams.path};
  try {
    // A file that will be refused is refused before the book is opened.
    CheckOutputFile(target, keepOff);
    db::Connection conn;
    db::Transaction tra(conn, db::Transaction::Isolation::Snapshot);
    if (!openDatabase(programDir, conn, tra)) return 1;
    const std::vector<AccountMatch> accounts = FindAccounts(conn, tra, args.at(0));
    // Exactly one matching account is needed; none and several give separate messages, and both
    // exit with 1.
    if (accounts.size() != 1) {
      err(accounts.empty() ? QString::fromUtf8("Kontot ei leitud: %1\n").arg(args.at(0))
                           : QString::fromUtf8("Selle nimega kontosid on mitu: %1\n").arg(args.at(0)));
      return 1;
    }
    const std::vector<EntryRow> rows = EntryList(conn, tra, EntryTables::movements()).rows(accounts.front().id, filter);
    // Reading is finished, so the snapshot is ended before the workbook is written.
    tra.rollback();
    WriteRegisterWorkbook(target, rows, keepOff, accounts.front().name);
    out(QString::fromUtf8("Eksport lõppes edukalt. Ridu: %1\n").arg(rows.size()));
    return 0;
  } catch (const db::DbError& e) {
    err(e.text() + "\n");
    return 1;
  } catch (const std::exception& e) {
    err(QString::fromUtf8("Viga eksportimisel. %1\n").arg(QString::fromUtf8(e.what())));
    return 1;
  }
}

// Tries the commands in order: statement with exactly one file, export with at least an account
// and a file, report with everything after it, then the book commands. Anything else gets usage.
int run() {
  const CommandLine c = ReadCommandLine(QCoreApplication::arguments(), CommandLineOf::Cli);
  switch (c.answer) {
    case CommandLine::Answer::Help:
      out(QString::fromUtf8(kHelp)
              .arg(QString::fromUtf8(kReportHelp), DirOptionHelp(InstalledProgram()))
              .replace("\nVõtmed", cli::BookCommandsHelp() + "\nVõtmed"));
      return 0;
    case CommandLine::Answer::Version: out(VersionLine("sentor-cli (Sentor)")); return 0;
    case CommandLine::Answer::Wrong: err(c.error + QString::fromUtf8(" Vaadake: sentor-cli --help\n")); return 2;
    case CommandLine::Answer::Run: break;
  }
  const QString& programDir = c.programDir;  // empty: the program's own default
  const QStringList& args = c.positional;
  if (args.isEmpty()) return usage();
  if (args.size() == 2 && args.first() == QLatin1String("statement")) return statementCommand(programDir, args.at(1));
  if (args.size() >= 3 && args.first() == QLatin1String("export")) return exportCommand(programDir, args.mid(1));
  if (args.first() == QLatin1String("report"))
    return ReportCommand(args.mid(1), [&](db::Connection& conn, db::Transaction& tra) {
      return openDatabase(programDir, conn, tra);
    });
  // rc is set only when RunBookCommand recognised the command.
  if (int rc = 0; cli::RunBookCommand(programDir, args, rc)) return rc;
  return usage();
}

}  // namespace

// The engine folder is prepared before anything else runs. The application object lives in an
// inner scope, so it is destroyed before the streams are flushed.
int main(int argc, char** argv) {
  db::PrepareEngineFolder();
  int rc = 0;
  {
    QCoreApplication app(argc, argv);
    rc = run();
  }
  // A service that failed (a file that is no backup) can leave the engine
  // winding it down on a thread of its own for a moment after its last
  // answer, and the client library's unloading of the engine (its shutdown,
  // or the normal exit) crashed the program under that thread. Everything
  // of ours is committed and detached by now, so the program ends without
  // unloading anything.
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit skips atexit handlers and static destructors, and does not flush stdio buffers, which is
  // why both streams are flushed just before it.
  std::_Exit(rc);
}
