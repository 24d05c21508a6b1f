#pragma once
// The report windows this module offers the main menu.

namespace sentor {

// Registers "TFExpenseMonthlyRaport" (Kuu kokkuvõte) and "TFExpenseRaport"
// (Aasta kokkuvõte) as child windows of the main window.
void RegisterReportWindows();

}  // namespace sentor
