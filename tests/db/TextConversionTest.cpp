// Books made in WIN1252 move to UTF8 in one schema step: every row and every
// text of a book of any older version comes through unchanged, a start killed
// in the middle of the step leaves the old book as it was, and afterwards the
// book stores every letter.
#include "TestDb.h"
#include "db/ScriptRunner.h"
#include "db/Upgrade.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using namespace sentor;
using namespace sentor::db;

namespace {

constexpr const char* kKillDbVar = "SENTOR_CONVERSION_KILL_DB";

// The step that turns a WIN1252 book into a UTF8 one, found by what it does
// so that its number may change.
int ConversionStep() {
  for (const auto& [n, s] : UpgradeScripts())
    if (s.text.contains("SET DEFAULT CHARACTER SET UTF8", Qt::CaseInsensitive)) return n;
  return -1;
}

std::map<int, UpgradeScript> ScriptsBelow(int version) {
  std::map<int, UpgradeScript> m;
  for (const auto& [n, s] : UpgradeScripts())
    if (n < version) m[n] = s;
  return m;
}

// Every character WIN1252 has, cut into pieces that fit the columns.
QString Win1252Letters() {
  QString all;
  for (char16_t c = 0x20; c < 0x7f; ++c) all += QChar(c);
  all += QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
  for (char16_t c = 0xa0; c <= 0xff; ++c) all += QChar(c);
  return all;
}

QString Piece(int n, int length) {
  const QString all = Win1252Letters();
  QString out;
  for (int i = 0; i < length; ++i) out += all[(n * 37 + i) % all.size()];
  return out;
}

void Put(test::TestDb& db, const QString& sql, const std::map<QString, SqlValue>& params = {}) {
  test::ExecCommitted(db.conn(), sql, params);
}

// What a book of the given version holds: accounts, owners, categories,
// entries with split lines and bank references, standing orders, budgets,
// remembered and learned payees, a password; names and explanations with
// every WIN1252 character, long ones to the columns' full length.
void FillOldBook(test::TestDb& db, int version) {
  Put(db, "insert into accounts (id, name, atype, number) values (1, :N, 1, :U)",
      {{"N", Piece(1, 60)}, {"U", Piece(2, 40)}});
  Put(db, "insert into accounts (id, name, atype, number) values (2, :N, 4, '')", {{"N", QString::fromUtf8("Šeif €")}});
  if (version >= 6) {
    Put(db, "insert into accgroups (id, name) values (3, :N)", {{"N", Piece(3, 50)}});
    Put(db, "update accounts set groupid=3 where id=2");
  }
  Put(db, "insert into expensetypes (id, master, name, inout) values (10, 10, :N, -1)", {{"N", Piece(4, 60)}});
  Put(db, "insert into expensetypes (id, master, name, inout) values (11, 10, :N, -1)",
      {{"N", QString::fromUtf8("Žurnaalid ja „ajalehed“")}});
  const QString bref = version >= 7 ? ", bref" : "";
  const QString brefValue = version >= 7 ? ", :R" : "";
  for (int i = 0; i < 4; ++i) {
    std::map<QString, SqlValue> p = {{"ID", 100 + 10 * i}, {"B", Piece(10 + i, i == 0 ? 100 : 20 + i)},
                                     {"D", Piece(20 + i, i == 0 ? 250 : 30 + i)}};
    if (version >= 7) p["R"] = Piece(30 + i, version >= 12 ? 64 : 20);
    Put(db,
        "insert into movements (id, accid, mdate, benname, details, income, ttype, pair" + bref +
            ") values (:ID, 1, '2009-03-05', :B, :D, -60.25, -1, 0" + brefValue + ")",
        p);
    Put(db, "insert into movement_details (expense, id, master_id, amount) values (11, :ID + 1, :ID, 40)", {{"ID", 100 + 10 * i}});
    Put(db, "insert into movement_details (expense, id, master_id, amount) values (10, :ID + 2, :ID, 20.25)",
        {{"ID", 100 + 10 * i}});
  }
  Put(db,
      "insert into repeat (id, accid, mdate, benname, details, income, ttype, pair, period) "
      "values (200, 1, '2009-04-01', :B, :D, -15, -1, 0, 100)",
      {{"B", Piece(40, 100)}, {"D", Piece(41, 250)}});
  Put(db, "insert into repeat_details (id, master_id, amount, expense) values (201, 200, 15, 11)");
  Put(db, version >= 8   ? "insert into budget (byear, expense, mon, amount) values (2009, 11, 3, 45.5)"
          : version >= 3 ? "insert into budget (expense, mon, amount) values (11, 3, 45.5)"
                         : "insert into budget (expense, amount) values (11, 45.5)");
  Put(db, "EXECUTE PROCEDURE ADD_CORRESP :N, :D, 11, 12.5", {{"N", Piece(50, 100)}, {"D", Piece(51, 250)}});
  Put(db, "EXECUTE PROCEDURE ADD_CORRESP :N, :D, 10, 1", {{"N", QString::fromUtf8("Œuvre Ÿ")}, {"D", ""}});
  if (version >= 9) {
    Put(db, "EXECUTE PROCEDURE ADD_IMPCORRESP :N, 11", {{"N", Piece(60, 100)}});
    Put(db, "EXECUTE PROCEDURE ADD_IMPCORRESP :N, 11", {{"N", Piece(60, 100)}});
    Put(db, "EXECUTE PROCEDURE ADD_IMPCORRESP :N, 10", {{"N", QString::fromUtf8("Ärimees ß")}});
  }
  if (version >= 4) Put(db, "update version set passw=:P", {{"P", Piece(70, version >= 11 ? 255 : 10)}});
}

// The columns of every table of the book, in their order.
using Columns = std::map<QString, QStringList>;
Columns EveryColumn(test::TestDb& db) {
  Columns out;
  Query q(db.conn(), db.tra(),
          "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name) from rdb$relation_fields rf "
          "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
          "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null "
          "order by rf.rdb$relation_name, rf.rdb$field_position");
  for (const auto& r : q.fetchAll()) out[r[0].asString()] << r[1].asString();
  return out;
}

// Every row of the given tables and columns (of the whole book when none are
// given), each as the text of its values, in a fixed order.
std::map<QString, QStringList> EveryRow(test::TestDb& db, Columns columns = {}) {
  if (columns.empty()) columns = EveryColumn(db);
  // The version number is the one thing that is to change.
  if (columns.count("VERSION")) columns["VERSION"] = QStringList{"PASSW"};
  std::map<QString, QStringList> out;
  for (const auto& [table, names] : columns) {
    Query rows(db.conn(), db.tra(), "select " + names.join(", ") + " from " + table);
    QStringList lines;
    for (const auto& r : rows.fetchAll()) {
      QStringList values;
      for (const SqlValue& v : r) values << (v.isNull() ? QStringLiteral("<null>") : v.asString());
      lines << values.join(QChar(0x1f));
    }
    lines.sort();
    out[table] = lines;
  }
  db.tra().commit();
  return out;
}

// Character set names of the book and of its tables' text columns, each once.
QStringList CharacterSets(Connection& conn, Transaction& tra) {
  QStringList sets;
  sets << QueryValue(conn, tra, "select rdb$character_set_name from rdb$database").asString().trimmed();
  Query q(conn, tra,
          "select distinct trim(cs.rdb$character_set_name) from rdb$relation_fields rf "
          "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
          "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
          "join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
          "where coalesce(r.rdb$system_flag, 0) = 0 and f.rdb$field_type in (14, 37)");
  for (const auto& r : q.fetchAll()) sets << r[0].asString();
  tra.commit();
  sets.removeDuplicates();
  sets.sort();
  return sets;
}

QStringList CharacterSets(test::TestDb& db) { return CharacterSets(db.conn(), db.tra()); }

}  // namespace

