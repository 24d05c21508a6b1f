/*
 * Serves the category tree to Qt views by using each node's index in the tree as the internal id
 * of its model index, so parent, rowCount and data look the node up directly. The invisible top
 * has two rows, the income and expense roots, and below them each node's children list gives its
 * rows. setTree swaps the whole tree inside a model reset, so views drop every index they held.
 */
#include "core/CategoryModel.h"

namespace sentor {

CategoryModel::CategoryModel(QObject* parent) : QAbstractItemModel(parent) {}

void CategoryModel::setTree(const CategoryTree& tree) {
  beginResetModel();
  tree_ = tree;
  endResetModel();
}

QModelIndex CategoryModel::indexOfNode(int node) const {
  // Out of range, including the -1 that indexOf gives for an unknown id or that a root has as its
  // parent, yields the invalid index; this is how the roots report having no parent.
  if (node < 0 || node >= tree_.size()) return QModelIndex();
  return createIndex(tree_.node(node).row, 0, static_cast<quintptr>(node));
}

QModelIndex CategoryModel::indexOfId(int id) const { return indexOfNode(tree_.indexOf(id)); }

QModelIndex CategoryModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return QModelIndex();
  if (!parent.isValid()) {
    if (row > 1) return QModelIndex();
    // Row 0 is the income root at node 0; row 1 is the expense root, which comes after the whole
    // income branch.
    return indexOfNode(row == 0 ? CategoryTree::kIncomeRoot : tree_.expenseRoot());
  }
  const CategoryNode& p = tree_.node(static_cast<int>(parent.internalId()));
  if (row >= static_cast<int>(p.children.size())) return QModelIndex();
  return indexOfNode(p.children[static_cast<size_t>(row)]);
}

QModelIndex CategoryModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return QModelIndex();
  return indexOfNode(tree_.node(static_cast<int>(child.internalId())).parent);
}

int CategoryModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return 2;
  if (parent.column() != 0) return 0;
  return static_cast<int>(tree_.node(static_cast<int>(parent.internalId())).children.size());
}

int CategoryModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CategoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const CategoryNode& n = tree_.node(static_cast<int>(index.internalId()));
  switch (role) {
    case Qt::DisplayRole: return n.label;
    // With no icon function installed, nodes carry no decoration.
    case Qt::DecorationRole: return icon ? icon(n.image()) : QVariant();
    case IdRole: return n.id;
    case ImageRole: return n.image();
    case NameRole: return n.name;
    default: return QVariant();
  }
}

}  // namespace sentor
