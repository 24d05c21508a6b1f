#include "reports/Reports.h"

#include "core/WindowRegistry.h"
#include "reports/Budgetgraph.h"
#include "reports/Companyraport.h"
#include "reports/MonthlyReportWindow.h"
#include "reports/AnnualReportWindow.h"
#include "reports/Piegraph.h"

namespace sentor {

void RegisterReportWindows() {
  RegisterChild<MonthlyReportWindow>();
  RegisterChild<AnnualReportWindow>();
  RegisterChild<TFCompanyRaport>();
  RegisterChild<TFCompanyIncomeRaport>();
  RegisterChild<TFBudgetGraph>();
  RegisterChild<TFPieGraph>();
}

}  // namespace sentor