// A new book is UTF8 throughout from the start.
TEST(TextConversion, NewBooksAreUtf8) {
  if (test::OnServer()) GTEST_SKIP() << "makes an embedded book of its own";
  QTemporaryDir dir;
  ConnectParams p;
  p.path = dir.path() + "/new.fdb";
  Connection conn;
  CreateVersion1Database(conn, p);
  Transaction tra(conn);
  EXPECT_EQ(CharacterSets(conn, tra).join(','), "UTF8");
  UpgradeDatabase(conn, tra);
  EXPECT_EQ(CharacterSets(conn, tra).join(','), "UTF8");
}

class BooksOfEveryVersion : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(TextConversion, BooksOfEveryVersion, ::testing::Range(1, ConversionStep() + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "From" + std::to_string(info.param); });

// The same old book brought once to the version before the conversion and once
// all the way: every row of every table reads the same.
TEST_P(BooksOfEveryVersion, KeepEveryRowAndText) {
  const int from = GetParam();
  test::TestDb before(test::AtVersion{from});
  test::TestDb after(test::AtVersion{from});
  ASSERT_EQ(CharacterSets(before).join(','), "WIN1252");
  FillOldBook(before, from);
  FillOldBook(after, from);
  UpgradeDatabase(before.conn(), before.tra(), ScriptsBelow(ConversionStep()));
  UpgradeDatabase(after.conn(), after.tra());
  ASSERT_EQ(ReadVersion(after.conn(), after.tra()), CurrentVersion());

  // What later steps add (tables, columns) is theirs to fill, not the
  // conversion's: the rows are compared in the columns the old book has.
  const Columns columns = EveryColumn(before);
  const auto old = EveryRow(before, columns);
  const auto now = EveryRow(after, columns);
  EXPECT_EQ(now, old);
  EXPECT_EQ(now.at("MOVEMENTS").size(), 4);
  EXPECT_EQ(now.at("MOVEMENT_DETAILS").size(), 8);
  EXPECT_EQ(now.at("REPEAT").size(), 1);
  EXPECT_EQ(now.at("COMPANIES").size(), 2);
  EXPECT_EQ(now.at("IMPORTCOMPANIES").size(), from >= 9 ? 2 : 0);
  EXPECT_EQ(after.count("v_movements"), 8);
  EXPECT_EQ(CharacterSets(after).join(','), "UTF8");
}

