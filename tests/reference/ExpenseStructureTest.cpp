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
  return CategoryTree::read(q);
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
  s.load(readTree(db));
  const StructureNode income{true, 1}, expense{true, -1}, kodu{false, 1}, elekter{false, 2};
  EXPECT_EQ(s.label(income), "Sissetulekud");
  EXPECT_EQ(s.label(kodu), "Kodu");
  EXPECT_EQ(s.parent(kodu), expense);
  EXPECT_EQ(s.children(kodu), std::vector<StructureNode>{elekter});
  EXPECT_FALSE(ExpenseStructure::canRename(income));
  EXPECT_TRUE(ExpenseStructure::canRename(kodu));
  EXPECT_TRUE(s.canDropOn(income, elekter));
  EXPECT_FALSE(s.canDropOn(elekter, kodu));  // not on a category

  // On the root a new group of income; on the group a category of its own.
  const std::optional<StructureNode> palk = s.add(income, named("Palk"));
  ASSERT_TRUE(palk);
  EXPECT_EQ(s.parent(*palk), income);
  EXPECT_EQ(s.image(*palk), 2);
  EXPECT_EQ(db.value("select master || ' ' || inout from expensetypes where id=61").asString(), "61 1");
  const std::optional<StructureNode> vesi = s.add(elekter, named("Vesi"));  // beside the category
  ASSERT_TRUE(vesi);
  EXPECT_EQ(s.parent(*vesi), kodu);
  EXPECT_EQ(s.image(*vesi), 5);
  EXPECT_EQ(db.value("select master || ' ' || inout from expensetypes where id=62").asString(), "1 -1");

  // A name is refused by the group's own, not by the root's.
  EXPECT_EQ(s.nameRefusal(kodu, std::nullopt, "kodu"), "Liigil ei saa olla sama nimetus mis tema grupil.");
  EXPECT_EQ(s.nameRefusal(income, std::nullopt, "Sissetulekud"), std::nullopt);

  // The category moved onto the income root becomes a group of income.
  ASSERT_TRUE(s.drop(elekter, income));
  EXPECT_EQ(s.parent(elekter), income);
  EXPECT_EQ(s.level(elekter), 1);
  EXPECT_EQ(s.image(elekter), 2);
  EXPECT_EQ(s.children(kodu), std::vector<StructureNode>{*vesi});
  EXPECT_EQ(db.value("select master || ' ' || inout from expensetypes where id=2").asString(), "2 1");
  EXPECT_TRUE(s.hasChanges());
  EXPECT_EQ(ui->count(), 0);
}
