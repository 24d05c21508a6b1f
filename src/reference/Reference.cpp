#include "reference/Reference.h"

#include "core/WindowRegistry.h"
#include "reference/Accountgroups.h"
#include "reference/Accounts.h"
#include "reference/Expensetypes.h"

namespace sentor {

namespace {
template <class Dialog>
void runModal(QWidget* owner) {
  auto* dialog = new Dialog(owner);
  dialog->exec();
  delete dialog;
}
}  // namespace

void RegisterReferenceWindows() {
  RegisterDialog("TFAndmeloend", &runModal<TFAndmeloend>);
  RegisterDialog("TFAccountGroups", &runModal<TFAccountGroups>);
  RegisterDialog("TFExpenseTypes", &runModal<TFExpenseTypes>);
}

}  // namespace sentor
