#include "standing/Repeats.h"

#include "standing/Periods.h"

namespace sentor {

RegisterSetup TFRepeats::Setup() {
  RegisterSetup s;
  s.tables = EntryTables::Repeats();
  // The window has a member of the same name.
  for (const sentor::Period& p : kPeriods) s.periods.emplace_back(QString::fromUtf8(p.text), p.code);
  s.filterAndExport = false;
  s.balance = false;
  s.caption = QStringLiteral("Püsimaksed");
  s.helpContext = kHelpContext;
  return s;
}

TFRepeats::TFRepeats(QWidget* parent) : RegisterWindow(Setup(), parent) { setObjectName("FRepeats"); }

}  // namespace sentor
