/*
 * Runs "sentor-cli report". It checks the arguments, opens the database through the caller's
 * callback in a snapshot transaction, and prints either a payee or payer list or a monthly or
 * annual sheet as tab-separated lines. Malformed arguments return 2 through Wrong before any
 * database work. A database that cannot be opened, an unknown owner or a database error returns 1.
 * The transaction is only read and is rolled back at the end.
 */
#include "cli/ReportCommand.h"
#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"

#include "common/Formats.h"
#include "db/FbDatabase.h"
#include "reports/PayeeList.h"
#include "reports/ReportSheet.h"

#include <cstdio>
#include <optional>

namespace sentor {

// Help lines of the report command; main inserts them into the full sentor-cli --help text.
const char* const kReportHelp =
    "  report payees ALGUS LÕPP [--owner N]\n"
    "  report payers ALGUS LÕPP [--owner N]\n"
    "                   saajate (maksjate) nimekiri: nimi ja summa, suurim\n"
    "                   summa enne; kuupäevad kujul aaaa-kk-pp või pp.kk.aaaa,\n"
    "                   mõlemad päevad kaasa arvatud\n"
    "  report monthly AAAA-KK [--owner N]\n"
    "                   kuu kokkuvõte: rea nimi (tase tühikutega), eelarve, tegelik\n"
    "  report annual AAAA [--owner N]\n"
    "                   aasta kokkuvõte: rea nimi, jaanuar...detsember, eelarve\n"
    "                   kokku, tulemused kokku\n"
    "                   Summad punktiga ja kahe komakohaga, tühi väli seal, kus\n"
    "                   aken lahtri tühjaks jätab. --owner N: ainult omaniku N\n"
    "                   kontod (0 on kogu pere); vaikimisi kõik kontod.\n";

namespace {

using cli::err;
using cli::Field;
using cli::out;

// Puts the message and the help pointer on stderr and returns 2, the exit code for wrong
// arguments, so a caller can return its result directly.
int Wrong(const QString& text) {
  err(text + "\n" + QString::fromUtf8("Vaadake: sentor-cli --help\n"));
  return 2;
}

}  // namespace

// "--owner N" is taken out of the list before the rest is checked, so it may stand anywhere. For
// example, "payees 2024-01-01 2024-12-31 --owner 2" leaves three arguments with owners {2,2}. When
// --owner comes last, its value reads as an empty string, fails toInt and is refused. Without
// --owner, owner stays -1 and owners keeps its default.
int ReportCommand(const QStringList& given, const OpenDatabase& openDatabase) {
  QStringList args = given;
  OwnerRange owners;
  int owner = -1;
  const int at = static_cast<int>(args.indexOf("--owner"));
  if (at >= 0) {
    bool ok = false;
    owner = args.value(at + 1).toInt(&ok);
    if (!ok || owner < 0) return Wrong(QString::fromUtf8("Vigane omaniku number: %1").arg(args.value(at + 1)));
    owners = OwnerRange{owner, owner};
    args.remove(at, 2);
  }
  const QString what = args.value(0);
  const bool list = what == QLatin1String("payees") || what == QLatin1String("payers");
  // The lists take a start and an end date (three arguments), and the two sheets take one period
  // (two arguments); any other shape is refused.
  if (!(list && args.size() == 3) &&
      !((what == QLatin1String("monthly") || what == QLatin1String("annual")) && args.size() == 2))
    return Wrong(QString::fromUtf8("Tundmatu aruanne või vale arv argumente."));

  QDate from, to;
  int year = 0, month = 0;
  if (list) {
    const auto d1 = cli::CommandDate(args[1]), d2 = cli::CommandDate(args[2]);
    if (!d1) return Wrong(QString::fromUtf8("Vigane kuupäev: %1").arg(args[1]));
    if (!d2) return Wrong(QString::fromUtf8("Vigane kuupäev: %1").arg(args[2]));
    from = *d1;
    to = *d2;
    // A reversed period exits with 1 and no help pointer, because each date on its own was valid.
    if (from > to) {
      err(QString::fromUtf8("Periood on vigane.\n"));
      return 1;
    }
  } else if (what == QLatin1String("monthly")) {
    // "yyyy-MM" parses, for example, "2024-03" to year 2024 and month 3; only those two parts are
    // kept.
    const QDate d = QDate::fromString(args[1], "yyyy-MM");
    if (!d.isValid() || !cli::SaneYear(d.year()))
      return Wrong(QString::fromUtf8("Vigane kuu: %1 (oodatud AAAA-KK)").arg(args[1]));
    year = d.year();
    month = d.month();
  } else {
    bool ok = false;
    year = args[1].toInt(&ok);
    if (!ok || !cli::SaneYear(year)) return Wrong(QString::fromUtf8("Vigane aasta: %1").arg(args[1]));
  }

  try {
    db::Connection conn;
    db::Transaction tra(conn, db::Transaction::Isolation::Snapshot);
    // The callback reports its own reason, so here only the exit code is set.
    if (!openDatabase(conn, tra)) return 1;
    // Owner 0 is the whole family; any other must be one of the book's owners.
    if (owner > 0 &&
        db::QueryValue(conn, tra, "select count(*) from accgroups where id=:ID", {{"ID", owner}}).asInt() == 0) {
      err(QString::fromUtf8("Omanikku numbriga %1 ei ole.\n").arg(owner));
      return 1;
    }
    if (list) {
      const PayeeListDef& def =
          PayeeList(what == QLatin1String("payees") ? PayeeListKind::Payees : PayeeListKind::Payers);
      db::Query q(conn, tra, def.sql);
      PayeeTotals totals;
      // Totals are read for the dates inclusive at both ends and the chosen owners. Each row
      // prints as a name and a plain amount, and the name is passed through Field so that it
      // cannot break the line.
      totals.read(q, from, to, owners);
      for (const PayeeRow& r : totals.rows()) out(Field(r.name) + "\t" + r.total.toPlain() + "\n");
    } else {
      const Sheet sheet = what == QLatin1String("monthly") ? MonthlySheet(conn, tra, year, month, owners)
                                                           : AnnualSheet(conn, tra, year, owners);
      // Every cell of the sheet row goes through Field before the tab join, so text inside a cell
      // cannot add columns or lines.
      for (const QStringList& row : sheet.rows) {
        QStringList fields;
        for (const QString& f : row) fields << Field(f);
        out(fields.join(QLatin1Char('\t')) + "\n");
      }
    }
    // Nothing was written; the rollback just ends the snapshot transaction.
    tra.rollback();
    return 0;
  } catch (const db::DbError& e) {
    err(e.text() + "\n");
    return 1;
  }
}

}  // namespace sentor
