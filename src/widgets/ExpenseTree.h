#pragma once
// Category tree nodes: each carries one integer and an image index 0..5
// (0 income root, 1 expense root, 2/3 income/expense group, 4/5 income/expense
// category). Level = image / 2; an odd image means expense.

#include "core/CategoryRows.h"

#include <QIcon>
#include <QTreeWidgetItem>
#include <optional>

class QTreeWidget;

namespace sentor {

class CategoryTree;
class ReportGrid;

enum NodeImage {
  imgIncomeRoot = 0,
  imgExpenseRoot = 1,
  imgIncomeGroup = 2,
  imgExpenseGroup = 3,
  imgIncomeCategory = 4,
  imgExpenseCategory = 5
};

QIcon NodeIcon(int image);
QTreeWidgetItem* NewNode(const QString& text, int value, int image);
// The name as stored, which the shown text may tell apart from a sibling's.
QString NodeName(const QTreeWidgetItem* node);
void SetNodeName(QTreeWidgetItem* node, const QString& name);
std::optional<int> NodeValue(const QTreeWidgetItem* node);  // none for a node without an integer
int NodeInt(const QTreeWidgetItem* node);                   // 0 without one
int NodeImageIndex(const QTreeWidgetItem* node);
void SetNodeImage(QTreeWidgetItem* node, int image);
inline int NodeLevel(const QTreeWidgetItem* n) { return NodeImageIndex(n) / 2; }

// All nodes in tree order (each node followed by its children).
QList<QTreeWidgetItem*> TreeOrder(QTreeWidget* tree);

// The first node in tree order whose integer equals id; nullptr when none.
QTreeWidgetItem* FindNodeById(QTreeWidget* tree, int id);

// Puts the categories into a tree control: filter 0 the whole tree under the
// two roots, 1 only the income and -1 only the expense groups (no roots).
void FillExpenseTree(const CategoryTree& categories, QTreeWidget* tree, int filter);
// Lays out the rows of a report grid as the rows give them: row 0 the
// caller's header, one row per node with its text in the column of its level,
// then the closing row with its name. Column 3 holds the id text ("-1" on
// the roots and the closing row), the object slot of column 2 the child count.
void FillExpenseGrid(const CategoryRows& rows, ReportGrid* grid);

}  // namespace sentor
