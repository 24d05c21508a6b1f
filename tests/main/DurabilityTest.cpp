// Every write is kept the moment it is made: a child run of this test program
// starts on the book as the program does, makes one save and is killed with
// SIGKILL at once, closing nothing. The book opened again must hold the save.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "budget/BudgetSheet.h"
#include "core/DModule.h"
#include "main/Password.h"
#include "register/RegisterEditor.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

using namespace sentor;

namespace {

constexpr const char* kDbVar = "SENTOR_DURABILITY_DB";
constexpr const char* kSaveVar = "SENTOR_DURABILITY_SAVE";

struct SaveCase {
  const char* name;
  // Runs in the child on the started data module; returns what went wrong, empty when saved.
  std::function<QString(TDModule&)> save;
  // Gives 1 in the book opened again when the save was kept.
  const char* check;
};

const std::vector<SaveCase>& Saves() {
  static const std::vector<SaveCase> saves = {
      {"entry",
       [](TDModule& dm) {
         auto* ed = new RegisterEditor(dm.connection, EntryTables::movements());  // dies with the process
         const RegisterEditor::Outcome opened = ed->open(RegisterEditor::readAccounts(dm.connection, dm.reader));
         if (!opened.ok) return opened.message;
         ed->chooseKind(kindExpense);
         ed->setCorresp("Kiosk");
         ed->setAmount("5");
         ed->setCategory(5, "Elekter");
         const RegisterEditor::Outcome saved = ed->save();
         return saved.ok ? QString() : saved.message;
       },
       "select count(*) from movements m join movement_details d on d.master_id=m.id "
       "where m.benname='Kiosk' and m.income=-5 and d.expense=5 and d.amount=5"},
      {"budget",
       [](TDModule& dm) {
         auto* sheet = new BudgetSheet(dm);
         if (!sheet->loadBudget(2030)) return QStringLiteral("year not loaded");
         const int row = sheet->firstEntryRow();
         if (row < 0 || sheet->row(row).id != 5) return QStringLiteral("no row for Elekter");
         if (!sheet->enterText(BudgetSheet::kFirstMonthCol, row, "40")) return QStringLiteral("figure refused");
         return sheet->saveBudget() ? QString() : QStringLiteral("save failed");
       },
       "select count(*) from budget where byear=2030 and mon=1 and expense=5 and amount=40"},
      {"password", [](TDModule& dm) { return PasswordKeeper(dm).change("", "uus", "uus"); },
       "select min(iif(passw starting with '$argon2id$', 1, 0)) from version"},
  };
  return saves;
}

TEST(Durability, SavesSurviveTheProgramBeingKilledRightAfter) {
  for (const SaveCase& c : Saves()) {
    SCOPED_TRACE(c.name);
    test::TestDb db;
    db.exec("insert into accounts (id, name, atype, number, balance) values (1, 'Pank', 1, '', 0)");
    db.exec("insert into expensetypes (id, master, name, inout) values (4, 4, 'Kodu', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (5, 4, 'Elekter', -1)");
    ASSERT_EQ(db.value(c.check).asInt(), 0);
    db.disconnect();

    QProcess child;
    const QTemporaryDir engineFolder;
    QProcessEnvironment env = test::KilledChildEnvironment(engineFolder);
    env.insert(kDbVar, db.path());
    env.insert(kSaveVar, c.name);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DurabilityChild.*"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << out.toStdString();
    ASSERT_TRUE(out.contains("saved, dying")) << out.toStdString();

    db.reconnect();
    EXPECT_EQ(db.value(c.check).asInt(), 1);
  }
}

TEST(DurabilityChild, SavesAndDies) {
  const QString path = qEnvironmentVariable(kDbVar);
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of the durability test";
  const QString which = qEnvironmentVariable(kSaveVar);
  new ScopedScriptedUi;  // never closed: the process dies holding everything
  auto* dm = new TDModule;
  db::ConnectParams params;
  params.path = path;
  ASSERT_TRUE(dm->start(params));
  for (const SaveCase& c : Saves()) {
    if (which != c.name) continue;
    const QString failure = c.save(*dm);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    std::fputs("saved, dying\n", stdout);
    std::fflush(stdout);
    std::raise(SIGKILL);
  }
  FAIL() << "no save named " << which.toStdString();
}

}  // namespace
