#pragma once
// Deleting and moving register rows. Each row is its own write, committed
// when made: a failure stops the run, and the rows done before it stay done.

#include "register/EntryWriter.h"

#include <QString>
#include <optional>
#include <vector>

namespace sentor {

struct RowRun {
  int done = 0;                  // rows finished before a failure (all of them without one)
  std::optional<QString> error;  // the database's text of the failure
  QString refused;               // nothing was done, for this reason to tell the user
  bool ok() const { return !error && refused.isEmpty(); }
};

class RowOperations {
 public:
  static const char* const kMoveOntoPartner;

  RowOperations(db::Transaction& tra, EntryWriter& writer) : tra_(tra), writer_(writer) {}

  // Deletes the rows in the order given. A transfer leg takes its partner,
  // in whichever account it is, with it; split lines go with their entry.
  RowRun remove(const std::vector<EntryRow>& rows);
  // Gives the rows another account. Only these rows move: the partner of a
  // transfer leg stays, and the split lines follow their entry's id. A leg
  // whose partner is in that account would make a transfer from an account to
  // itself: then nothing moves and the run is refused with kMoveOntoPartner.
  RowRun move(const std::vector<EntryRow>& rows, int accountId);

 private:
  template <typename F>
  RowRun run(const std::vector<EntryRow>& rows, F&& write);
  db::Transaction& tra_;
  EntryWriter& writer_;
};

// The list rows an operation takes: the selected rows from the last selected
// to the first, or the current row alone when none is selected (none at all
// without a current row).
std::vector<int> RowsToProcess(const std::vector<int>& selected, int currentRow);

}  // namespace sentor
