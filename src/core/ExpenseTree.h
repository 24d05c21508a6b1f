#pragma once
// Category tree nodes: each carries one integer and an image index 0..5
// (0 income root, 1 expense root, 2/3 income/expense group, 4/5 income/expense
// category). Level = image / 2; an odd image means expense.

#include <QIcon>
#include <QTreeWidgetItem>
#include <optional>

class QTreeWidget;

namespace sentor {

enum NodeImage { imgIncomeRoot = 0, imgExpenseRoot = 1, imgIncomeGroup = 2, imgExpenseGroup = 3,
                 imgIncomeCategory = 4, imgExpenseCategory = 5 };

QIcon NodeIcon(int image);
QTreeWidgetItem* NewNode(const QString& text, int value, int image);
std::optional<int> NodeValue(const QTreeWidgetItem* node);  // none for a node without an integer
int NodeInt(const QTreeWidgetItem* node);                   // 0 without one
int NodeImageIndex(const QTreeWidgetItem* node);
void SetNodeImage(QTreeWidgetItem* node, int image);
inline int NodeLevel(const QTreeWidgetItem* n) { return NodeImageIndex(n) / 2; }
inline bool NodeIsExpense(const QTreeWidgetItem* n) { return NodeImageIndex(n) % 2 == 1; }

// All nodes in tree order (each node followed by its children).
QList<QTreeWidgetItem*> TreeOrder(QTreeWidget* tree);

// The first node in tree order whose integer equals id; nullptr when none.
QTreeWidgetItem* FindNodeById(QTreeWidget* tree, int id);

}  // namespace sentor
