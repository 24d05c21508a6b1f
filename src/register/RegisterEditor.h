#pragma once
// The register without its window: the accounts and the rows of the chosen
// one, the row the entry editor shows, whether it holds a new entry or
// changes to a stored one, the pending split, saving before an entry is left,
// and beginning a new entry of a kind. The register window is a view over
// it; the standing orders window runs it on its own tables and periods.
//
// Operations return an Outcome: ok, or the message a window shows. A message
// may come with ok too (a notice, or a list that could not be read again
// after a save that went through).

#include "register/EntryList.h"
#include "register/EntryWriter.h"
#include "register/RegisterFilter.h"
#include "register/RegisterModel.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sentor {

struct RegisterAccount {
  int id = 0;
  QString name;
  Money balance;  // the opening balance
};

// What the editor's fields hold, as the user left them.
struct EditorFields {
  QString date;     // as typed
  QString corresp;  // the payer or payee
  QString details;
  QString amount;         // as typed, signed as the tab counts money
  int categoryId = 0;     // the category chosen; 0 for none
  QString category;       // what the chooser shows: a name, kSplitText or ""
  int otherAccount = -1;  // transfer: position of the other account, -1 for none
  int period = -1;        // position in the periods, -1 for none
};

// The balance line under the list.
struct BalanceLine {
  bool filtered = false;  // the sum of the rows shown ("Kokku:"), not the balance ("Jääk:")
  bool shown = true;      // conditions on split lines leave no total to tell
  Money value;
};

class RegisterEditor {
 public:
  struct Outcome {
    bool ok = true;
    QString message;
  };
  // The name the category chooser of a kind shows for an id; empty when the
  // id is not in its tree.
  using CategoryNames = std::function<QString(int kind, int id)>;
  // Period choices of the standing orders: text and code.
  using Periods = std::vector<std::pair<QString, int>>;

  RegisterEditor(db::Connection& conn, EntryTables tables, Periods periods = {});
  ~RegisterEditor();
  RegisterEditor(const RegisterEditor&) = delete;
  RegisterEditor& operator=(const RegisterEditor&) = delete;

  // The account list every register chooses from (id > -1).
  static const char* const kAccountsSql;
  // The accounts as the account query returns them (id > -1), in its order.
  static std::vector<RegisterAccount> readAccounts(db::Query& accounts);
  // The same, read with kAccountsSql in the given transaction.
  static std::vector<RegisterAccount> readAccounts(db::Connection& conn, db::Transaction& tra);
  // What a register says when there is no account to show.
  static const char* const kNoAccounts;

  // Writes go through writer() in writeTransaction(), each committed when
  // it is made; the list and the stored lines are read in the window's
  // read-only transaction, which may stay open.
  EntryWriter& writer() { return *writer_; }
  EntryList& entries() { return *entries_; }
  db::Transaction& writeTransaction() { return *writeTra_; }
  RegisterModel& list() { return *list_; }
  const Periods& periods() const { return periods_; }
  void setCategoryNames(CategoryNames names) { categoryNames_ = std::move(names); }

  // ---- Accounts and the list ----------------------------------------------
  const std::vector<RegisterAccount>& accounts() const { return accounts_; }
  int account() const { return account_; }  // position; -1 before opening
  int accountId() const;
  QString accountName() const;
  // Takes the accounts, chooses the first and shows its newest row. Not ok
  // without accounts.
  Outcome open(std::vector<RegisterAccount> accounts);
  // Another account: a pending edit is saved first under the account it was
  // begun on; the newest row of the new one is shown.
  Outcome chooseAccount(int position);
  // The accounts were changed elsewhere. The account shown stays chosen; when
  // it is gone, an edit pending on it is dropped with a message and the first
  // account is shown. Not ok when no account is left.
  Outcome accountsChanged(std::vector<RegisterAccount> accounts);
  // The list narrowed by a filter; a pending entry is saved first. A list
  // left empty leaves the editor empty too.
  Outcome applyFilter(const RegisterFilter& filter);
  const RegisterFilter& filter() const { return filter_; }
  // Rows were deleted or moved: the list is read again and the row nearest
  // to where they were is shown.
  Outcome rowsChanged(int nearRow);
  // Rows were written elsewhere: the list is read again and the row shown
  // shows what is stored now, so that a save cannot put old values back. An
  // edit in progress is left as the user has it.
  Outcome entriesChanged();
  // Nothing before an account is chosen; throws db::DbError.
  std::optional<BalanceLine> readBalance();

