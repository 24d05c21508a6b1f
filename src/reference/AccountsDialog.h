#pragma once
// The accounts editor "Kontode haldus": the household's accounts with their
// type and owner chosen from drop-down lists; a deleted account keeps its row
// with the id negated, so that it and its entries drop out of every list.

#include "reference/AccountsTable.h"
#include "reference/GridEditorDialog.h"

namespace sentor {

class TDModule;

// The accounts editor; forms.ini and the menu know it by its old key.
class AccountsDialog : public GridEditorDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFAndmeloend")
 public:
  explicit AccountsDialog(TDModule& dm, QWidget* parent = nullptr);
  ~AccountsDialog() override;

  AccountsTable& accounts() { return *accounts_; }

 protected:
  void bindData() override;
  void closeData() override;

 private:
  AccountsTable* accounts_;
};

}  // namespace sentor
