/*
 * Registers the three reference editors with the window registry as modal dialogs.
 */
#include "reference/Reference.h"

#include "widgets/WindowRegistry.h"
#include "reference/AccountsDialog.h"
#include "reference/BudgetStructureDialog.h"
#include "reference/OwnersDialog.h"

namespace sentor {

void RegisterReferenceWindows() {
  RegisterModal<AccountsDialog>();
  RegisterModal<OwnersDialog>();
  RegisterModal<BudgetStructureDialog>();
}

}  // namespace sentor
