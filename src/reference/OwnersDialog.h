#pragma once
// The owners editor "Kontode omanikud". The whole family (id 0) is not listed
// and cannot be changed; deleting an owner gives its accounts to the family.

#include "reference/GridEditorDialog.h"
#include "reference/OwnersTable.h"

namespace sentor {

class TDModule;

// The account owners editor; forms.ini and the menu know it by its old key.
class OwnersDialog : public GridEditorDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFAccountGroups")
 public:
  explicit OwnersDialog(TDModule& dm, QWidget* parent = nullptr);
  ~OwnersDialog() override;

  OwnersTable& owners() { return *owners_; }

 private:
  OwnersTable* owners_;
};

}  // namespace sentor
