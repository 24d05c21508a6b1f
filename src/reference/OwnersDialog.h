#pragma once
// The owners editor "Kontode omanikud". The whole family (id 0) is not listed
// and cannot be changed; deleting an owner gives its accounts to the family.

#include "reference/Basicgrid.h"
#include "reference/EditableTable.h"

namespace sentor {

// The owners as an editable table over the given query (the data module's
// shared owner list), posting in the query's transaction.
class OwnersTable : public EditableTable {
  Q_OBJECT
 public:
  OwnersTable(db::Connection& conn, db::Transaction& tra, db::Query* query, QObject* parent = nullptr);
};

}  // namespace sentor

// The account owners editor; forms.ini and the menu know it by its old key.
class OwnersDialog : public TFBaseGridForm {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFAccountGroups")
 public:
  explicit OwnersDialog(QWidget* parent = nullptr);
  ~OwnersDialog() override;

  sentor::OwnersTable* Owners = nullptr;

 protected:
  void BindData() override;
  void CloseData() override;
  bool ConfirmDelete() override;

 private:
  void GiveQueryBack();
};
