#pragma once
// The accounts editor "Kontode haldus": the household's accounts with their
// type and owner chosen from drop-down lists; a deleted account keeps its row
// with the id negated, so that it and its entries drop out of every list.

#include "reference/GridEditorDialog.h"
#include "reference/EditableTable.h"

namespace sentor {

// The accounts as an editable table in the given transaction.
class AccountsTable : public EditableTable {
  Q_OBJECT
 public:
  AccountsTable(db::Connection& conn, db::Transaction& tra, QObject* parent = nullptr);

  db::Query QAccounts;
  db::Query AccTypes;   // the type list
  db::Query AccGroups;  // the owner list, the whole family included

  // Reads the two lists into the drop-down columns.
  void OpenLists();
  void CloseLists();
  // A database error while posting: the refusal to delete an account in use
  // gets its own message and the deletion is given up. Returns whether handled.
  static bool HandlePostError(const db::DbError& error, RowState state);

  enum Column { colName, colType, colNumber, colBalance, colOwner };
};

class TDModule;

// The accounts editor; forms.ini and the menu know it by its old key.
class AccountsDialog : public GridEditorDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFAndmeloend")
 public:
  explicit AccountsDialog(TDModule& dm, QWidget* parent = nullptr);
  ~AccountsDialog() override;

  AccountsTable& Accounts() { return *accounts_; }

 protected:
  void BindData() override;
  void CloseData() override;

 private:
  AccountsTable* accounts_;
};

}  // namespace sentor
