#pragma once
// The reference-data editors, made known to the main menu.

namespace sentor {

// Registers the modal dialogs AccountsDialog, OwnersDialog and TFExpenseTypes.
void RegisterReferenceWindows();

}  // namespace sentor
