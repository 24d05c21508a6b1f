/*
 * Lays the tree out as grid rows: node i becomes row i+1, leaving row 0 for the heading, and the
 * closing row follows the last node.
 */
#include "core/CategoryRows.h"

namespace sentor {

CategoryRows CategoryRows::fromTree(const CategoryTree& tree, const QString& closingName) {
  CategoryRows l;
  l.expenseRoot_ = tree.expenseRoot() + 1;
  l.total_ = tree.size() + 1;
  // Example: a tree of 5 nodes gives rows 0..6, with the closing row at 6.
  l.rows_.resize(static_cast<size_t>(l.total_ + 1));
  for (int i = 0; i < tree.size(); ++i) {
    const CategoryNode& n = tree.node(i);
    GridRow& row = l.rows_[static_cast<size_t>(i + 1)];
    row.kind = n.level == 0 ? GridRow::Root : n.level == 1 ? GridRow::Group : GridRow::Category;
    row.level = n.level;
    row.name = n.label;
    // Roots get -1 so findRow never matches them, since a group's or category's ID could also be 1
    // or -1.
    row.id = n.level == 0 ? -1 : n.id;
    row.children = static_cast<int>(n.children.size());
    row.parent = n.parent < 0 ? -1 : n.parent + 1;
  }
  GridRow& total = l.rows_[static_cast<size_t>(l.total_)];
  total.kind = GridRow::Total;
  total.name = closingName;
  total.id = -1;
  // Children 1 makes isSummary true for the closing row, so its figure is computed.
  total.children = 1;
  return l;
}

int CategoryRows::findRow(int id) const {
  for (int r = 1; r < total_ && r < numRows(); ++r)
    if (rows_[static_cast<size_t>(r)].id == id) return r;
  return -1;
}

}  // namespace sentor
