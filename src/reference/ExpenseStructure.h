#pragma once
// What the budget structure editor decides and writes: where a new item goes
// and what it becomes, renaming and the names it refuses, the checks and
// statements of a deletion, and what a drop does. Keeps the structure as the
// editor shows it, loaded from a category tree and changed with each step;
// nodes are named by their ids (a root by its direction). Writes every change
// at once in the given transaction; names travel as parameters.

#include "core/CategoryTree.h"
#include "db/FbDatabase.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace sentor {

// A node of the structure: a root by its direction (1 income, -1 expense),
// a group or category by its row id. The two are apart: a row may have id 1.
struct StructureNode {
  bool root = false;
  int id = 0;
  bool operator==(const StructureNode& o) const { return root == o.root && id == o.id; }
  bool operator!=(const StructureNode& o) const { return !(*this == o); }
};

class ExpenseStructure {
 public:
  static constexpr int kNameLength = 60;  // EXPENSETYPES.NAME

  ExpenseStructure(db::Connection& conn, db::Transaction& tra);

  // One reusable statement for the changes, and the count of split lines.
  db::Query DSQL;
  db::Query CMovement;

  // Takes the structure as the tree has it, every node as its label shows it.
  void load(const CategoryTree& tree);

  // What the editor shows of a node.
  QString label(StructureNode node) const;
  QString name(StructureNode node) const;
  int level(StructureNode node) const;  // 0 root, 1 group, 2 category; -1 when there is none
  int image(StructureNode node) const;  // 0..5 as in the category tree
  std::optional<StructureNode> parent(StructureNode node) const;
  std::vector<StructureNode> children(StructureNode node) const;

  // Asks for the name of a new item; none when the user gives up.
  using NameAsker = std::function<std::optional<QString>()>;

  // Adds a group (a root selected) or a category (a group or a category
  // selected) as the last child of its place. Returns the new node; none when
  // nothing was added (the reason shown, if any).
  std::optional<StructureNode> add(std::optional<StructureNode> selected, const NameAsker& askName);

  // Groups and categories can be renamed; the roots not.
  static bool canRename(StructureNode node) { return !node.root; }
  // Stores the new name, unless it is refused (the reason shown). A group's
  // name may not be one of its categories' either.
  bool rename(StructureNode node, const QString& text);

  // Why an item under parent (a root or a group) cannot have the name, self
  // being the item itself or none for a new one; none when it can. Refused:
  // an empty name, the group's own name and a sibling's name, which would
  // leave two rows that nobody can tell apart.
  std::optional<QString> nameRefusal(StructureNode parent, std::optional<StructureNode> self,
                                     const QString& name) const;

  // Asks, deletes the item with its split lines, standing-order lines and
  // remembered payees, and tells the open windows. Returns whether it was
  // deleted.
  bool remove(std::optional<StructureNode> node);

  static bool canDrag(StructureNode node) { return !node.root; }
  // A drop lands on a root or a group, never on a category or on itself.
  bool canDropOn(StructureNode target, StructureNode dragged) const;
  // Makes the dragged node the last child of the target: a group on a root,
  // a category in a group; not where its name would be refused. Returns
  // whether it moved.
  bool drop(StructureNode dragged, StructureNode target);

  // Something was written since the last commit or rollback.
  bool hasChanges() const { return changes_; }
  void forgetChanges() { changes_ = false; }

 private:
  struct Item {
    StructureNode node;
    int level = 0;
    int direction = 1;
    QString name;
    QString label;
    std::optional<StructureNode> parent;
    std::vector<StructureNode> children;
  };
  const Item* find(StructureNode node) const;
  Item* find(StructureNode node);
  void exec(const QString& sql, const std::map<QString, db::SqlValue>& params);

  db::Connection& conn_;
  db::Transaction& tra_;
  std::vector<Item> items_;  // tree order of the load, added items at the end
  bool changes_ = false;
};

}  // namespace sentor
