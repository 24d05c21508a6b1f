#pragma once
// One statement import as the import window runs it. Every importable line is
// written at once as a provisional entry in the session's own transaction;
// the user's choices update those entries; Confirm deletes the entries not
// chosen, teaches the payees' categories and commits; Cancel, or the end of
// the session without Confirm, leaves the book exactly as it was.

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/Money.h"
#include "db/FbDatabase.h"
#include "import/BankStatement.h"
#include "import/ImportLine.h"
#include "import/PayeeLearning.h"
#include "import/StatementFile.h"
#include "register/EntryWriter.h"

namespace sentor {

// "Ülekanne": the category text of a cash withdrawal written as a transfer.
extern const char* const kTransferText;

class ImportSession {
 public:
  explicit ImportSession(db::Connection& conn, ImportOptions options = {});
  db::Connection& connection() const { return conn_; }
  ~ImportSession();  // rolls back whatever was not confirmed
  ImportSession(const ImportSession&) = delete;
  ImportSession& operator=(const ImportSession&) = delete;

  enum class ReadOutcome {
    Read,       // every line was taken
    Refused,    // nothing was taken; another file may be read
    Stopped,    // a line could not be read: the lines before it stay listed and written
    Cancelled,  // the user stopped it: everything rolled back; another file may be read
  };
  struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Refused;
    bool formatRefused = false;           // the file's format was not recognised: table is worth showing
    StatementTable table;                 // as read
    std::vector<ImportMessage> messages;  // to show, in order
  };

  // Reports the lines done and the total every so often; false cancels.
  using Progress = std::function<bool(int done, int total)>;

  // Reads the file and writes its importable lines. Once a file was taken
  // (Read or Stopped) no other can be read in this session.
  ReadResult readFile(const QString& fileName, const Progress& progress = {});
  bool fileTaken() const { return taken_; }

  int rowCount() const { return static_cast<int>(rows_.size()); }
  const ImportLine& line(int row) const { return rows_.at(static_cast<size_t>(row)).line; }
  const AccountRef& account() const { return account_; }

  // Whether a row's category can be chosen.
  enum class Choice {
    Allowed,
    Ignored,  // the direction of the line is unknown: nothing happens
    Cash,     // "Sularaha väljavõtul ei ole kulujaotust"
  };
  Choice canChoose(int row) const;
  static QString cashChoiceMessage();
  // The stored split lines of the row's entry, for the split editor.
  std::vector<SplitLine> currentSplit(int row);
  // What the split editor gave back (total and rows, amounts without sign):
  // the row's entry takes them, and rows of the same payee key (of exactly
  // the same payee when learning is by name) still without a category take
  // the first category for their own amount.
  // Throws db::DbError; the rows written before the error stay.
  void applySplit(int row, Money total, const std::vector<SplitLine>& rows);

  // Only rows that can be imported may change their box.
  bool canToggle(int row) const;
  void setImport(int row, bool on);

  // OK: deletes the entries of unchecked or uncategorised rows (a cash
  // withdrawal with both legs), records the payees' categories and commits.
  // Returns the message to show (at most one). Cancelled by progress: rolls back
  // everything and returns nothing; the session is over either way.
  std::vector<ImportMessage> confirm(const Progress& progress = {});
  bool confirmed() const { return confirmed_; }
  // Cancel: nothing of the import stays.
  void cancel();

 private:
  struct Row {
    ImportLine line;
    qint64 pair = 0;  // a cash withdrawal's transfer pair
  };
  void reset();
  void writeLine(Row& row, qint64 lineId);
  QString categoryName(int id);
  bool report(const Progress& progress, int done, int total) const;

  db::Connection& conn_;
  ImportOptions options_;
  db::Transaction tra_;
  // The whole import is one write, from the session's start to OK or Cancel.
  std::optional<db::TransactionGuard> guard_;
  EntryWriter entries_;
  EntryWriter::Batch batch_;
  std::unique_ptr<db::Query> learn_;
  std::unique_ptr<db::Query> moreUses_;
  std::vector<Row> rows_;
  AccountRef account_;
  bool taken_ = false;
  bool confirmed_ = false;
};

}  // namespace sentor
