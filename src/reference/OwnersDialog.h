#pragma once
// The owners editor "Kontode omanikud". The whole family (id 0) is not listed
// and cannot be changed; deleting an owner gives its accounts to the family.

#include "reference/GridEditorDialog.h"
#include "reference/EditableTable.h"

namespace sentor {

// The owners as an editable table over the given query (the data module's
// shared owner list), posting in the query's transaction.
class OwnersTable : public EditableTable {
  Q_OBJECT
 public:
  OwnersTable(db::Connection& conn, db::Transaction& tra, db::Query* query, QObject* parent = nullptr);
};

class TDModule;

// The account owners editor; forms.ini and the menu know it by its old key.
class OwnersDialog : public GridEditorDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFAccountGroups")
 public:
  explicit OwnersDialog(TDModule& dm, QWidget* parent = nullptr);
  ~OwnersDialog() override;

  OwnersTable& Owners() { return *owners_; }

 protected:
  void BindData() override;
  void CloseData() override;

 private:
  void GiveQueryBack();

  TDModule& dm_;
  OwnersTable* owners_;
};

}  // namespace sentor
