#include "standing/StandingOrdersWindow.h"

#include "standing/Periods.h"

namespace sentor {

RegisterSetup StandingOrdersWindow::setup() {
  RegisterSetup s;
  s.tables = EntryTables::repeats();
  // The window has a member of the same name.
  for (const sentor::Period& p : kPeriods) s.periods.emplace_back(QString::fromUtf8(p.text), p.code);
  s.filterAndExport = false;
  s.balance = false;
  s.caption = QStringLiteral("Püsimaksed");
  s.helpContext = 70;  // the standing orders' own page
  return s;
}

StandingOrdersWindow::StandingOrdersWindow(TDModule& dm, QWidget* parent) : RegisterWindow(dm, setup(), parent) {
  setObjectName("FRepeats");
}

}  // namespace sentor
