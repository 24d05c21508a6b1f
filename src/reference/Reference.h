#pragma once
// The reference-data editors, made known to the main menu.

namespace sentor {

// Registers the modal dialogs TFAndmeloend, TFAccountGroups and TFExpenseTypes.
void RegisterReferenceWindows();

}  // namespace sentor