  // ---- The entry being edited ------------------------------------------------
  int row() const { return isNew_ ? -1 : row_; }  // the list row shown; -1 for a new entry or none
  bool isNew() const { return isNew_; }
  bool modified() const { return modified_; }
  int kind() const { return kind_; }
  qint64 editedRowId() const { return isNew_ ? 0 : editRowId_; }
  const EditorFields& fields() const { return fields_; }
  const std::vector<SplitLine>& pendingSplit() const { return pendingSplit_; }
  const std::vector<Suggestion>& suggestions() const { return suggestions_; }

  // Fills the editor from a list row (the list's current row changed).
  Outcome showRow(int row);
  // Before the entry is left: a changed entry is saved; a begun one with
  // nothing in it is let go. Not ok when the save was refused or failed.
  Outcome leaveEntry();
  // Another tab: the entry is left as above, then a new one of that kind is
  // begun. A refused save keeps the kind.
  Outcome chooseKind(int kind);
  // The tab shown clicked again: the same, on the kind shown.
  Outcome clickKind();
  // A new blank entry of the kind shown.
  Outcome beginNew();
  Outcome save();
  // Drops the changes: a new entry goes, a stored row shows as stored.
  Outcome discard();

  // The user's changes to the fields.
  void setDate(const QString& text);
  void setCorresp(const QString& text);
  void setDetails(const QString& text);
  void setAmount(const QString& text);
  void setCategory(int id, const QString& shown);
  void setOtherAccount(int position);
  void setPeriod(int position);
  // A remembered correspondent picked: fills what is still empty.
  void acceptSuggestion(const Suggestion& c);
  // The category tree changed: the chosen category shows its name again (or
  // nothing when it is gone). Not a change of the entry.
  void categoriesChanged();

  // The split for the split editor: the pending one, else the stored lines of
  // the row shown. Throws db::DbError.
  const std::vector<SplitLine>& splitToEdit();
  // The split editor closed with OK.
  void takeSplit(Money total, std::vector<SplitLine> rows);

  // Ends the window's reader; throws db::DbError.
  void close();

 private:
  Outcome reload(qint64 selectId);
  // The newest row of the list, or an empty editor when there is none.
  Outcome showNewest();
  // The row nearest to `at` after the list changed, or an empty editor when
  // the list is empty.
  Outcome showNear(int at);
  EntryDraft draft() const;
  QString categoryName(int kind, int id) const;
  void clearFields();

  std::unique_ptr<db::Transaction> tra_;
  std::unique_ptr<db::Transaction> writeTra_;
  std::unique_ptr<EntryWriter> writer_;
  std::unique_ptr<EntryWriter> stored_;  // reads the stored lines and payees through tra_
  std::unique_ptr<EntryList> entries_;
  std::unique_ptr<RegisterModel> list_;
  Periods periods_;
  CategoryNames categoryNames_;

  std::vector<RegisterAccount> accounts_;
  int account_ = -1;
  RegisterFilter filter_;

  int row_ = -1;
  bool isNew_ = false;
  bool modified_ = false;
  int kind_ = kindIncome;
  qint64 editRowId_ = 0;
  qint64 editPair_ = 0;
  bool editReceiving_ = false;
  qint64 rowBeforeNew_ = 0;
  EditorFields fields_;
  std::vector<SplitLine> pendingSplit_;
  std::vector<Suggestion> suggestions_;
};

}  // namespace sentor
