/*
 * Adds the entries register window to the window registry, built through RegisterWindow::make.
 */
#include "register/Register.h"

#include "widgets/WindowRegistry.h"
#include "register/RegisterWindow.h"

namespace sentor {

void RegisterRegisterWindows() {
  RegisterChild<RegisterWindow>([](TDModule& dm) -> QWidget* { return RegisterWindow::make<RegisterWindow>(dm); });
}

}  // namespace sentor
