#pragma once
// The reference-data editors, made known to the main menu.

namespace sentor {

// Registers the modal dialogs AccountsDialog, OwnersDialog and BudgetStructureDialog.
void RegisterReferenceWindows();

}  // namespace sentor
