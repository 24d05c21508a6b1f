#pragma once
// The entries register's windows, as the main menu finds them.

namespace sentor {

// Registers RegisterWindow (the register window) with the window registry.
void RegisterRegisterWindows();

}  // namespace sentor
