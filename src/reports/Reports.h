#pragma once
// The report windows this module offers the main menu.

namespace sentor {

// Registers the reports and charts as child windows of the main window:
// "TFExpenseMonthlyRaport" (Kuu kokkuvõte), "TFExpenseRaport" (Aasta
// kokkuvõte), "TFCompanyRaport" (Saajate nimekiri), "TFCompanyIncomeRaport"
// (Raha maksjate nimekiri), "TFBudgetGraph" (Eelarve järgimine) and
// "TFPieGraph" (Kulude jaotus).
void RegisterReportWindows();

}  // namespace sentor
