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
    TotalDiffers,     // the rows do not add up to the total: ask whether the total follows them
    NoCategory,       // a row with an amount has no category
  };

  void SetTotal(Money total) { total_ = total; }
  Money Total() const { return total_; }
  bool Modified() const { return modified_; }
  void ClearModified() { modified_ = false; }

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const Row& RowAt(int i) const { return rows_.at(static_cast<size_t>(i)); }
  void AddRow(int category = 0, Money amount = Money());
  void SetCategory(int row, int category);
  void SetAmount(int row, Money amount);
  // False for the only row left: the last row cannot be deleted.
  bool DeleteRow(int row);

  Money RowSum() const;
  // The total less the rows.
  Money Leftover() const { return total_ - RowSum(); }
  // The amount field of a row was left. Part of the amount typed into the
  // lowest row offers a new row holding the rest; true when one was added.
  bool AmountLeft(int row);
  // A new leftover typed: the total becomes the rows and that much more.
  void TakeLeftover(Money leftover) { total_ = RowSum() + leftover; }

  // The check of OK, in order; row is the first row without a category.
  Closing CheckClosing(int& row) const;
  // The answer Yes to the question about the total.
  void TotalFollowsRows() { total_ = RowSum(); }
  // Rows with a category and an amount of at least a cent, in row order.
  std::vector<SplitLine> ChosenRows() const;

 private:
  std::vector<Row> rows_;
  Money total_;
  bool modified_ = false;
};

}  // namespace sentor
