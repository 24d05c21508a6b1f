#include "register/SplitSheet.h"

namespace sentor {

void SplitSheet::AddRow(int category, Money amount) {
  rows_.push_back({category > 0 ? category : 0, amount});
  if (!amount.isZero()) modified_ = true;
}

void SplitSheet::SetCategory(int row, int category) {
  rows_.at(static_cast<size_t>(row)).category = category;
  modified_ = true;
}

void SplitSheet::SetAmount(int row, Money amount) {
  rows_.at(static_cast<size_t>(row)).amount = amount;
  modified_ = true;
}

bool SplitSheet::DeleteRow(int row) {
  if (RowCount() <= 1 || row < 0 || row >= RowCount()) return false;
  rows_.erase(rows_.begin() + row);
  modified_ = true;
  return true;
}

Money SplitSheet::RowSum() const {
  Money sum;
  for (const Row& r : rows_) sum += r.amount;
  return sum;
}

bool SplitSheet::AmountLeft(int row) {
  const Money rest = Leftover();
  if (rest <= Money() || row != RowCount() - 1) return false;
  AddRow(0, rest);
  return true;
}

SplitSheet::Closing SplitSheet::CheckClosing(int& row) const {
  if (!Leftover().isZero()) return Closing::TotalDiffers;
  for (int i = 0; i < RowCount(); ++i) {
    if (rows_[static_cast<size_t>(i)].category == 0 && !rows_[static_cast<size_t>(i)].amount.isZero()) {
      row = i;
      return Closing::NoCategory;
    }
  }
  return Closing::Ok;
}

std::vector<SplitLine> SplitSheet::ChosenRows() const {
  std::vector<SplitLine> out;
  for (const Row& r : rows_)
    if (r.category > 0 && !r.amount.isZero()) out.push_back({r.category, r.amount});
  return out;
}

}  // namespace sentor
