#include "register/Register.h"

#include "core/WindowRegistry.h"
#include "register/Transfers.h"

namespace sentor {

void RegisterRegisterWindows() {
  RegisterChild("TFTransfers", [] { return new TFTransfers; });
}

}  // namespace sentor