// After the conversion every letter is stored, the columns still count
// characters, and the keys and procedures on names work as before.
TEST(TextConversion, ConvertedBookStoresEveryLetter) {
  test::TestDb db(test::AtVersion{ConversionStep()});
  FillOldBook(db, ConversionStep());
  UpgradeDatabase(db.conn(), db.tra());

  const QString payee = QString::fromUtf8("ООО Ромашка ") + QString(88, QChar(0x0416));  // 100 letters, 2 bytes each
  ASSERT_EQ(payee.size(), 100);
  const struct {
    const char* sql;
    QString text;
    const char* check;
  } cases[] = {
      {"update accounts set name=:T where id=2", QString::fromUtf8("SIA Rīgas ūdens"), "select name from accounts where id=2"},
      {"update movements set benname=:T, details='подарок' where id=100", payee,
       "select benname from movements where id=100"},
      {"update repeat set benname=:T where id=200", QString::fromUtf8("Żabka Polska, Łódź"),
       "select benname from repeat where id=200"},
      {"update expensetypes set name=:T where id=11", QString::fromUtf8("Šiaulių turgus"),
       "select name from expensetypes where id=11"},
      {"EXECUTE PROCEDURE ADD_CORRESP :T, 'подарок', 11, 1", payee,
       "select name from companies where details='подарок'"},
      {"EXECUTE PROCEDURE ADD_IMPCORRESP :T, 11", QString::fromUtf8("Żabka Polska"),
       "select name from importcompanies where name starting with 'Ż'"},
      {"update version set passw=:T", QString::fromUtf8("ąčęėįšųūž"), "select first 1 passw from version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    Put(db, c.sql, {{"T", c.text}});
    EXPECT_EQ(db.value(c.check).asString(), c.text);
  }
  EXPECT_EQ(db.value("select details from movements where id=100").asString(), QString::fromUtf8("подарок"));
  // One character more than the column holds is still refused.
  EXPECT_THROW(Put(db, "update movements set benname=:T where id=110", {{"T", payee + "x"}}), DbError);
  // The keys on names are back.
  EXPECT_THROW(Put(db, "insert into companies (name) values (:T)", {{"T", payee}}), DbError);
  EXPECT_THROW(Put(db, "insert into importcompanies (id, name, expense, used) select id, name, 0, 1 from importcompanies"),
               DbError);
  EXPECT_EQ(db.count("rdb$relation_constraints",
                     "rdb$constraint_name in ('COMPANIES_PK', 'IMPORTCOMPANIES_PK') and rdb$constraint_type='PRIMARY KEY'"),
            2);
  EXPECT_EQ(db.count("rdb$relation_fields", "rdb$relation_name='IMPORTCOMPANIES' and rdb$field_name='NAME' and rdb$null_flag=1"),
            1);
  // Learning the same name again counts it.
  Put(db, "EXECUTE PROCEDURE ADD_IMPCORRESP :T, 11", {{"T", QString::fromUtf8("Żabka Polska")}});
  EXPECT_EQ(db.value("select used from importcompanies where name starting with 'Ż'").asInt(), 2);
}

// A start killed in the middle of the conversion, all of it done but not
// committed, leaves the old book: its version, its character set and every
// row. The next start converts it.
TEST(TextConversion, AKilledConversionLeavesTheOldBookWhole) {
  if (test::OnServer()) GTEST_SKIP() << "kills an embedded engine";
  const int step = ConversionStep();
  test::TestDb db(test::AtVersion{step});
  FillOldBook(db, step);
  const auto rows = EveryRow(db);
  db.disconnect();

  QProcess child;
  const QTemporaryDir engineFolder;
  QProcessEnvironment env = test::KilledChildEnvironment(engineFolder);
  env.insert(kKillDbVar, db.path());
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TextConversionChild.*"});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << out.toStdString();
  ASSERT_TRUE(out.contains("converted, dying")) << out.toStdString();

  db.reconnect();
  EXPECT_EQ(ReadVersion(db.conn(), db.tra()), step);
  EXPECT_EQ(CharacterSets(db).join(','), "WIN1252");
  EXPECT_EQ(EveryRow(db), rows);
  // The conversion alone: later steps add tables and columns of their own.
  EXPECT_EQ(UpgradeDatabase(db.conn(), db.tra(), {{step, UpgradeScripts().at(step)}}), std::vector<int>{step});
  EXPECT_EQ(CharacterSets(db).join(','), "UTF8");
  EXPECT_EQ(EveryRow(db), rows);
}

TEST(TextConversionChild, ConvertsAndDies) {
  const QString path = qEnvironmentVariable(kKillDbVar);
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of the conversion kill test";
  ConnectParams params;
  params.path = path;
  auto* conn = new Connection;  // never closed: the process dies holding it
  conn->open(params);
  auto* tra = new Transaction(*conn);
  const int step = ConversionStep();
  QString script = UpgradeScripts().at(step).text;
  script.truncate(script.lastIndexOf("commit;", -1, Qt::CaseInsensitive));
  tra->start();
  ScriptRunner(*conn, *tra).run(script);
  ASSERT_EQ(QueryValue(*conn, *tra, "select first 1 num from version").asInt(), step + 1);
  std::fputs("converted, dying\n", stdout);
  std::fflush(stdout);
  std::raise(SIGKILL);
}
