#pragma once
// The split editor's rows as data: one total divided over categories, what
// is left undivided, and the rules for adding, deleting and closing. The
// split dialog is a view over it; tests drive it without one.

#include "common/Money.h"
#include "register/EntryWriter.h"

#include <QString>
#include <vector>

namespace sentor {

class SplitSheet {
 public:
  struct Row {
    int category = 0;  // 0: none chosen
    Money amount;
  };
  // What OK finds.
  enum class Closing {
    Ok,
    TotalDiffers,  // the rows do not add up to the total: ask whether the total follows them
    NoCategory,    // a row with an amount has no category
  };

  void setTotal(Money total) { total_ = total; }
  Money total() const { return total_; }
  bool modified() const { return modified_; }
  void clearModified() { modified_ = false; }

  int numRows() const { return static_cast<int>(rows_.size()); }
  const Row& rowAt(int i) const { return rows_.at(static_cast<size_t>(i)); }
  void addRow(int category = 0, Money amount = Money());
  void setCategory(int row, int category);
  void setAmount(int row, Money amount);
  // False for the only row left: the last row cannot be deleted.
  bool deleteRow(int row);

  Money rowSum() const;
  // The total less the rows.
  Money leftover() const { return total_ - rowSum(); }
  // The amount field of a row was left. Part of the amount typed into the
  // lowest row offers a new row holding the rest; true when one was added.
  bool amountLeft(int row);
  // A new leftover typed: the total becomes the rows and that much more.
  void takeLeftover(Money leftover) { total_ = rowSum() + leftover; }

  // The check of OK, in order; row is the first row without a category.
  Closing checkClosing(int& row) const;
  // The answer Yes to the question about the total.
  void totalFollowsRows() { total_ = rowSum(); }
  // Rows with a category and an amount of at least a cent, in row order.
  std::vector<SplitLine> chosenRows() const;

 private:
  std::vector<Row> rows_;
  Money total_;
  bool modified_ = false;
};

}  // namespace sentor
