#include "core/DueOrders.h"

namespace sentor {

QString DueOrdersCondition() {
  return QStringLiteral(
      "repeat.mdate<=:DATE and repeat.accid>-1 and (coalesce(repeat.ttype,0)<>0 or coalesce(repeat.income,0)<=0)");
}

}  // namespace sentor
