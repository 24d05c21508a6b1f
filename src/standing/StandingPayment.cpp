/*
 * Pays the due standing orders provisionally inside one transaction. open takes a
 * TransactionGuard, and readDue then fetches the due orders by date, stamps each order's due date
 * so that a lock held elsewhere fails at once, writes its entry or transfer, and keeps a PayoffRow
 * for it. The edit methods change those rows and entries while the guard stays open. confirm moves
 * the paid orders on, deletes the entries of the unpaid ones, puts those orders off and commits;
 * cancel and the destructor drop the guard. Lock, deadlock and update-conflict errors are rethrown
 * with kBusy as their text and the original codes.
 */
#include "standing/StandingPayment.h"

#include "core/DueOrders.h"
#include "standing/Periods.h"

namespace sentor {

const char* const StandingPayment::kPastDate = "Kuupäev ei saa olla minevikus";
const char* const StandingPayment::kBadNumber = "Vigane arv";
const char* const StandingPayment::kBusy =
    "Püsimakseid muudetakse või tasutakse praegu teises aknas või teises programmis.\n"
    "Palun lõpetage seal töö ja proovige uuesti.";

namespace {

constexpr long kErrDeadlock = 335544336;        // isc_deadlock
constexpr long kErrUpdateConflict = 335544451;  // isc_update_conflict

// True when any of the three conflict codes is among the error's codes; open and confirm use it to
// choose the kBusy text.
bool heldElsewhere(const db::DbError& e) {
  return e.hasCode(db::kErrLockConflict) || e.hasCode(kErrDeadlock) || e.hasCode(kErrUpdateConflict);
}

}  // namespace

StandingPayment::StandingPayment(db::Connection& conn, const QDate& today)
    : conn_(conn),
      tra_(conn, db::Transaction::Isolation::ReadCommitted),
      entries_(conn, tra_, EntryTables::movements()),
      orders_(conn, tra_, EntryTables::repeats()),
      today_(today) {}

// The guard rolls back what was not confirmed.
StandingPayment::~StandingPayment() = default;

void StandingPayment::open() {
  rows_.clear();
  // The guard exists before readDue writes anything, so a failure part way through is undone by
  // resetting it.
  guard_.emplace(tra_);
  try {
    readDue();
  } catch (const db::DbError& e) {
    // Rows and guard are dropped together, so no row is left pointing at an entry of the abandoned
    // write.
    rows_.clear();
    guard_.reset();
    if (heldElsewhere(e)) throw db::DbError(kBusy, e.codes());
    throw;
  }
}

void StandingPayment::readDue() {
  db::Query due(conn_, tra_,
                "select id,accid,mdate,benname,details,income,ttype,pair,period from repeat where " +
                    DueOrdersCondition() + " order by mdate,id");
  due.setParam("DATE", today_);
  const auto found = due.fetchAll();
  // lines and other are prepared once and run again for each order with new parameters.
  db::Query lines(conn_, tra_,
                  "SELECT ID, MASTER_ID, AMOUNT, EXPENSE FROM REPEAT_DETAILS where master_id=:ID order by ID");
  // The other leg of a transfer shares PAIR and sits on another account; only the first one found
  // is used.
  db::Query other(conn_, tra_, "select id,accid,benname from repeat where pair=:PAIR and accid!=:AID");
  for (const auto& f : found) {
    PayoffRow r;
    r.repeatId = f[0].asInt();
    r.accid = static_cast<int>(f[1].asInt());
    r.due = f[2].asDate();
    r.benName = f[3].asString();
    r.details = f[4].asString();
    r.amount = f[5].asMoney();
    r.ttype = static_cast<int>(f[6].asInt());
    r.pair = f[7].asInt();
    r.period = static_cast<int>(f[8].asInt());
    // Taken for this payment: another window or program that holds the order
    // is reported at once instead of being waited for.
    setDue(r.repeatId, r.accid, r.due);
    std::vector<SplitLine> split;
    QString otherBen;
    int otherAcc = 0;
    if (r.isTransfer()) {
      // A transfer with no PAIR, or with no other leg, keeps otherRepeatId 0, and storeTransfer is
      // then given no other account.
      if (r.pair) {
        other.setParam("PAIR", r.pair);
        other.setParam("AID", r.accid);
        const auto legs = other.fetchAll();
        if (!legs.empty()) {
          r.otherRepeatId = legs[0][0].asInt();
          otherAcc = static_cast<int>(legs[0][1].asInt());
          r.otherAccid = otherAcc;
          otherBen = legs[0][2].asString();
          setDue(r.otherRepeatId, otherAcc, r.due);
        }
      }
    } else {
      lines.setParam("ID", r.repeatId);
      for (const auto& l : lines.fetchAll()) split.push_back({static_cast<int>(l[3].asInt()), l[2].asMoney()});
    }
    // The entries are written before the row is stored, so each row in rows_ already carries its
    // entryId.
    writeEntries(r, split, otherBen, otherAcc);
    rows_.push_back(r);
  }
}

void StandingPayment::writeEntries(PayoffRow& r, const std::vector<SplitLine>& split, const QString& otherBen,
                                   int otherAcc) {
  EntryRow e{0, r.accid, r.due, r.benName, r.details, r.amount, r.ttype, r.pair, std::nullopt};
  if (r.isTransfer()) {
    // Each payment is a transfer of its own: the order's PAIR is the same at
    // every payment and would tie them all into one.
    r.otherEntryId = entries_.storeTransfer(e, r.otherRepeatId ? std::optional<int>(otherAcc) : std::nullopt, otherBen);
    r.entryId = e.id;
    return;
  }
  r.entryId = entries_.storeRow(e);
  entries_.storeLines(r.entryId, split);
}

void StandingPayment::setPay(int row, bool pay) {
  PayoffRow& r = rows_.at(row);
  r.pay = pay;
  // Paying again clears the date, so confirm moves the order on by its period instead of putting
  // it off.
  if (pay) r.putOff.reset();
  else r.putOff = today_.addDays(1);
}

QString StandingPayment::setPutOff(int row, const QDate& date) {
  PayoffRow& r = rows_.at(row);
  // An invalid date is refused with the same message as a past one; today itself is accepted.
  if (!date.isValid() || date < today_) return kPastDate;
  r.putOff = date;
  return QString();
}

QString StandingPayment::setTransferAmount(int row, const QString& text) {
  PayoffRow& r = rows_.at(row);
  std::optional<Money> v = Money::parse(text);
  if (!v) return kBadNumber;
  // Typing 25 stores -25 on the paying entry and +25 on the receiving one; a negative value or
  // zero is kept as typed.
  if (*v > Money()) v = -*v;
  entries_.setIncome(r.entryId, r.accid, *v);
  if (r.otherEntryId) entries_.setIncome(r.otherEntryId, r.otherAccid, -*v);
  r.amount = *v;
  return QString();
}

std::vector<SplitLine> StandingPayment::entryLines(int row) { return entries_.readLines(rows_.at(row).entryId); }

void StandingPayment::resplit(int row, Money total, const std::vector<SplitLine>& lines) {
  PayoffRow& r = rows_.at(row);
  // The amount is the total's absolute value times ttype, so any sign the editor gives the total
  // is ignored.
  const Money amount = total.abs() * r.ttype;
  entries_.storeLines(r.entryId, lines);
  entries_.setIncome(r.entryId, r.accid, amount);
  r.amount = amount;
}

void StandingPayment::confirm() {
  try {
    for (const PayoffRow& r : rows_) {
      if (r.pay) {
        // The step starts from the order's own due date, not today: a monthly order due on 10
        // March moves to 10 April even when it is paid in May.
        const QDate next = NextDueDate(r.due, r.period);
        setDue(r.repeatId, r.accid, next);
        if (r.otherRepeatId) setDue(r.otherRepeatId, r.otherAccid, next);
        continue;
      }
      // setPay(false) always sets putOff; tomorrow is used only when no date was kept.
      const QDate later = r.putOff.value_or(today_.addDays(1));
      entries_.deleteRow(r.entryId, r.accid);
      setDue(r.repeatId, r.accid, later);
      if (r.otherEntryId) entries_.deleteRow(r.otherEntryId, r.otherAccid);
      if (r.otherRepeatId) setDue(r.otherRepeatId, r.otherAccid, later);
    }
    // The guard is reset after the commit, so cancel and the destructor find nothing left to undo.
    if (guard_) guard_->commit();
    guard_.reset();
  } catch (const db::DbError& e) {
    // The guard is kept on failure, so the dialog can still cancel.
    if (heldElsewhere(e)) throw db::DbError(kBusy, e.codes());
    throw;
  }
}

// With no guard left (after a commit or a failed open) this does nothing.
void StandingPayment::cancel() { guard_.reset(); }

void StandingPayment::setDue(qint64 repeatId, int accountId, const QDate& date) {
  orders_.setDate(repeatId, accountId, date);
}

}  // namespace sentor
