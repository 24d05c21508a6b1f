#pragma once
// The rows a grid shows for the category tree, one layout for the budget grid
// and the reports alike: row 0 the heading, one row per node in tree order,
// then the closing row (the reports' total, the budget's balance).

#include "core/CategoryTree.h"

#include <QString>
#include <vector>

namespace sentor {

struct GridRow {
  enum Kind { Header, Root, Group, Category, Total };
  Kind kind = Header;
  int level = 0;     // 0 roots (and the heading and closing rows), 1 groups, 2 categories
  QString name;      // the node's label or the closing row's name; empty on the heading
  int id = 0;        // the category or group id; -1 on the roots and the closing row
  int children = 0;  // categories of a group, groups of a root; 1 on the closing row
  int parent = -1;   // row of the group (for a category) or root (for a group)
};

class CategoryRows {
 public:
  CategoryRows() = default;
  // closingName names the closing row: "Kokku" in the reports, "Jääk" in the budget.
  static CategoryRows fromTree(const CategoryTree& tree, const QString& closingName);

  int numRows() const { return static_cast<int>(rows_.size()); }
  const GridRow& row(int r) const { return rows_.at(static_cast<size_t>(r)); }
  int incomeRoot() const { return 1; }
  int expenseRoot() const { return expenseRoot_; }
  // The closing row: the reports' total, the budget's balance.
  int total() const { return total_; }

  // The first row from row 1 up to the row above the total whose id is id;
  // -1 when there is none (figures of such ids are not shown).
  int findRow(int id) const;
  // Roots, groups with categories and the total row: their figures are computed.
  bool isSummary(int r) const { return row(r).children != 0; }
  // Rows from the expense root down to the row above the total.
  bool isExpense(int r) const { return r >= expenseRoot_ && r < total_; }
  // Rows whose figures can be typed or opened as a list of entry lines.
  bool isEntry(int r) const { return r >= 1 && r < total_ && !isSummary(r); }

 private:
  std::vector<GridRow> rows_;
  int expenseRoot_ = 0;
  int total_ = 0;
};

}  // namespace sentor
