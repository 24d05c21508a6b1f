/*
 * Tests of the data module's start-up on a real database file, and of the category views built
 * from its expensetypes table. The tests cover creating and upgrading a database, questions asked
 * on a missing database or budget rows without a year, the stored-password check, and which
 * transactions stay open after start. ScopedScriptedUi takes queued answers and records each
 * message shown, so tests check both the count and the text of questions. ProgramFolder and
 * AppSettings::load supply the settings a start reads, and the last tests check how a settings
 * file and the command line are read.
 */
#include "ModelTester.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TreeText.h"
#include "core/AppSettings.h"
#include "core/CategoryModel.h"
#include "core/DModule.h"
#include "widgets/ExpenseTree.h"
#include "widgets/ReportGrid.h"
#include "main/Startup.h"
#include "db/Upgrade.h"

#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace sentor;

namespace {

// Shows which buttons a message offered: Yes and No give "YN".
QString letters(const MsgButtons& b) {
  return QString(b.yes ? "Y" : "") + (b.no ? "N" : "") + (b.ok ? "O" : "") + (b.cancel ? "C" : "");
}

// Rows whose id equals their master are groups: one income group Palk with two categories, and one
// expense group Kodu with one category.
void addCategories(test::TestDb& db) {
  db.exec("insert into expensetypes (id, master, name, inout) values (1, 1, 'Palk', 1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (2, 1, 'Põhipalk', 1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (3, 1, 'Preemia', 1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (4, 4, 'Kodu', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (5, 4, 'Elekter', -1)");
}

}  // namespace

class DataModule : public ::testing::Test {
 protected:
  // Starts a data module on the test database, as the program does.
  bool start() {
    // Rows the fixture inserted through db are in place before dm opens the same file.
    db.disconnect();
    return dm.start(db.params());
  }
  test::TestDb db;
  ScopedScriptedUi ui;
  TDModule dm;
};

// Settings of a run in the given program folder, for the length of a scope.
class ProgramFolder {
 public:
  // The global settings are saved and replaced by those loaded from dir and its sentor.ini. The
  // destructor puts them back, so a case's folder does not carry over into later tests.
  explicit ProgramFolder(const QString& dir) : previous_(Settings()) {
    SetSettings(AppSettings::load(dir, dir + "/sentor.ini"));
  }
  ~ProgramFolder() { SetSettings(previous_); }

 private:
  AppSettings previous_;
};

