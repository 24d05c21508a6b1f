#pragma once
// Which standing orders are due: one rule for the check after start-up and
// for the payment window, so that the window never opens with nothing to pay
// and the check never finds what the window will not pay.

#include "db/FbDatabase.h"

#include <QDate>
#include <QString>

namespace sentor {

// A condition on REPEAT rows, with :DATE the day: the order falls due on that
// day or earlier, its account is not deleted (negated id), and it is not the
// receiving leg of a transfer, which is paid with its paying leg.
QString DueOrdersCondition();

// Whether any order is due on that day (the check after start-up).
bool StandingOrdersDue(db::Connection& conn, db::Transaction& tra, const QDate& today);

}  // namespace sentor
