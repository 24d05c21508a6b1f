#include "register/RowOperations.h"

namespace sentor {

template <typename F>
RowRun RowOperations::run(const std::vector<EntryRow>& rows, F&& write) {
  RowRun r;
  for (const EntryRow& row : rows) {
    try {
      db::TransactionGuard w(tra_);
      write(row);
      w.commit();
      ++r.done;
    } catch (const db::DbError& e) {
      r.error = e.text();
      break;
    }
  }
  return r;
}

RowRun RowOperations::Delete(const std::vector<EntryRow>& rows) {
  return run(rows, [this](const EntryRow& row) {
    // Both legs of a transfer go, and only these two.
    writer_.DeleteEntry(row.id);
  });
}

RowRun RowOperations::Move(const std::vector<EntryRow>& rows, int accountId) {
  return run(rows, [this, accountId](const EntryRow& row) { writer_.MoveRow(row.id, accountId); });
}

std::vector<int> RowsToProcess(const std::vector<int>& selected, int currentRow) {
  if (selected.empty()) return currentRow >= 0 ? std::vector<int>{currentRow} : std::vector<int>{};
  return std::vector<int>(selected.rbegin(), selected.rend());
}

}  // namespace sentor
