#pragma once
// One transaction line of a bank statement as the import list shows it, and
// the messages that reading a statement produces for the caller to show.

#include <QDate>
#include <QString>

#include "common/Money.h"
#include "common/UiSeam.h"

namespace sentor {

// An account found by its number: the statement's own account or the cash
// account of a cash withdrawal.
struct AccountRef {
  qint64 id = 0;
  QString name;
  QString number;
};

// Characters of a bank reference that MOVEMENTS.BREF holds.
constexpr int kReferenceLength = 64;
// Characters of an explanation that MOVEMENTS.DETAILS holds.
constexpr int kDetailsLength = 250;

// A line taken from a statement file. The names of the first fields are the
// ones the import window uses for its columns and hidden row data.
struct ImportLine {
  QString AccountName;    // "Konto": the statement's account
  QString DateText;       // "Kuupäev", as written in the file
  QString Correspondent;  // "Kellele/Kellelt", after the bank's rules; the entry's BENNAME
  QString Details;        // "Selgitus", as written in the file
  Money Amount;           // "Summa": positive money in, negative money out
  QString CategoryText;   // "Jaotus": filled by the import window
  bool Import = false;    // "Import": importable lines start checked
  int Kind = 0;           // 1 in, -1 out, 0 mark not recognised; the entry's TTYPE
  qint64 EntryId = 0;     // provisional entry, set by the import window
  QString Reference;      // the bank's reference, at most kReferenceLength characters; the entry's BREF
  int State = 0;          // 1 importable; -1 imported before or never importable
  int CategoryId = 0;     // chosen category, set by the import window
  int Cash = 0;           // 1 for a cash withdrawal

  int LineNo = 0;  // row of the statement table (0 is the file's first line)
  QDate Date;      // DateText read; valid on every importable line
  bool Card = false;  // a card payment or withdrawal: the payee names a shop

  // Cash withdrawal: the key the cash account was looked up by, the account
  // found (id 0 when none) and the details text of its entries.
  QString CashKey;
  AccountRef CashAccount;
  QString CashDetails;

  // Learned category for the payee (0 when none); only on importable lines
  // that are not cash withdrawals and whose mark was recognised.
  int ProposalId = 0;
  QString ProposalName;
  // The payee's key (PayeeKey) on importable lines when learning goes by
  // keys; empty otherwise.
  QString Key;
};

// A message to show once the reading is done, in the order they arose.
struct ImportMessage {
  MsgKind kind = MsgKind::Error;  // Error or Information
  QString text;
  bool operator==(const ImportMessage& o) const { return kind == o.kind && text == o.text; }
};

}  // namespace sentor
