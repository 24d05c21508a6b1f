#pragma once
// The budget structure editor "Eelarve struktuur": the category tree under
// the income and expense roots, with adding, renaming in place, deleting and
// moving by drag and drop. Every change is written at once in the editor's
// own transaction; OK or the close box keep them, Katkesta may throw them away.

#include "db/FbDatabase.h"
#include "reference/ExpenseStructure.h"

#include <QDialog>
#include <QTreeWidget>
#include <memory>
#include <optional>

class QPushButton;
class QToolButton;

namespace sentor {
class RenameDelegate;

// The tree: F2 renames, Insert and Delete ask the editor, and a drag is only
// let go where the editor allows it.
class ExpenseTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ExpenseTreeView(QWidget* parent = nullptr);

  std::function<bool(QTreeWidgetItem* node)> canDrag;
  std::function<bool(QTreeWidgetItem* target, QTreeWidgetItem* dragged)> canDrop;
  std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> onDrop;
  // An accepted label edit; returns whether the new text may stay.
  std::function<bool(QTreeWidgetItem* node, const QString& text)> onRename;

  bool isEditing() const;
  // Ends the label edit, keeping or discarding the new text.
  void endEdit(bool keep);
  // Starts editing the node's label when it may be renamed.
  bool editNode(QTreeWidgetItem* node);
  // Opens the label edit again with the text, once the current edit is over.
  void editAgain(const QModelIndex& index, const QString& text);

 signals:
  void insertPressed();
  void deletePressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  RenameDelegate* delegate_;
  QTreeWidgetItem* dragged_ = nullptr;
};

class TDModule;

class BudgetStructureDialog : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFExpenseTypes")
 public:
  static constexpr int kHelpContext = 10;

  explicit BudgetStructureDialog(TDModule& dm, QWidget* parent = nullptr);
  ~BudgetStructureDialog() override;

  // What the editor decides and writes, and the transaction it writes in.
  ExpenseStructure& structure() { return *structure_; }
  db::Transaction& transaction() { return BTrans; }
  // Where the name of a new item comes from; CategoryNameDialog unless replaced.
  void setNameAsker(ExpenseStructure::NameAsker askName) { askName_ = std::move(askName); }

  void toggleExpanded();
  void addCategory();
  void deleteCategory();
  void saveStructure();
  void cancelChanges();
  void showHelp();
  // What a drop of one node on another does (the tree's drop calls it).
  void dropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
  // Renames a node (the end of a label edit); false when the name is refused.
  bool renameNode(QTreeWidgetItem* node, const QString& text);
  // The structure's name of a node of the tree.
  static StructureNode nodeOf(const QTreeWidgetItem* item);

  void reject() override;  // Katkesta and Escape
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Loads the tree (done on the first show); false after an error, shown.
  bool openData();
  bool commit();
  QTreeWidgetItem* itemOf(StructureNode node) const;

  TDModule& dm_;
  db::Transaction BTrans;
  // The editing under way: kept by commit(), rolled back when given up.
  std::optional<db::TransactionGuard> work_;
  ExpenseTreeView* Tree;
  QToolButton* expandButton;
  QToolButton* addButton;
  QToolButton* deleteButton;
  QPushButton* okButton;
  QPushButton* cancelButton;
  QPushButton* helpButton;
  std::unique_ptr<ExpenseStructure> structure_;
  ExpenseStructure::NameAsker askName_;
  bool opened_ = false;
  bool closed_ = false;
};

}  // namespace sentor
