/*
 * Loads the numbered upgrade scripts S1.sql, S2.sql and so on from the Qt resources, reads the
 * schema version from the VERSION table, and keeps running the script numbered like the current
 * version until none matches. Each script is committed in the caller's shared transaction. An
 * optional follow-up step then runs and commits on its own, and a DbError from it is only logged.
 * The two follow-ups log transfer legs left unpaired and fill in missing payee keys.
 * CreateVersion1Database makes the starting database that this loop later upgrades.
 */
#include "db/Upgrade.h"

#include "common/Log.h"
#include "common/PayeeNames.h"
#include "db/ScriptRunner.h"

#include <QFile>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in this global function and
// called before each resource lookup.
static void initSqlResources() { Q_INIT_RESOURCE(sql); }

namespace sentor::db {

namespace {

QString readResource(const QString& name) {
  initSqlResources();
  QFile f(":/sql/" + name);
  if (!f.open(QIODevice::ReadOnly)) throw DbError(QString("Programmist puudub skript %1").arg(name));
  return QString::fromUtf8(f.readAll());
}

}  // namespace

const std::map<int, UpgradeScript>& UpgradeScripts() {
  static const std::map<int, UpgradeScript> scripts = [] {
    std::map<int, UpgradeScript> m;
    // Loading stops at the first missing number: with S1 to S6 and S8 present, only 1 to 6 are
    // loaded, and S8 is never run.
    for (int n = 1;; ++n) {
      initSqlResources();
      const QString name = QString("S%1.sql").arg(n);
      if (!QFile::exists(":/sql/" + name)) break;
      // Scripts 2, 4, 8 and 9 run with skipErrors, so a statement that fails in them is passed
      // over.
      const bool skip = (n == 2 || n == 4 || n == 8 || n == 9);
      m[n] = UpgradeScript{readResource(name), skip, {}};
    }
    // The step that gives old transfers a PAIR each leaves alone the legs it
    // cannot pair; they are listed for whoever looks after the book.
    if (m.count(12)) m[12].afterRun = [](Connection& c, Transaction& t) { LogUnpairedTransfers(c, t); };
    // The step that adds payee keys to the learned pairs; the keys' rules
    // live in the program.
    if (m.count(14)) m[14].afterRun = [](Connection& c, Transaction& t) { MakePayeeKeys(c, t); };
    // The map is built once, on the first call, and later calls return the same map.
    return m;
  }();
  return scripts;
}

int CurrentVersion(const std::map<int, UpgradeScript>& scripts) {
  // Scripts 1 to 14 give 15. An empty map gives 1, the version of a database without a VERSION
  // table.
  return scripts.empty() ? 1 : scripts.rbegin()->first + 1;
}

QString Version1Schema() { return readResource("schema_v1.sql"); }

int ReadVersion(Connection& conn, Transaction& tra) {
  Query ver(conn, tra, "select count(*) as nr from rdb$relations where rdb$relation_name='VERSION'");
  ver.open();
  const qint64 nr = ver.field("NR").asInt();
  ver.close();
  if (nr == 0) return 1;
  Query num(conn, tra, "SELECT NUM FROM VERSION");
  num.open();
  const bool empty = num.eof();
  const int v = empty ? 0 : static_cast<int>(num.field("NUM").asInt());
  num.close();
  // The first script creates the table and fills it in separate commits: a
  // table without a row means that script broke off, and going on would run
  // on a half-built schema.
  if (empty)
    throw DbError(
        "Andmebaasi versioon on teadmata: tabel VERSION on tühi, sest andmebaasi uuendamine jäi "
        "pooleli. Programm ei saa selle andmebaasiga jätkata.");
  return v;
}

std::vector<int> UpgradeDatabase(Connection& conn, Transaction& tra, const std::map<int, UpgradeScript>& scripts,
                                 const std::function<void()>& afterVersionRead) {
  std::vector<int> ran;
  int last = -1;
  for (;;) {
    // The version is read again on every pass because each script writes the new number itself.
    const int version = ReadVersion(conn, tra);
    if (afterVersionRead) afterVersionRead();
    auto it = scripts.find(version);
    if (it == scripts.end()) break;
    // Reading the same version twice means the last script left the number unchanged; running it
    // again would loop forever.
    if (version == last)
      throw DbError(
          QString("Andmebaasi uuendamine ei õnnestunud: skript S%1 ei muutnud versiooni numbrit.").arg(version));
    last = version;
    {
      TransactionGuard guard(tra);
      ScriptRunner runner(conn, tra);
      runner.setSkipErrors(it->second.skipErrors);
      runner.run(it->second.text);
      // The commit is reached only when the whole script ran without throwing, and only then is
      // the script recorded as run.
      guard.commit();
    }
    ran.push_back(version);
    if (it->second.afterRun) {
      // The version has moved on already; a failing report must not stop the start.
      try {
        TransactionGuard guard(tra);
        it->second.afterRun(conn, tra);
        guard.commit();
      } catch (const DbError& e) {
        LogError(QString("report after script S%1").arg(version), e);
      }
    }
  }
  return ran;
}

int LogUnpairedTransfers(Connection& conn, Transaction& tra) {
  // Selects legs with a PAIR and no TTYPE (or TTYPE 0). A leg is chosen when its PAIR does not
  // have exactly two rows, or no other row in another account has the same date and the opposite
  // amount. Three rows under PAIR 7 are all logged.
  Query q(conn, tra,
          "select m.id, m.accid, m.mdate, m.income, m.pair from movements m "
          "where m.pair > 0 and coalesce(m.ttype, 0) = 0 and ("
          "(select count(*) from movements o where o.pair = m.pair) <> 2 or not exists ("
          "select 1 from movements p where p.pair = m.pair and p.id <> m.id and p.accid <> m.accid "
          "and p.mdate = m.mdate and p.income = -m.income)) "
          "order by m.pair, m.mdate, m.id");
  int n = 0;
  for (q.open(); !q.eof(); q.next()) {
    LogError(QStringLiteral("transfer leg without a partner of its own"),
             QString("ID %1, ACCID %2, MDATE %3, INCOME %4, PAIR %5")
                 .arg(q.field("ID").asInt())
                 .arg(q.field("ACCID").asInt())
                 .arg(q.field("MDATE").asDate().toString("dd.MM.yyyy"), q.field("INCOME").asMoney().toPlain())
                 .arg(q.field("PAIR").asInt()));
    ++n;
  }
  q.close();
  return n;
}

int MakePayeeKeys(Connection& conn, Transaction& tra) {
  Query rows(conn, tra, "select id,name from importcompanies where paykey is null");
  Query set(conn, tra, "update importcompanies set paykey=:PAYKEY where id=:ID and name=:NAME");
  int n = 0;
  // The update also matches the name, so a row whose name changed since it was read gets no key.
  for (const auto& row : rows.fetchAll()) {
    set.setParam("PAYKEY", PayeeKey(row[1].asString()));
    set.setParam("ID", row[0].asInt());
    set.setParam("NAME", row[1].asString());
    set.execute();
    // This counts the updates issued, not the rows they changed.
    ++n;
  }
  return n;
}

void CreateVersion1Database(Connection& conn, const ConnectParams& params, const QString& charset) {
  conn.create(params, charset);
  Transaction tra(conn);
  TransactionGuard guard(tra);
  ScriptRunner runner(conn, tra);
  // The whole version-1 schema is committed at once, so a failing statement leaves none of it
  // committed.
  runner.run(Version1Schema());
  guard.commit();
}

}  // namespace sentor::db
