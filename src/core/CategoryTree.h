#pragma once
// The budget structure as plain data: the income and expense roots, their
// groups and the groups' categories, in tree order. Built from the rows of
// EXPENSETYPES by their ids, so that every row has exactly one node whatever
// its name: a name that is empty or that a sibling shares gets a label of its
// own, and no entry can lose its place in a total through its name. The
// reserved row 0 is the import's technical default and is never a node.

#include <QString>
#include <map>
#include <vector>

namespace sentor {

namespace db {
class Query;
}

// One row of EXPENSETYPES.
struct CategoryRow {
  int id = 0;
  int master = 0;
  QString name;
  int inout = 0;
};

struct CategoryNode {
  int id = 0;                 // a root: 1 income, -1 expense; otherwise the row's ID
  int group = 0;              // the row's MASTER as stored; a root: its own id
  int level = 0;              // 0 root, 1 group, 2 category
  QString name;               // as stored; a root: "Sissetulekud" or "Väljaminekud"
  QString label;              // as shown: the name, told apart from its siblings'
  int direction = 1;          // 1 income, -1 expense
  int parent = -1;            // index of the parent node; -1 for a root
  std::vector<int> children;  // indexes, in tree order
  int row = 0;                // place among its parent's children (roots: 0 income, 1 expense)

  // 0..5: the node image of the category tree (level * 2, +1 for expense).
  int image() const { return level * 2 + (direction < 0 ? 1 : 0); }
};

class CategoryTree {
 public:
  static constexpr int kIncomeRoot = 0;
  static constexpr int kReservedId = 0;

  // Only the two roots.
  CategoryTree();

  // Groups are the rows that are their own master, ordered by name and id.
  // A category goes under its group, ordered by id, and takes the group's
  // direction. A row whose master is itself a category goes beside that
  // category in the same group; a row whose master is missing (or is the
  // reserved row) is shown as a group of its own. INOUT -1 is expense,
  // anything else income.
  static CategoryTree fromRows(const std::vector<CategoryRow>& rows);
  // The rows of the category table in the order the tree is built from.
  static const char* const kSql;
  // Reads the rows (ID, MASTER, NAME, INOUT) of an open query to its end.
  static CategoryTree read(db::Query& q);

  // All nodes in tree order: each root followed by its groups, each group by
  // its categories. The income root is first.
  const std::vector<CategoryNode>& nodes() const { return nodes_; }
  int size() const { return static_cast<int>(nodes_.size()); }
  const CategoryNode& node(int i) const { return nodes_.at(static_cast<size_t>(i)); }
  int expenseRoot() const { return expenseRoot_; }
  int root(int direction) const { return direction < 0 ? expenseRoot_ : kIncomeRoot; }
  // The node of a group or category id (never a root); -1 when there is none.
  int indexOf(int id) const;

  // Names compared as a person reads them: blanks around them and the case
  // of the letters do not tell two names apart.
  static bool sameName(const QString& a, const QString& b);
  // What is shown for an empty name.
  static QString emptyLabel();

 private:
  struct Blank {};
  explicit CategoryTree(Blank) {}
  void add(CategoryNode node);
  void label();
  std::vector<CategoryNode> nodes_;
  std::map<int, int> index_;  // id of a group or category -> node
  int expenseRoot_ = 1;
};

}  // namespace sentor
