/*
 * Hands the six report and chart window types to the window registry, one RegisterChild call each,
 * so that the main window can open them.
 */
#include "reports/Reports.h"

#include "widgets/WindowRegistry.h"
#include "reports/AnnualReportWindow.h"
#include "reports/BudgetChartWindow.h"
#include "reports/ExpenseChartWindow.h"
#include "reports/MonthlyReportWindow.h"
#include "reports/PayeeListWindow.h"

namespace sentor {

void RegisterReportWindows() {
  RegisterChild<MonthlyReportWindow>();
  RegisterChild<AnnualReportWindow>();
  RegisterChild<PayeeListWindow>();
  RegisterChild<PayerListWindow>();
  RegisterChild<BudgetChartWindow>();
  RegisterChild<ExpenseChartWindow>();
}

}  // namespace sentor
