#include "reference/Reference.h"

#include "core/Notifications.h"
#include "widgets/WindowRegistry.h"
#include "reference/AccountsDialog.h"
#include "reference/BudgetStructureDialog.h"
#include "reference/OwnersDialog.h"

namespace sentor {

void RegisterReferenceWindows() {
  // The windows that show accounts or categories hear of a change only when
  // the editor kept one.
  RegisterModal<AccountsDialog>([](const AccountsDialog& d) { return d.Saved() ? Notices{AccountsChanged} : Notices{}; });
  RegisterModal<OwnersDialog>();
  RegisterModal<BudgetStructureDialog>(
      [](const BudgetStructureDialog& d) { return d.Saved() ? Notices{ExpenseTypesChanged} : Notices{}; });
}

}  // namespace sentor
