#include "reports/Reports.h"

#include "core/WindowRegistry.h"
#include "reports/Expensemonthlyraport.h"
#include "reports/Expenseraport.h"

namespace sentor {

void RegisterReportWindows() {
  RegisterChild<TFExpenseMonthlyRaport>();
  RegisterChild<TFExpenseRaport>();
}

}  // namespace sentor
