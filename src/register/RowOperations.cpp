/*
 * Deletes and moves register rows through an EntryWriter on one shared transaction. run gives each
 * row its own TransactionGuard, committed after that row's write. It counts the rows done and
 * stops at the first DbError, keeping its text. move first reads every row as stored, inside one
 * guard, and checks each transfer partner's account; a match refuses the whole run before any
 * write.
 */
#include "register/RowOperations.h"

#include "register/EntryList.h"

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
      // Rows after the failing one are not tried; done counts only the committed rows.
      r.error = e.text();
      break;
    }
  }
  return r;
}

RowRun RowOperations::remove(const std::vector<EntryRow>& rows) {
  return run(rows, [this](const EntryRow& row) {
    // Both legs of a transfer go, and only these two.
    writer_.deleteEntry(row.id);
  });
}

const char* const RowOperations::kMoveOntoPartner =
    "Ülekannet ei saa teisaldada kontole, kus on selle teine pool: ülekanne peab jääma kahe erineva konto vahele. "
    "Midagi ei muudetud.";

RowRun RowOperations::move(const std::vector<EntryRow>& rows, int accountId) {
  RowRun r;
  try {
    std::vector<qint64> ids;
    ids.reserve(rows.size());
    for (const EntryRow& row : rows) ids.push_back(row.id);
    db::TransactionGuard read(tra_);
    for (const EntryRow& stored : EntryList(tra_.connection(), tra_, writer_.tables()).rowsById(ids)) {
      const std::optional<EntryRow> partner = writer_.findPartner(stored);
      if (partner && partner->accid == accountId) r.refused = kMoveOntoPartner;
    }
    read.commit();
  } catch (const db::DbError& e) {
    r.error = e.text();
  }
  // A refusal or read error returns here, so nothing is written and done stays 0.
  if (!r.ok()) return r;
  return run(rows, [this, accountId](const EntryRow& row) { writer_.moveRow(row, accountId); });
}

std::vector<int> RowsToProcess(const std::vector<int>& selected, int currentRow) {
  if (selected.empty()) return currentRow >= 0 ? std::vector<int>{currentRow} : std::vector<int>{};
  // A selection {2, 5, 9} gives {9, 5, 2}.
  return std::vector<int>(selected.rbegin(), selected.rend());
}

}  // namespace sentor
