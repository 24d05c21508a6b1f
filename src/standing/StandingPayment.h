#pragma once
// Paying the standing orders that have fallen due. Opening writes an entry for
// every due order inside a transaction of its own; the user's choices change
// those entries; Confirm moves the orders' due dates on and commits, Cancel
// (or dropping the object) rolls everything back, so a book is never left
// half paid.

#include "common/Money.h"
#include "db/FbDatabase.h"
#include "register/EntryWriter.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace sentor {

// One due order (for a transfer, its paying leg) and the entries written for it.
struct PayoffRow {
  bool pay = true;
  QDate due;  // the order's due date, the entry's date
  QString benName;
  QString details;
  Money amount;                 // signed as INCOME
  std::optional<QDate> putOff;  // set while the order is not paid now
  qint64 repeatId = 0;
  int ttype = 0;
  qint64 pair = 0;  // the order's PAIR
  int accid = 0;
  qint64 entryId = 0;
  int period = 0;
  qint64 otherEntryId = 0;   // transfer: the receiving leg's entry
  qint64 otherRepeatId = 0;  // transfer: the receiving leg's order
  int otherAccid = 0;        // transfer: the receiving leg's account

  bool isTransfer() const { return ttype == kindTransfer; }
};

class StandingPayment {
 public:
  // Messages of refused edits.
  static const char* const kPastDate;   // "Kuupäev ei saa olla minevikus"
  static const char* const kBadNumber;  // "Vigane arv"
  // Another window or program is paying or editing the same orders.
  static const char* const kBusy;

  StandingPayment(db::Connection& conn, const QDate& today);
  ~StandingPayment();  // an unconfirmed payment is rolled back
  StandingPayment(const StandingPayment&) = delete;
  StandingPayment& operator=(const StandingPayment&) = delete;

  // Reads the due orders and writes their provisional entries. Throws
  // db::DbError; a lock held elsewhere on an order is reported with kBusy as
  // its text. After a failure nothing stays written.
  void open();

  const std::vector<PayoffRow>& rows() const { return rows_; }
  const QDate& today() const { return today_; }
  bool isOpen() const { return tra_.active(); }

  // The check box: paying empties the put-off date, not paying proposes tomorrow.
  void setPay(int row, bool pay);
  // A put-off date; returns kPastDate for a day before today, else empty.
  QString setPutOff(int row, const QDate& date);
  // The amount of a transfer row as typed; returns kBadNumber when it is not
  // a number. The paying leg always goes out, so a positive amount is negated.
  QString setTransferAmount(int row, const QString& text);
  // The split lines of an income or expense row's entry, for the split editor.
  std::vector<SplitLine> entryLines(int row);
  // A new split of an income or expense row: the lines replace the entry's,
  // the amount becomes the total signed by the kind.
  void resplit(int row, Money total, const std::vector<SplitLine>& lines);

  // Moves the paid orders on by their period, removes the entries of the
  // others and puts their orders off, and commits. Throws db::DbError (the
  // transaction then stays open, for Cancel).
  void confirm();
  void cancel();

 private:
  void readDue();
  void writeEntries(PayoffRow& row, const std::vector<SplitLine>& lines, const QString& otherBen, int otherAcc);
  void setDue(qint64 repeatId, int accountId, const QDate& date);

  db::Connection& conn_;
  db::Transaction tra_;
  // Lives from Open to Confirm or Cancel: the whole payment is one write.
  std::optional<db::TransactionGuard> guard_;
  EntryWriter entries_;
  EntryWriter orders_;
  QDate today_;
  std::vector<PayoffRow> rows_;
};

}  // namespace sentor
