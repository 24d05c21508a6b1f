#pragma once
// Every module's windows made known to the main window: the program's start,
// and whatever starts the program as it does (a benchmark, the window tests).

#include "budget/BudgetDialog.h"
#include "import/ImportWindow.h"
#include "main/MainWindow.h"
#include "reference/Reference.h"
#include "register/Register.h"
#include "reports/Reports.h"
#include "standing/StandingPaymentDialog.h"

namespace sentor {

inline void RegisterEveryWindow() {
  RegisterMainWindows();
  RegisterBudgetWindows();
  RegisterImportWindows();
  RegisterReferenceWindows();
  RegisterRegisterWindows();
  RegisterReportWindows();
  RegisterStandingWindows();
}

}  // namespace sentor
