#include "register/Register.h"

#include "core/WindowRegistry.h"
#include "register/RegisterWindow.h"

namespace sentor {

void RegisterRegisterWindows() {
  RegisterChild<RegisterWindow>();
}

}  // namespace sentor
