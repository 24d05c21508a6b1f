#pragma once
// The standing orders window: the register window run on the order tables,
// with the period chooser and without the filter, the export and the balance
// line (a template has no balance). Nothing of the register is redone here.

#include "register/RegisterWindow.h"

namespace sentor {

// "Püsimaksed"; the menu and forms.ini know it by its old key.
class StandingOrdersWindow : public RegisterWindow {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFRepeats")
 public:
  explicit StandingOrdersWindow(TDModule& dm, QWidget* parent = nullptr);

  // The register's setup for the standing orders.
  static RegisterSetup setup();
};

}  // namespace sentor
