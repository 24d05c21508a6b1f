// The budget structure as data, from rows as odd as older books hold them.
#include "core/CategoryTree.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace sentor;

namespace {

// One node a line: indented by level, then "label id image".
QStringList Describe(const CategoryTree& t) {
  // Each node becomes one string in nodes() order, so comparing the lists checks order, nesting
  // and labels at once: a level-1 node labelled Palk with id 1 and image 2 becomes "  Palk 1 2".
  QStringList out;
  for (const CategoryNode& n : t.nodes())
    out << QString(n.level * 2, ' ') + QString("%1 %2 %3").arg(n.label).arg(n.id).arg(n.image());
  return out;
}

}  // namespace

// Each row is given as id, master, name and side, where 1 puts it with the income root and -1 with
// the expense root. In the trees, the root images are 0 and 1, groups on each side show 2 or 3,
// and categories show 4 or 5.
TEST(CategoryTree, EveryRowHasOneNodeInItsPlace) {
  struct Case {
    const char* what;
    std::vector<CategoryRow> rows;
    QStringList tree;
  };
  const Case cases[] = {
      {"nothing but the reserved row", {{0, 0, "0", 0}}, {"Sissetulekud 1 0", "Väljaminekud -1 1"}},
      {"groups by name, then id; categories by id",
       {{7, 7, "Toit", -1},
        {4, 4, "Kodu", -1},
        {9, 4, "Vesi", -1},
        {5, 4, "Elekter", -1},
        {3, 3, "Auto", -1},
        {1, 1, "Palk", 1},
        {2, 1, "Preemia", 1},
        {8, 8, "Kodu", -1}},
       {"Sissetulekud 1 0", "  Palk 1 2", "    Preemia 2 4", "Väljaminekud -1 1", "  Auto 3 3", "  Kodu 4 3",
        "    Elekter 5 5", "    Vesi 9 5", "  Kodu (2) 8 3", "  Toit 7 3"}},
      {"the reserved row is left out; what hangs on it stands alone",
       {{0, 0, "0", 0}, {6, 0, "Laen", -1}, {4, 4, "Kodu", -1}},
       {"Sissetulekud 1 0", "Väljaminekud -1 1", "  Kodu 4 3", "  Laen 6 3"}},
      {"a category follows its group to the group's side",
       {{1, 1, "Palk", 1}, {2, 1, "Preemia", -1}},
       {"Sissetulekud 1 0", "  Palk 1 2", "    Preemia 2 4", "Väljaminekud -1 1"}},
      {"under a category: beside it in the same group",
       {{4, 4, "Kodu", -1}, {5, 4, "Elekter", -1}, {6, 5, "Öövool", -1}},
       {"Sissetulekud 1 0", "Väljaminekud -1 1", "  Kodu 4 3", "    Elekter 5 5", "    Öövool 6 5"}},
      {"a missing group or a loop: a group of its own",
       {{5, 40, "Elekter", -1}, {6, 7, "A", 1}, {7, 6, "B", 1}},
       {"Sissetulekud 1 0", "  A 6 2", "  B 7 2", "Väljaminekud -1 1", "  Elekter 5 3"}},
      {"names nobody could tell apart get labels",
       {{4, 4, "Kodu", -1},
        {5, 4, "Kodu", -1},
        {6, 4, "Vesi", -1},
        {7, 4, "vesi ", -1},
        {8, 4, "Vesi", -1},
        {9, 4, "", -1},
        {10, 4, "  ", -1},
        {11, 11, "", 1}},
       {"Sissetulekud 1 0", "  (nimetu) 11 2", "Väljaminekud -1 1", "  Kodu 4 3", "    Kodu 5 5", "    Vesi 6 5",
        "    vesi (2) 7 5", "    Vesi (3) 8 5", "    (nimetu) 9 5", "    (nimetu 2) 10 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CategoryTree t = CategoryTree::fromRows(c.rows);
    EXPECT_EQ(Describe(t), c.tree);
    // Every row but the reserved one is found by its id, in the node that shows it.
    for (const CategoryRow& r : c.rows) {
      const int at = t.indexOf(r.id);
      // The reserved row 0 never becomes a node, so looking it up gives -1.
      if (r.id == 0) {
        EXPECT_EQ(at, -1);
        continue;
      }
      ASSERT_GE(at, 0) << r.id;
      EXPECT_EQ(t.node(at).id, r.id);
      EXPECT_EQ(t.node(at).name, r.name);
      // The node keeps its stored name and master even when it is shown elsewhere or relabelled.
      // For example, B in the loop case still has group 6, Öövool still has group 5, and "vesi "
      // keeps its trailing space though its label is "vesi (2)".
      EXPECT_EQ(t.node(at).group, r.master);
    }
  }
}

TEST(CategoryTree, ParentsChildrenAndRowsAgree) {
  const CategoryTree t = CategoryTree::fromRows(
      {{1, 1, "Palk", 1}, {2, 1, "Preemia", 1}, {4, 4, "Kodu", -1}, {5, 4, "Elekter", -1}, {6, 4, "Vesi", -1}});
  // Seven nodes are the two roots plus the five rows. The expense root is index 3 because the
  // income root, Palk and Preemia come first.
  ASSERT_EQ(t.size(), 7);
  EXPECT_EQ(t.expenseRoot(), 3);
  EXPECT_EQ(t.root(1), CategoryTree::kIncomeRoot);
  EXPECT_EQ(t.root(-1), 3);
  for (int i = 0; i < t.size(); ++i) {
    const CategoryNode& n = t.node(i);
    SCOPED_TRACE(n.label.toStdString());
    if (n.parent < 0) {
      EXPECT_EQ(n.level, 0);
      continue;
    }
    const CategoryNode& p = t.node(n.parent);
    EXPECT_EQ(p.level, n.level - 1);
    EXPECT_EQ(p.direction, n.direction);
    // A child's row is its position in its parent's children list, so the two must agree for every
    // node.
    EXPECT_EQ(p.children.at(static_cast<size_t>(n.row)), i);
  }
  // Vesi is Kodu's second child after Elekter, so its row is 1.
  EXPECT_EQ(t.node(t.indexOf(6)).row, 1);
  EXPECT_EQ(t.indexOf(-1), -1);  // the roots are not found by their integers
  EXPECT_EQ(t.indexOf(99), -1);
}

TEST(CategoryTree, SameNameAsAPersonReadsIt) {
  // Names are compared without surrounding spaces and without case, also for non-ASCII letters,
  // and two blank names count as the same.
  EXPECT_TRUE(CategoryTree::sameName("Auto", " auto "));
  EXPECT_TRUE(CategoryTree::sameName("Üür", "ÜÜR"));
  EXPECT_TRUE(CategoryTree::sameName("", "  "));
  EXPECT_FALSE(CategoryTree::sameName("Auto", "Autod"));
}
