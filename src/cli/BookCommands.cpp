/*
 * Carries out the book-wide commands of sentor-cli: backup, restore, create, paths and demo.
 * RunBookCommand matches the command word and its argument count to one of the file-local
 * handlers, and most of them load the program folder's settings and act on the database those
 * settings name. Each handler returns the exit code, and only demo ever returns 2. A db::DbError
 * thrown by any handler is caught in RunBookCommand, printed on stderr and turned into 1. Every
 * line goes out through print as UTF-8.
 */
#include "cli/BookCommands.h"

#include "common/Common.h"
#include "common/SafeFile.h"
#include "core/AppSettings.h"
#include "core/Backup.h"
#include "core/DemoBook.h"
#include "db/Upgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace sentor::cli {

namespace {

// Appends the line end and writes the UTF-8 bytes as they are, so the text is not converted to the
// console's locale on the way out.
void print(FILE* to, const QString& text) {
  const QByteArray bytes = (text + "\n").toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
}

AppSettings settingsFor(const QString& programDir) { return LoadProgramSettings(programDir); }

// A local database is named by its path with native separators, and one on a server as
// server:path, with the path left as it was given.
QString where(const db::ConnectParams& p) {
  return p.server.isEmpty() ? QDir::toNativeSeparators(p.path) : p.server + ":" + p.path;
}

// The target is made absolute before BackupBook gets it, so a relative name is resolved against
// the current working directory. The book's permissions are set with MakeBookPrivate before the
// backup is taken.
int backup(const QString& programDir, const QString& file) {
  const AppSettings s = settingsFor(programDir);
  MakeBookPrivate(s.dbParams, s.programDir);
  BackupBook(s.dbParams, QFileInfo(file).absoluteFilePath());
  print(stdout, QString::fromUtf8("Varukoopia on tehtud: %1").arg(QDir::toNativeSeparators(file)));
  return 0;
}

int restore(const QString& programDir, const QString& file) {
  const AppSettings s = settingsFor(programDir);
  // RestoreBook gets the current time and returns the file the old database was kept in; an empty
  // name means no such file is reported.
  const QString kept = RestoreBook(s.dbParams, QFileInfo(file).absoluteFilePath(), QDateTime::currentDateTime());
  print(stdout, QString::fromUtf8("Andmebaas %1 on taastatud varukoopiast %2.").arg(where(s.dbParams), file));
  if (!kept.isEmpty())
    print(stdout, QString::fromUtf8("Endine andmebaas on alles failina %1.").arg(QDir::toNativeSeparators(kept)));
  return 0;
}

// A local book that already exists refuses with exit 1. Otherwise its folder is made private
// first, and a FileError from that is rethrown as db::DbError so that RunBookCommand reports it
// like any database failure.
int create(const QString& programDir) {
  const AppSettings s = settingsFor(programDir);
  if (s.dbParams.server.isEmpty()) {
    if (QFileInfo::exists(s.dbParams.path)) {
      print(stderr, QString::fromUtf8("Andmebaas %1 on juba olemas.").arg(where(s.dbParams)));
      return 1;
    }
    try {
      MakePrivateFolder(QFileInfo(s.dbParams.path).absolutePath());
    } catch (const FileError& e) {
      throw db::DbError(e.text());
    }
  }
  // On a server the server itself makes the file, so its own user owns it.
  db::Connection conn;
  // The book is created at version 1 and made private, then upgraded inside a transaction to the
  // current version, so it opens later without asking for an upgrade.
  db::CreateVersion1Database(conn, s.dbParams);
  MakeBookPrivate(s.dbParams, s.programDir);
  db::Transaction tra(conn);
  db::UpgradeDatabase(conn, tra);
  print(stdout, QString::fromUtf8("Uus andmebaas on loodud: %1").arg(where(s.dbParams)));
  return 0;
}

// args is the folder followed by option/value pairs. For example, "KAUST --years 5 --seed 7" has
// size 5, and the loop reads the pairs at i=1 and i=3. An unknown key, a value that does not
// parse, or a years value outside 1..50 returns 2.
int demo(const QStringList& args) {
  if (args.isEmpty()) return 2;
  DemoOptions o;
  const QString& dir = args.first();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString& key = args.at(i);
    const QString& value = args.at(i + 1);
    bool ok = true;
    if (key == "--years") o.years = value.toInt(&ok);
    else if (key == "--seed") o.seed = value.toUInt(&ok);
    else if (key == "--until") ok = (o.lastDay = QDate::fromString(value, Qt::ISODate)).isValid();
    else ok = false;
    // The range of years is checked after every pair, even a pair that set another option, so a
    // bad --years anywhere refuses the whole call.
    if (!ok || o.years < 1 || o.years > 50) return 2;
  }
  // The loop stops before a trailing key that has no value. The folder plus complete pairs always
  // gives an odd count, so an even count means a value is missing.
  if (args.size() % 2 == 0) return 2;
  const DemoSummary sum = CreateDemoBook(dir, o);
  // The message names DATA/sentor.fdb inside the given folder and the --dir command that opens it,
  // followed by the counts from the summary.
  print(stdout, QString::fromUtf8("Näidisraamat on loodud: %1\n"
                                  "%2 kannet (neist %3 ülekannet), %4 jaotusrida, %5 eelarverida, "
                                  "%6 püsimakset, %7 õpitud saajat.\n"
                                  "Avage see: sentor --dir %8")
                    .arg(QDir::toNativeSeparators(QDir(dir).absoluteFilePath("DATA/sentor.fdb")))
                    .arg(sum.entries)
                    .arg(sum.transfers)
                    .arg(sum.lines)
                    .arg(sum.budgetRows)
                    .arg(sum.standingOrders)
                    .arg(sum.learnedPayees)
                    .arg(QDir(dir).absolutePath()));
  return 0;
}

