/*
 * Renders each item in the order TreeOrder gives as one line: two spaces per ancestor, then its
 * first-column text, NodeInt and NodeImageIndex.
 */
#include "TreeText.h"

#include "widgets/ExpenseTree.h"

#include <QTreeWidget>

namespace sentor::test {

QStringList DescribeTree(QTreeWidget* tree) {
  QStringList out;
  for (QTreeWidgetItem* n : TreeOrder(tree)) {
    int depth = 0;
    for (auto* p = n->parent(); p; p = p->parent()) ++depth;
    out << QString(depth * 2, ' ') + QString("%1 %2 %3").arg(n->text(0)).arg(NodeInt(n)).arg(NodeImageIndex(n));
  }
  return out;
}

}  // namespace sentor::test
