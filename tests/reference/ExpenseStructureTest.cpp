#include "ScriptedUi.h"
#include "TestDb.h"
#include "core/CategoryTree.h"
#include "reference/ExpenseStructure.h"

#include <gtest/gtest.h>

using namespace sentor;

namespace {

CategoryTree readTree(test::TestDb& db) {
  db::Query q(db.conn(), db.tra(), CategoryTree::kSql);
  q.open();
  return CategoryTree::Read(q);
}

std::function<std::optional<QString>()> named(const char* name) {
  return [name] { return std::optional<QString>(QString::fromUtf8(name)); };
}

}  // namespace

// The editor's decisions without its window. A row may have id 1, which the
// income root has too: the two stay apart in every step.
TEST(ExpenseStructureLogic, ARowWithTheIncomeRootsIdIsNotTheRoot) {
  ScopedScriptedUi ui;
  test::TestDb db;
  db.exec("insert into expensetypes (id, master, name, inout) values (1, 1, 'Kodu', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (2, 1, 'Elekter', -1)");
  db.exec("set generator EXPENSE_ID to 60");
  ExpenseStructure s(db.conn(), db.tra());
  s.Load(readTree(db));
  const StructureNode income{true, 1}, expense{true, -1}, kodu{false, 1}, elekter{false, 2};
  EXPECT_EQ(s.Label(income), "Sissetulekud");
  EXPECT_EQ(s.Label(kodu), "Kodu");
  EXPECT_EQ(s.Parent(kodu), expense);
  EXPECT_EQ(s.Children(kodu), std::vector<StructureNode>{elekter});
  EXPECT_FALSE(ExpenseStructure::CanRename(income));
  EXPECT_TRUE(ExpenseStructure::CanRename(kodu));
  EXPECT_TRUE(s.CanDropOn(income, elekter));
  EXPECT_FALSE(s.CanDropOn(elekter, kodu));  // not on a category

  // On the root a new group of income; on the group a category of its own.
  const std::optional<StructureNode> palk = s.Add(income, named("Palk"));
  ASSERT_TRUE(palk);
  EXPECT_EQ(s.Parent(*palk), income);
  EXPECT_EQ(s.Image(*palk), 2);
  EXPECT_EQ(db.value("select master || ' ' || inout from expensetypes where id=61").asString(), "61 1");
  const std::optional<StructureNode> vesi = s.Add(elekter, named("Vesi"));  // beside the category
  ASSERT_TRUE(vesi);
  EXPECT_EQ(s.Parent(*vesi), kodu);
  EXPECT_EQ(s.Image(*vesi), 5);
  EXPECT_EQ(db.value("select master || ' ' || inout from expensetypes where id=62").asString(), "1 -1");

  // A name is refused by the group's own, not by the root's.
  EXPECT_EQ(s.NameRefusal(kodu, std::nullopt, "kodu"), "Liigil ei saa olla sama nimetus mis tema grupil.");
  EXPECT_EQ(s.NameRefusal(income, std::nullopt, "Sissetulekud"), std::nullopt);

  // The category moved onto the income root becomes a group of income.
  ASSERT_TRUE(s.Drop(elekter, income));
  EXPECT_EQ(s.Parent(elekter), income);
  EXPECT_EQ(s.Level(elekter), 1);
  EXPECT_EQ(s.Image(elekter), 2);
  EXPECT_EQ(s.Children(kodu), std::vector<StructureNode>{*vesi});
  EXPECT_EQ(db.value("select master || ' ' || inout from expensetypes where id=2").asString(), "2 1");
  EXPECT_TRUE(s.HasChanges());
  EXPECT_EQ(ui->count(), 0);
}