// Prints one tab-separated name and location per line, so that a script can split each line on the
// tab.
int paths(const QString& programDir) {
  const AppSettings s = settingsFor(programDir);
  print(stdout, QString::fromUtf8("kaust\t%1").arg(QDir::toNativeSeparators(s.programDir)));
  print(stdout, QString::fromUtf8("andmebaas\t%1").arg(where(s.dbParams)));
  print(stdout, QString::fromUtf8("varukoopiad\t%1").arg(QDir::toNativeSeparators(BackupFolder(s.programDir))));
  print(stdout, QString::fromUtf8("seaded\t%1").arg(QDir::toNativeSeparators(s.iniFile)));
  print(stdout, QString::fromUtf8("aknad\t%1").arg(QDir::toNativeSeparators(s.formsIni())));
  print(stdout, QString::fromUtf8("trükk\t%1").arg(QDir::toNativeSeparators(s.printIni())));
  print(stdout, QString::fromUtf8("spikker\t%1").arg(QDir::toNativeSeparators(HelpDir())));
  return 0;
}

}  // namespace

QString BookCommandsHelp() {
  return QString::fromUtf8(
      "  backup FAIL      teeb andmebaasist varukoopia faili FAIL (gbak-i vorming)\n"
      "  restore FAIL     taastab andmebaasi varukoopiast: taastab uude faili,\n"
      "                   kontrollib selle ja alles siis vahetab vana välja; vana\n"
      "                   andmebaas jääb alles kõrvalfailina\n"
      "  paths            trükib, kus on programmi kaust, andmebaas, varukoopiad,\n"
      "                   seaded (sentor.ini), akende paigutus (forms.ini),\n"
      "                   trükiseaded (print.ini) ja spikri lehed\n"
      "  create           loob uue tühja andmebaasi (ka serveris, kui sentor.ini\n"
      "                   nimetab serveri: siis loob faili server ise)\n"
      "  demo KAUST [--years N] [--seed S] [--until AAAA-KK-PP]\n"
      "                   loob kausta KAUST näidispere andmebaasi N aasta\n"
      "                   kannetega (vaikimisi 3); sama S ja kuupäev annavad alati\n"
      "                   sama raamatu\n");
}

// Returns false, leaving exitCode as it was, when the command word or its number of arguments does
// not match. For example, "backup" with no file falls through to the caller's own handling.
bool RunBookCommand(const QString& programDir, const QStringList& args, int& exitCode) {
  if (args.isEmpty()) return false;
  const QString& cmd = args.first();
  const bool oneArg = args.size() == 2;
  try {
    if (cmd == "backup" && oneArg) exitCode = backup(programDir, args.at(1));
    else if (cmd == "restore" && oneArg) exitCode = restore(programDir, args.at(1));
    else if (cmd == "create" && args.size() == 1) exitCode = create(programDir);
    else if (cmd == "paths" && args.size() == 1) exitCode = paths(programDir);
    else if (cmd == "demo") exitCode = demo(args.mid(1));
    else return false;
  } catch (const db::DbError& e) {
    print(stderr, e.text());
    exitCode = 1;
  }
  // The pointer to the help is printed once here for any handler that returned 2, rather than in
  // each handler.
  if (exitCode == 2) print(stderr, QString::fromUtf8("Vigased argumendid. Vaadake: sentor-cli --help"));
  return true;
}

}  // namespace sentor::cli
