#include "reference/Reference.h"

#include "core/Notifications.h"
#include "core/WindowRegistry.h"
#include "reference/OwnersDialog.h"
#include "reference/AccountsDialog.h"
#include "reference/Expensetypes.h"

namespace sentor {

void RegisterReferenceWindows() {
  // The windows that show accounts or categories hear of a change only when
  // the editor kept one.
  RegisterModal<AccountsDialog>([](const AccountsDialog& d) { return d.Saved() ? Notices{AccountsChanged} : Notices{}; });
  RegisterModal<OwnersDialog>();
  RegisterModal<TFExpenseTypes>(
      [](const TFExpenseTypes& d) { return d.Saved() ? Notices{ExpenseTypesChanged} : Notices{}; });
}

}  // namespace sentor
