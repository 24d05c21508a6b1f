#pragma once
// What the budget structure editor decides and writes: where a new item goes
// and what it becomes, renaming and the names it refuses, the checks and
// statements of a deletion, and what a drop does. Works on a category tree as
// FillExpenseTree fills it (the roots carry 1 and -1, groups and categories
// their ids) and writes every change at once in the given transaction; names
// travel as parameters.

#include "db/FbDatabase.h"

#include <QString>
#include <functional>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace sentor {

class ExpenseStructure {
 public:
  static constexpr int kNameLength = 60;  // EXPENSETYPES.NAME

  ExpenseStructure(db::Connection& conn, db::Transaction& tra, QTreeWidget* tree);

  // One reusable statement for the changes, and the count of split lines.
  db::Query DSQL;
  db::Query CMovement;

  // Asks for the name of a new item; none when the user gives up.
  using NameAsker = std::function<std::optional<QString>()>;

  // Adds a group (a root selected) or a category (a group or a category
  // selected) as the last child of its place. Returns the new node, selected;
  // nullptr when nothing was added (the reason shown, if any).
  QTreeWidgetItem* Add(QTreeWidgetItem* selected, const NameAsker& askName);

  // Why the database cannot hold a name; empty when it can.
  static QString NameProblem(const QString& name);

  // Groups and categories can be renamed; the roots not.
  static bool CanRename(const QTreeWidgetItem* node);
  // Stores the new name and shows it on the node, unless the name is refused
  // (the reason shown). A group's name may not be one of its categories' either.
  bool Rename(QTreeWidgetItem* node, const QString& text);

  // Why an item under parent (a root or a group) cannot have the name, self
  // being the item itself or nullptr for a new one; none when it can. Refused:
  // an empty name, one the database cannot hold, the group's own name and a
  // sibling's name, which would leave two rows that nobody can tell apart.
  static std::optional<QString> NameRefusal(const QTreeWidgetItem* parent, const QTreeWidgetItem* self,
                                            const QString& name);

  // Asks, deletes the item with its split lines, standing-order lines and
  // remembered payees, removes the node and tells the open windows. Returns
  // whether it was deleted.
  bool Delete(QTreeWidgetItem* node);

  static bool CanDrag(const QTreeWidgetItem* node);
  // A drop lands on a root or a group, never on a category or on itself.
  static bool CanDropOn(const QTreeWidgetItem* target, const QTreeWidgetItem* dragged);
  // Makes the dragged node the last child of the target: a group on a root,
  // a category in a group; not where its name would be refused. Returns
  // whether it moved.
  bool Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

  // Something was written since the last commit or rollback.
  bool HasChanges() const { return changes_; }
  void ForgetChanges() { changes_ = false; }

 private:
  void Exec(const QString& sql, const std::map<QString, db::SqlValue>& params);

  db::Connection& conn_;
  db::Transaction& tra_;
  QTreeWidget* tree_;
  bool changes_ = false;
};

}  // namespace sentor
