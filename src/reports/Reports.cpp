#include "reports/Reports.h"

#include "core/WindowRegistry.h"
#include "reports/Budgetgraph.h"
#include "reports/Companyraport.h"
#include "reports/Expensemonthlyraport.h"
#include "reports/Expenseraport.h"
#include "reports/Piegraph.h"

namespace sentor {

void RegisterReportWindows() {
  RegisterChild<TFExpenseMonthlyRaport>();
  RegisterChild<TFExpenseRaport>();
  RegisterChild<TFCompanyRaport>();
  RegisterChild<TFCompanyIncomeRaport>();
  RegisterChild<TFBudgetGraph>();
  RegisterChild<TFPieGraph>();
}

}  // namespace sentor
