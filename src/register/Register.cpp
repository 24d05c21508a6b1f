#include "register/Register.h"

#include "core/WindowRegistry.h"
#include "register/Transfers.h"

namespace sentor {

void RegisterRegisterWindows() {
  RegisterChild<TFTransfers>();
}

}  // namespace sentor
