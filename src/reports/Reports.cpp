#include "reports/Reports.h"

#include "core/WindowRegistry.h"
#include "reports/Budgetgraph.h"
#include "reports/Companyraport.h"
#include "reports/Expensemonthlyraport.h"
#include "reports/Expenseraport.h"
#include "reports/Piegraph.h"

namespace sentor {

void RegisterReportWindows() {
  RegisterChild("TFExpenseMonthlyRaport", [] { return new TFExpenseMonthlyRaport; });
  RegisterChild("TFExpenseRaport", [] { return new TFExpenseRaport; });
  RegisterChild("TFCompanyRaport", [] { return new TFCompanyRaport; });
  RegisterChild("TFCompanyIncomeRaport", [] { return new TFCompanyIncomeRaport; });
  RegisterChild("TFBudgetGraph", [] { return new TFBudgetGraph; });
  RegisterChild("TFPieGraph", [] { return new TFPieGraph; });
}

}  // namespace sentor
