/*
 * Keeps the split rows and their total as plain data and applies the rules for adding, deleting,
 * leftover rows and closing. Row edits and deletions set the modified flag; adding a row sets it
 * only when the row carries an amount.
 */
#include "register/SplitSheet.h"

namespace sentor {

void SplitSheet::addRow(int category, Money amount) {
  // Category ids below 1 are stored as 0, meaning none.
  rows_.push_back({category > 0 ? category : 0, amount});
  if (!amount.isZero()) modified_ = true;
}

void SplitSheet::setCategory(int row, int category) {
  rows_.at(static_cast<size_t>(row)).category = category;
  modified_ = true;
}

void SplitSheet::setAmount(int row, Money amount) {
  rows_.at(static_cast<size_t>(row)).amount = amount;
  modified_ = true;
}

bool SplitSheet::deleteRow(int row) {
  if (numRows() <= 1 || row < 0 || row >= numRows()) return false;
  rows_.erase(rows_.begin() + row);
  modified_ = true;
  return true;
}

Money SplitSheet::rowSum() const {
  Money sum;
  for (const Row& r : rows_) sum += r.amount;
  return sum;
}

// Only a positive leftover on the last row adds a row holding it: total 100 with rows summing 60
// adds a row of 40.
bool SplitSheet::amountLeft(int row) {
  const Money rest = leftover();
  if (rest <= Money() || row != numRows() - 1) return false;
  addRow(0, rest);
  return true;
}

// The total is checked before the categories, and row is written only for NoCategory.
SplitSheet::Closing SplitSheet::checkClosing(int& row) const {
  if (!leftover().isZero()) return Closing::TotalDiffers;
  for (int i = 0; i < numRows(); ++i) {
    if (rows_[static_cast<size_t>(i)].category == 0 && !rows_[static_cast<size_t>(i)].amount.isZero()) {
      row = i;
      return Closing::NoCategory;
    }
  }
  return Closing::Ok;
}

std::vector<SplitLine> SplitSheet::chosenRows() const {
  std::vector<SplitLine> out;
  for (const Row& r : rows_)
    if (r.category > 0 && !r.amount.isZero()) out.push_back({r.category, r.amount});
  return out;
}

}  // namespace sentor