// The program folder has no DATA folder, so this counts as a first start. The file is created and
// every upgrade script from 1 to 13 runs without a question.
TEST_F(DataModule, FirstStartCreatesAndUpgradesTheDatabase) {
  QTemporaryDir dir;
  ProgramFolder folder(dir.path());
  db::ConnectParams p;
  p.path = dir.path() + "/DATA/sentor.fdb";
  ASSERT_TRUE(dm.start(p));
  EXPECT_TRUE(QFile::exists(p.path));
  EXPECT_EQ(dm.scriptsRun(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(db::ReadVersion(dm.connection, dm.reader), db::CurrentVersion());
  EXPECT_EQ(ui->count(), 0);  // nothing asked on a fresh database
  // A second start of an up-to-date database runs nothing.
  ASSERT_TRUE(dm.start(p));
  EXPECT_TRUE(dm.scriptsRun().empty());
}

// Only a program folder without a DATA folder is a first start (above); any
// other missing database (a mistyped folder, a drive not mounted) is asked about.
TEST_F(DataModule, MissingDatabaseOutsideAFirstStartIsAskedAbout) {
  struct Case {
    const char* what;
    const char* programDir;  // inside the temporary folder
    bool dataFolder;         // the program folder has DATA already
    const char* dbPath;      // inside the temporary folder
    Answer answer;
    bool started;
  };
  // Only the case whose answer is Yes creates the file. In the "mistyped folder" case the program
  // folder pree was never made, since only pere is created below.
  const Case cases[] = {
      {"DATA there, file gone, Yes", "pere", true, "pere/DATA/sentor.fdb", Answer::Yes, true},
      {"DATA there, file gone, No", "pere", true, "pere/DATA/sentor.fdb", Answer::No, false},
      {"mistyped folder", "pree", false, "pree/DATA/sentor.fdb", Answer::No, false},
      {"configured elsewhere", "pere", false, "ketas/sentor.fdb", Answer::No, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own temporary folder, so a file created by one case does not make the
    // next case's database present.
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath("pere");
    if (c.dataFolder) QDir(tmp.path()).mkpath("pere/DATA");
    ProgramFolder folder(tmp.filePath(c.programDir));
    db::ConnectParams p;
    p.path = tmp.filePath(c.dbPath);
    ScopedScriptedUi answers;
    answers->answers.push_back(c.answer);
    TDModule m;
    EXPECT_EQ(m.start(p), c.started);
    EXPECT_EQ(QFile::exists(p.path), c.started);
    // Exactly one question, with Yes and No only, whatever the answer was.
    ASSERT_EQ(answers->count(), 1);
    EXPECT_EQ(answers->lastText(), QString("Andmebaasi %1 ei leitud. Kas luua uus?").arg(p.path));
    EXPECT_EQ(letters(answers->lastMessage()->buttons), "YN");
  }
}

// An emptied version table makes StartDatabase fail, showing a single error whose text starts with
// the given message.
TEST(Startup, EmptyVersionTableStopsWithAMessage) {
  ScopedScriptedUi ui;
  test::TestDb db;
  db.exec("delete from version");
  db.disconnect();
  AppSettings s = AppSettings::load(db.dir(), db.dir() + "/none.ini");
  TDModule dm;
  EXPECT_EQ(StartDatabase(dm, s), StartResult::Failed);
  ASSERT_EQ(ui->count(), 1);
  EXPECT_EQ(ui->lastMessage()->msgKind, MsgKind::Error);
  EXPECT_TRUE(ui->lastText().startsWith("Andmebaasi versioon on teadmata: tabel VERSION on tühi"))
      << ui->lastText().toStdString();
}

TEST_F(DataModule, YearQuestionAfterBudgetYearsArrive) {
  struct Case {
    Answer answer;
    int year;
  };
  // Yes dates the old budget to 2006. No and Cancel both give 2007, though only Yes and No buttons
  // are offered.
  for (const Case c : {Case{Answer::Yes, 2006}, Case{Answer::No, 2007}, Case{Answer::Cancel, 2007}}) {
    // A fresh version-7 database in each round, so each answer meets budget rows that have no year
    // yet.
    test::TestDb old(test::AtVersion{7});
    old.exec("insert into budget (expense, amount, mon) values (5, 100, 1)");
    old.exec("insert into budget (expense, amount, mon) values (6, 50, 1)");
    old.disconnect();

    ScopedScriptedUi answers;
    answers->answers.push_back(c.answer);
    TDModule m;
    ASSERT_TRUE(m.start(old.params()));
    EXPECT_EQ(answers->count(), 0);  // the start-up code asks, not the data module
    EXPECT_EQ(BudgetYearQuestion(m), c.year);
    ASSERT_EQ(answers->count(), 1);
    EXPECT_EQ(answers->lastText(),
              "Uues versioonis saab määrata eelarvet aastate kaupa. Kas teie praeguse eelarve numbrid on 2006 omad "
              "(Jah) või 2007 aasta omad (Ei)");
    EXPECT_EQ(answers->lastMessage()->msgKind, MsgKind::Confirmation);
    EXPECT_EQ(letters(answers->lastMessage()->buttons), "YN");
    // The answer is kept at once, not only when the program ends.
    old.reconnect();
    // Both rows carry the chosen year when read through a new connection, so the answer was
    // committed during BudgetYearQuestion.
    EXPECT_EQ(old.count("budget", QString("byear=%1").arg(c.year)), 2) << static_cast<int>(c.answer);
  }
}

// After start-up (an upgrade and the index statistics among it) only the
// shared reader is open, and it refuses to write: a write through it would
// wait uncommitted until the program ends.
TEST_F(DataModule, StartLeavesOnlyTheReadOnlySharedTransaction) {
  // A version-1 database, so start runs upgrade scripts before the check below.
  test::TestDb old(false);  // version 1: start-up upgrades it
  old.disconnect();
  ASSERT_TRUE(dm.start(old.params()));
  EXPECT_FALSE(dm.scriptsRun().empty());
  // The monitoring table mon$transactions lists open transactions, and none of them may be
  // writable.
  EXPECT_EQ(
      db::QueryValue(dm.connection, dm.reader, "select count(*) from mon$transactions where mon$read_only=0").asInt(),
      0);
  EXPECT_THROW(db::ExecSql(dm.connection, dm.reader, "update version set passw='x'"), db::DbError);
}

TEST_F(DataModule, NoQuestionWhenEveryBudgetRowHasAYear) {
  db.exec("insert into budget (byear, expense, amount, mon) values (2008, 5, 100, 1)");
  ASSERT_TRUE(start());
  // With every budget row dated, no question is asked and the result is 0.
  EXPECT_EQ(BudgetYearQuestion(dm), 0);
  EXPECT_EQ(ui->count(), 0);
}

TEST_F(DataModule, StoredPasswordGoesThroughTheLoginCheck) {
  db.exec("update version set passw='Salasõna'");
  QString seen;
  // The check receives the module and the stored password, and its false answer makes start fail.
  dm.loginCheck = [&](TDModule& m, const QString& stored) {
    EXPECT_EQ(&m, &dm);
    seen = stored;
    return false;
  };
  EXPECT_FALSE(start());
  EXPECT_EQ(seen, "Salasõna");
  dm.loginCheck = nullptr;  // without a check a stored password never lets the program in
  EXPECT_FALSE(dm.start(db.params()));
}

TEST_F(DataModule, ExpenseTreeFilters) {
  addCategories(db);
  ASSERT_TRUE(start());
  QTreeWidget tree;
  // A filter of 0 fills both roots. A filter of 1 or -1 fills only that side, with its groups at
  // the top level.
  FillExpenseTree(dm.categories(), &tree, 0);
  // The reserved row 0 stays in the table but is no node.
  ASSERT_EQ(db::QueryValue(dm.connection, dm.reader, "select count(*) from expensetypes where id=0").asInt(), 1);
  EXPECT_EQ(test::DescribeTree(&tree),
            (QStringList{"Sissetulekud 1 0", "  Palk 1 2", "    Põhipalk 2 4", "    Preemia 3 4", "Väljaminekud -1 1",
                         "  Kodu 4 3", "    Elekter 5 5"}));

  FillExpenseTree(dm.categories(), &tree, 1);
  EXPECT_EQ(test::DescribeTree(&tree), (QStringList{"Palk 1 2", "  Põhipalk 2 4", "  Preemia 3 4"}));
  FillExpenseTree(dm.categories(), &tree, -1);
  EXPECT_EQ(test::DescribeTree(&tree), (QStringList{"Kodu 4 3", "  Elekter 5 5"}));

  EXPECT_EQ(FindNodeById(&tree, 5)->text(0), "Elekter");
  // An id with no node gives nullptr.
  EXPECT_EQ(FindNodeById(&tree, 99), nullptr);
}

TEST_F(DataModule, ExpenseTreeShowsEveryRowWhateverItsName) {
  db.exec("insert into expensetypes (id, master, name, inout) values (4, 4, 'Kodu', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (5, 4, 'Kodu', -1)");  // same as its group
  db.exec("insert into expensetypes (id, master, name, inout) values (6, 4, 'Vesi', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (7, 4, 'Vesi', -1)");  // twin, adjacent
  db.exec("insert into expensetypes (id, master, name, inout) values (10, 4, '', -1)");     // no name
  db.exec("insert into expensetypes (id, master, name, inout) values (8, 8, 'Kodu', 1)");   // income group, same name
  db.exec("insert into expensetypes (id, master, name, inout) values (9, 8, 'Üür', 1)");
  ASSERT_TRUE(start());
  QTreeWidget tree;
  FillExpenseTree(dm.categories(), &tree, 0);
  // Suffixes are counted among siblings only. Category Kodu 5 under group Kodu and income group
  // Kodu 8 keep their plain names, while the second Vesi becomes "Vesi (2)".
  EXPECT_EQ(test::DescribeTree(&tree),
            (QStringList{"Sissetulekud 1 0", "  Kodu 8 2", "    Üür 9 4", "Väljaminekud -1 1", "  Kodu 4 3",
                         "    Kodu 5 5", "    Vesi 6 5", "    Vesi (2) 7 5", "    (nimetu) 10 5"}));
  // Each can be chosen by its id, and the stored name stays with the node.
  FillExpenseTree(dm.categories(), &tree, -1);
  EXPECT_EQ(FindNodeById(&tree, 7)->text(0), "Vesi (2)");
  // The label carries the suffix, but NodeName gives the stored name: "Vesi" here and an empty
  // string for the "(nimetu)" node.
  EXPECT_EQ(NodeName(FindNodeById(&tree, 7)), "Vesi");
  EXPECT_EQ(NodeName(FindNodeById(&tree, 10)), "");
}

TEST_F(DataModule, ExpenseTreeIsReadOnceForEachChange) {
  addCategories(db);
  ASSERT_TRUE(start());
  // The tester watches the item model through the change below.
  const auto tester = test::TestModel(&dm.categoryItems());
  QTreeWidget tree;
  FillExpenseTree(dm.categories(), &tree, -1);
  // The fixture's connection was closed by start(), so a new one is needed to insert a row behind
  // the module's back.
  db.reconnect();
  db.exec("insert into expensetypes (id, master, name, inout) values (6, 4, 'Vesi', -1)");
  FillExpenseTree(dm.categories(), &tree, -1);
  // categories() still returns the tree read at start, so the new row is not shown yet.
  EXPECT_EQ(test::DescribeTree(&tree), (QStringList{"Kodu 4 3", "  Elekter 5 5"}));
  // Only after categoriesChanged() is the table read again, and both the tree and the item model
  // show Vesi.
  dm.categoriesChanged();
  FillExpenseTree(dm.categories(), &tree, -1);
  EXPECT_EQ(test::DescribeTree(&tree), (QStringList{"Kodu 4 3", "  Elekter 5 5", "  Vesi 6 5"}));
  // The expense side holds one group, Kodu.
  EXPECT_EQ(dm.categoryItems().rowCount(dm.categoryItems().rootIndex(-1)), 1);
  EXPECT_EQ(dm.categoryItems().indexOfId(6).data().toString(), "Vesi");
}

TEST_F(DataModule, ExpenseGridLayout) {
  // Only the two groups beside the reserved row 0, which is never a row.
  db.exec("insert into expensetypes (id, master, name, inout) values (1, 1, 'Palk', 1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (2, 1, 'Põhipalk', 1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (3, 1, 'Preemia', 1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (4, 4, 'Kodu', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (5, 4, 'Elekter', -1)");
  ASSERT_TRUE(start());
  ReportGrid grid;
  grid.setNumCols(17);
  // The budget grid and the reports lay out the same rows from the tree.
  const CategoryRows layout = CategoryRows::fromTree(dm.categories(), "Kokku");
  FillExpenseGrid(layout, &grid);
  // Row 0 is the header, followed by the two roots, the five rows and the total row: 9 in all.
  ASSERT_EQ(grid.numRows(), 9);
  // expenseRoot() and total() count grid rows with the header as row 0, so the expense root is row
  // 5 and the total row is row 8.
  EXPECT_EQ(layout.expenseRoot(), 5);
  EXPECT_EQ(layout.total(), 8);
  struct Row {
    int col;
    QString text;
    QString id;
    int children;
    int mergeCol;
    int mergeWidth;
  };
  // For each grid row, these give the column holding the label, the id text in column 3 ("-1" for
  // roots and the total), the number held as the object in column 2, and where its merged cell
  // starts and how wide it is.
  const Row rows[] = {{0, "Sissetulekud", "-1", 1, 0, 3}, {1, "Palk", "1", 2, 1, 2},
                      {2, "Põhipalk", "2", 0, 0, 2},      {2, "Preemia", "3", 0, 0, 2},
                      {0, "Väljaminekud", "-1", 1, 0, 3}, {1, "Kodu", "4", 1, 1, 2},
                      {2, "Elekter", "5", 0, 0, 2},       {0, "Kokku", "-1", 1, 0, 3}};
  for (int i = 0; i < 8; ++i) {
    const Row& r = rows[i];
    const int row = i + 1;
    EXPECT_EQ(grid.cell(r.col, row), r.text) << row;
    EXPECT_EQ(grid.cell(3, row), r.id) << row;
    EXPECT_EQ(grid.object(2, row), r.children) << row;
    EXPECT_EQ(grid.mergedWidth(r.mergeCol, row), r.mergeWidth) << row;
  }
  // The header row is merged across the first three columns.
  EXPECT_EQ(grid.mergedWidth(0, 0), 3);
}

TEST(Startup, UnreachableDatabaseEndsWithTheClientError) {
  ScopedScriptedUi ui;
  QTemporaryDir dir;
  struct Case {
    QString server;
    QString path;
  };
  // One case points at a local file that holds no database, and the other at a remote server
  // entry. Each must fail with a non-empty error message.
  for (const Case& c : {Case{"", dir.path() + "/not-a-database.fdb"}, Case{"127.0.0.1/1", "sentor.fdb"}}) {
    if (c.server.isEmpty()) {
      QFile f(c.path);  // a file that is there but is no database
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("this is not a database");
    }
    AppSettings s = AppSettings::load(dir.path(), dir.path() + "/none.ini");
    s.dbParams.server = c.server;
    s.dbParams.path = c.path;
    TDModule dm;
    EXPECT_EQ(StartDatabase(dm, s), StartResult::Failed);
    ASSERT_NE(ui->lastMessage(), nullptr);
    EXPECT_EQ(ui->lastMessage()->msgKind, MsgKind::Error);
    EXPECT_FALSE(ui->lastText().isEmpty());
  }
}

TEST(Startup, SettingsAndArguments) {
  QTemporaryDir dir;
  const QString ini = dir.path() + "/sentor.ini";
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[Type]\nMarvik=1\n[Database]\nServer=localhost\nPath=andmed/pere.fdb\n[Import]\nCurrency= eur "
        "\nMaxFileSize=2\n");
  }
  AppSettings s = AppSettings::load(dir.path(), ini);
  // MaxFileSize is read in megabytes: 2 gives 2 * 1024 * 1024 bytes.
  EXPECT_EQ(s.importMaxBytes, 2 * 1024 * 1024);
  EXPECT_EQ(s.marvik, 1);
  // A relative path is taken from the program folder and put after the server name and a colon.
  EXPECT_EQ(s.dbParams.target(), "localhost:" + dir.path() + "/andmed/pere.fdb");
  EXPECT_EQ(s.dbParams.user, "SYSDBA");
  EXPECT_EQ(s.dbParams.password, "masterkey");
  // The currency is trimmed and upper-cased, so " eur " becomes "EUR".
  EXPECT_EQ(s.importCurrency, "EUR");

  // Without a settings file every value falls back to its default, including 64 megabytes for
  // imports.
  AppSettings d = AppSettings::load(dir.path(), dir.path() + "/missing.ini");
  EXPECT_EQ(d.marvik, 0);
  EXPECT_EQ(d.dbParams.target(), dir.path() + "/DATA/sentor.fdb");
  EXPECT_EQ(d.formsIni(), dir.path() + "/forms.ini");
  EXPECT_EQ(d.importCurrency, "");
  EXPECT_EQ(d.importMaxBytes, 64 * 1024 * 1024);

  // "--dir" takes the next argument as the program folder. What remains after the program name and
  // the options goes to rest.
  const StartOptions o = ParseArguments({"sentor", "--dir", dir.path(), "x"});
  EXPECT_EQ(o.programDir, dir.path());
  EXPECT_EQ(o.rest, QStringList{"x"});
}

// A settings file holding the server's password is the owner's only once the
// program has read it; one without a password keeps the mode it was given.
TEST(Settings, AFileWithAPasswordBecomesTheOwnersOnly) {
  struct Case {
    const char* what;
    QByteArray text;
    QFile::Permissions before;
    QFile::Permissions after;
  };
  const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
  const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
  const std::vector<Case> cases = {
      {"server password, readable by all", "[Database]\nServer=kodu\nPassword=salajane\n", readable, own},
      {"password already private", "[Database]\nPassword=salajane\n", own, own},
      {"no password", "[Backup]\nKeep=3\n", readable, readable},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    const QString ini = dir.path() + "/sentor.ini";
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.text);
    f.close();
    ASSERT_TRUE(QFile::setPermissions(ini, c.before));
    AppSettings::load(dir.path(), ini);
    // The user flags follow whoever runs the test, so they are masked out and only the owner,
    // group and other flags are compared.
    EXPECT_EQ(QFile::permissions(ini) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), c.after) << c.what;
  }
}
