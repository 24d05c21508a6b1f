#include "reference/Reference.h"

#include "core/Notifications.h"
#include "core/WindowRegistry.h"
#include "reference/Accountgroups.h"
#include "reference/Accounts.h"
#include "reference/Expensetypes.h"

namespace sentor {

void RegisterReferenceWindows() {
  // The windows that show accounts or categories hear of a change only when
  // the editor kept one.
  RegisterModal<TFAndmeloend>([](const TFAndmeloend& d) { return d.Saved() ? Notices{AccountsChanged} : Notices{}; });
  RegisterModal<TFAccountGroups>();
  RegisterModal<TFExpenseTypes>(
      [](const TFExpenseTypes& d) { return d.Saved() ? Notices{ExpenseTypesChanged} : Notices{}; });
}

}  // namespace sentor
