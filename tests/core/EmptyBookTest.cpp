// A first start copies the empty book the build made: the copy must be the
// very book the engine would have made, and an empty book that cannot serve
// must never cost the family its first start.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "db/EmptyBook.h"
#include "db/Upgrade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ibase.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace sentor;

namespace {

// Path of the empty book the build made, taken from the SENTOR_EMPTY_BOOK macro given at compile
// time; the first test asserts that the file exists before anything uses it.
const QString kBuiltEmptyBook = QStringLiteral(SENTOR_EMPTY_BOOK);

// Attaching with a parameter block that sets forced writes changes the setting stored in the book,
// and the handle is detached at once. The block holds the version byte, the force-write tag, a
// length of 1 and the value, then the user-name tag with length 6 and SYSDBA. An ASSERT failure
// returns only from this helper.
void SetForcedWrites(const QString& file, bool on) {
  const QByteArray name = QFile::encodeName(file);
  QByteArray dpb;
  dpb.append(char(isc_dpb_version1)).append(char(isc_dpb_force_write)).append(char(1)).append(char(on ? 1 : 0));
  dpb.append(char(isc_dpb_user_name)).append(char(6)).append("SYSDBA");
  ISC_STATUS_ARRAY status;
  isc_db_handle handle = 0;
  ASSERT_EQ(isc_attach_database(status, 0, name.constData(), &handle, static_cast<short>(dpb.size()), dpb.constData()),
            0);
  ASSERT_EQ(isc_detach_database(status, &handle), 0);
}

// An empty book as an earlier build made it, one schema step behind.
void MakeOlderEmptyBook(const QString& path) {
  db::ConnectParams p;
  p.path = path;
  {
    db::Connection conn;
    // Created in its own scope, so that connection is closed before SetForcedWrites attaches on
    // its own.
    db::CreateVersion1Database(conn, p);
  }
  SetForcedWrites(path, false);  // only to spare the test the disk's waits
  {
    // The script map is ordered, so erasing its last entry stops the upgrade one step short. The
    // first test then expects exactly that one step, numbered CurrentVersion() - 1, to run after
    // the copy.
    std::map<int, db::UpgradeScript> older = db::UpgradeScripts();
    older.erase(std::prev(older.end()));
    db::Connection conn;
    conn.open(p);
    db::Transaction tra(conn);
    db::UpgradeDatabase(conn, tra, older);
  }
  // Turned back on, because copies are expected to report forced writes 1, as a book the engine
  // makes does.
  SetForcedWrites(path, true);
}

// A first start in a new program folder, with the given empty book.
class FirstStart {
 public:
  // Saves the global settings so the destructor restores them. Each FirstStart has its own
  // temporary program folder, with the book at DATA/sentor.fdb inside it. An empty emptyBook, as
  // the first test passes, leads the start to run every upgrade step.
  explicit FirstStart(const QString& emptyBook) : previous_(Settings()) {
    params.path = dir.filePath("DATA/sentor.fdb");
    dm.emptyBook = emptyBook;
  }
  ~FirstStart() { SetSettings(previous_); }
  bool run() {
    // Settings are loaded from the temporary folder before each start. This lets run() be called
    // again on the same folder to reopen the book it left, as the first test does after writing a
    // row.
    SetSettings(AppSettings::load(dir.path(), dir.filePath("sentor.ini")));
    return dm.start(params);
  }
  db::SqlValue value(const QString& sql) {
    db::Transaction tra(dm.connection);
    // Each query runs in a transaction of its own on the module's connection.
    return db::QueryValue(dm.connection, tra, sql);
  }
  QStringList dataFolder() const {
    // Hidden entries are listed too, so any leftover temporary or lock file would break the
    // expected single entry sentor.fdb.
    return QDir(dir.filePath("DATA")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  QTemporaryDir dir;
  db::ConnectParams params;
  TDModule dm;

 private:
  AppSettings previous_;
};

// The book's make-up and rows as text: its storage, every object of its own
// with its definition, the generators' values and every row.
QStringList Contents(db::Connection& conn) {
  // All parts are read in one transaction, committed at the end. Comparing the sorted lines makes
  // two books equal when they hold the same objects and rows, whatever order the system tables
  // return them in.
  db::Transaction tra(conn);
  QStringList out;
  // User objects are chosen by a zero or null system flag. Privileges are filtered by name prefix
  // instead, which leaves out grants on RDB$, MON$ and SEC$ objects.
  const char* const parts[] = {
      "select 'book', mon$sql_dialect, mon$page_size, mon$forced_writes, mon$ods_major, mon$ods_minor, "
      "(select rdb$character_set_name from rdb$database) from mon$database",
      "select 'relation', rdb$relation_name, rdb$view_source, rdb$owner_name from rdb$relations "
      "where coalesce(rdb$system_flag, 0) = 0",
      "select 'field', rf.rdb$relation_name, rf.rdb$field_name, rf.rdb$field_position, f.rdb$field_type, "
      "f.rdb$field_length, f.rdb$field_scale, f.rdb$field_sub_type, f.rdb$character_set_id, "
      "f.rdb$collation_id, rf.rdb$null_flag, f.rdb$null_flag, rf.rdb$default_source, f.rdb$default_source, "
      "f.rdb$computed_source, f.rdb$validation_source from rdb$relation_fields rf "
      "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
      "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name where coalesce(r.rdb$system_flag, 0) = 0",
      "select 'index', i.rdb$index_name, i.rdb$relation_name, i.rdb$unique_flag, i.rdb$index_type, "
      "i.rdb$index_inactive, i.rdb$foreign_key, i.rdb$expression_source, s.rdb$field_position, s.rdb$field_name "
      "from rdb$indices i left join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
      "where coalesce(i.rdb$system_flag, 0) = 0",
      "select 'constraint', c.rdb$constraint_name, c.rdb$constraint_type, c.rdb$relation_name, c.rdb$index_name "
      "from rdb$relation_constraints c join rdb$relations r on r.rdb$relation_name = c.rdb$relation_name "
      "where coalesce(r.rdb$system_flag, 0) = 0",
      "select 'trigger', rdb$trigger_name, rdb$relation_name, rdb$trigger_type, rdb$trigger_sequence, "
      "rdb$trigger_inactive, rdb$trigger_source from rdb$triggers where coalesce(rdb$system_flag, 0) = 0",
      "select 'procedure', rdb$procedure_name, rdb$procedure_source from rdb$procedures "
      "where coalesce(rdb$system_flag, 0) = 0",
      "select 'parameter', rdb$procedure_name, rdb$parameter_name, rdb$parameter_type, rdb$parameter_number, "
      "rdb$field_source from rdb$procedure_parameters where coalesce(rdb$system_flag, 0) = 0",
      "select 'privilege', rdb$user, rdb$relation_name, rdb$privilege, rdb$grant_option from rdb$user_privileges "
      "where rdb$relation_name not starting with 'RDB$' and rdb$relation_name not starting with 'MON$' "
      "and rdb$relation_name not starting with 'SEC$'",
  };
  auto add = [&](const std::vector<std::vector<db::SqlValue>>& rows) {
    for (const auto& row : rows) {
      QStringList values;
      // Values are trimmed to drop CHAR padding and nulls are written as <null>. The fields are
      // joined with the 0x1f separator, so a comma inside a value cannot blur field borders.
      for (const db::SqlValue& v : row) values << (v.isNull() ? QStringLiteral("<null>") : v.asString().trimmed());
      out << values.join(QChar(0x1f));
    }
  };
  // Each query's first column is a literal tag, so lines of different kinds never match one
  // another.
  for (const char* sql : parts) add(db::Query(conn, tra, sql).fetchAll());
  db::Query generators(conn, tra,
                       "select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0");
  for (const auto& g : generators.fetchAll())
    add(db::Query(conn, tra, QString("select 'generator', '%1', gen_id(%1, 0) from rdb$database").arg(g[0].asString()))
            .fetchAll());
  // Views, which have a view source but no stored BLR of a table, are left out so only stored rows
  // are dumped. Each row line starts with its table's name.
  db::Query tables(conn, tra,
                   "select trim(rdb$relation_name) from rdb$relations "
                   "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null");
  for (const auto& t : tables.fetchAll())
    add(db::Query(conn, tra, QString("select '%1', t.* from %1 t").arg(t[0].asString())).fetchAll());
  tra.commit();
  out.sort();
  return out;
}

struct FileOwner {
  unsigned mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  // Compares the permission bits and the owner and group ids.
  bool operator==(const FileOwner& o) const { return mode == o.mode && uid == o.uid && gid == o.gid; }
};

FileOwner OwnerOf(const QString& file) {
  struct stat st {};
  // A failed stat gives all zeros, which compares equal to another failed stat.
  if (::stat(QFile::encodeName(file).constData(), &st) != 0) return {};
  // Masking with 07777 keeps the rwx bits plus setuid, setgid and sticky, and drops the file-type
  // bits.
  return {static_cast<unsigned>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

// Keys of the script map in ascending order. A start that makes the book from nothing is expected
// to report exactly this list from scriptsRun().
std::vector<int> EveryStep() {
  std::vector<int> every;
  for (const auto& [n, script] : db::UpgradeScripts()) every.push_back(n);
  return every;
}

}  // namespace

// The built empty book, and one of an earlier build brought up to date,
// give the book the engine makes: same make-up and rows, synchronous
// writes on, the user's own file with the same rights, nothing else left in
// DATA.
TEST(EmptyBook, CopiedBooksAreTheBookTheEngineMakes) {
  ASSERT_TRUE(QFile::exists(kBuiltEmptyBook)) << "the build makes " << kBuiltEmptyBook.toStdString();
  QTemporaryDir templates;
  const QString older = templates.filePath("older.fdb");
  MakeOlderEmptyBook(older);
  ScopedScriptedUi ui;

  FirstStart created{QString()};
  ASSERT_TRUE(created.run());
  // The engine-made book is the reference, and every copy below must equal it line for line.
  EXPECT_EQ(created.dm.scriptsRun(), EveryStep());
  const QStringList made = Contents(created.dm.connection);
  // Dialect 1, pages of 8 KiB, synchronous writes.
  const QString storage = QStringList{"book", "1", "8192", "1", ""}.join(QChar(0x1f));
  // The joined prefix ends in a separator, for example book, 1, 8192, 1 and then an empty field.
  // This pins dialect, page size and forced writes while the ODS columns and character set that
  // follow may vary. Exactly one line must match.
  ASSERT_EQ(std::count_if(made.begin(), made.end(), [&](const QString& line) { return line.startsWith(storage); }), 1)
      << made.join('\n').toStdString();

  struct Case {
    const char* what;
    QString emptyBook;
    std::vector<int> steps;  // the upgrade's steps after the copy
  };
  const Case cases[] = {
      {"built", kBuiltEmptyBook, {}},
      {"an earlier build's", older, {db::CurrentVersion() - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source's checksum is taken before the start so the check at the end can prove that the
    // copy never wrote to it.
    const QByteArray before = test::FileChecksum(c.emptyBook);
    FirstStart copied(c.emptyBook);
    ASSERT_TRUE(copied.run());
    EXPECT_EQ(copied.dm.scriptsRun(), c.steps);
    EXPECT_EQ(copied.value("select num from version").asInt(), db::CurrentVersion());
    EXPECT_EQ(copied.value("select mon$forced_writes from mon$database").asInt(), 1);
    EXPECT_EQ(Contents(copied.dm.connection), made);
    // The copy's file mode and ids must equal those of the engine-made book, and further checks
    // pin them to the current user and 0600.
    EXPECT_TRUE(OwnerOf(copied.params.path) == OwnerOf(created.params.path));
    EXPECT_EQ(OwnerOf(copied.params.path).uid, ::getuid());
    EXPECT_EQ(OwnerOf(copied.params.path).mode, 0600u);
    EXPECT_EQ(copied.dataFolder(), QStringList{"sentor.fdb"});
    EXPECT_EQ(test::FileChecksum(c.emptyBook), before);  // only ever read
    // The copy is a book like any other: written, and opened again as it is.
    db::ExecCommitted(copied.dm.connection,
                      "insert into expensetypes (id, master, name, inout) values (901, 901, 'Kodu', -1)");
    // A second run on the same folder finds the existing book: no steps run, and the written row
    // is still there.
    ASSERT_TRUE(copied.run());
    EXPECT_TRUE(copied.dm.scriptsRun().empty());
    EXPECT_EQ(copied.value("select name from expensetypes where id=901").asString(), "Kodu");
  }
  // The scripted UI recorded nothing across all the starts.
  EXPECT_EQ(ui->count(), 0);
}

// An empty book that cannot serve is left alone and the engine makes the
// book as it did before the copies.
TEST(EmptyBook, OneThatCannotServeLeavesTheBookToTheEngine) {
  QTemporaryDir templates;
  const QString notABook = templates.filePath("not-a-book.fdb");
  {
    QFile f(notABook);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 64 KiB of 'x' gives a file of a plausible size that the engine cannot open as a database.
    f.write(QByteArray(65536, 'x'));
  }
  const QString newer = templates.filePath("newer.fdb");
  const QString unsynced = templates.filePath("unsynced.fdb");
  ASSERT_TRUE(QFile::copy(kBuiltEmptyBook, newer));
  ASSERT_TRUE(QFile::copy(kBuiltEmptyBook, unsynced));
  {
    db::ConnectParams p;
    p.path = newer;
    db::Connection conn;
    conn.open(p);
    // Raising the version row one past the current value makes the copy look like a book of a
    // newer program.
    db::ExecCommitted(conn, QString("update version set num=%1").arg(db::CurrentVersion() + 1));
  }
  SetForcedWrites(unsynced, false);

  const struct {
    const char* what;
    QString emptyBook;
  } cases[] = {
      {"missing", templates.filePath("none.fdb")},
      {"not a book", notABook},
      {"of a newer program", newer},
      {"without synchronous writes", unsynced},
  };
  ScopedScriptedUi ui;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FirstStart start(c.emptyBook);
    ASSERT_TRUE(start.run());
    // Every step ran in each case, so the engine made the book itself. The folder check shows that
    // a rejected copy left no file behind.
    EXPECT_EQ(start.dm.scriptsRun(), EveryStep());
    EXPECT_EQ(start.value("select num from version").asInt(), db::CurrentVersion());
    EXPECT_EQ(start.value("select mon$forced_writes from mon$database").asInt(), 1);
    EXPECT_EQ(start.dataFolder(), QStringList{"sentor.fdb"});
  }
  EXPECT_EQ(ui->count(), 0);
}

// Finds sentor-empty.fdb beside the program, or else under share/sentor next to the program's bin
// folder. It returns an empty string when neither exists or when no folder is given.
TEST(EmptyBook, FoundBesideTheProgramOrWhereInstalled) {
  QTemporaryDir root;
  const QString bin = root.filePath("usr/bin");
  QDir().mkpath(bin);
  EXPECT_EQ(db::FindEmptyBook(bin), QString());
  EXPECT_EQ(db::FindEmptyBook(QString()), QString());
  QDir().mkpath(root.filePath("usr/share/sentor"));
  const QString installed = root.filePath("usr/share/sentor/sentor-empty.fdb");
  ASSERT_TRUE(QFile(installed).open(QIODevice::WriteOnly));
  EXPECT_EQ(db::FindEmptyBook(bin), installed);
  const QString beside = root.filePath("usr/bin/sentor-empty.fdb");
  ASSERT_TRUE(QFile(beside).open(QIODevice::WriteOnly));
  EXPECT_EQ(db::FindEmptyBook(bin), beside);  // the build folder's own first
}
