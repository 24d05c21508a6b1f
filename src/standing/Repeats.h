#pragma once
// The standing orders window: the register window run on the order tables,
// with the period chooser and without the filter, the export and the balance
// line (a template has no balance). Nothing of the register is redone here.

#include "register/RegisterWindow.h"

namespace sentor {

class TFRepeats : public RegisterWindow {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 70;

  explicit TFRepeats(QWidget* parent = nullptr);

  // The register's setup for the standing orders.
  static RegisterSetup Setup();
};

}  // namespace sentor
