#pragma once
// ISO 20022 camt.053 (BankToCustomerStatement), the bank-neutral statement
// format: the file read into plain records, one per entry, with the texts as
// written. What they mean for the books is decided apart (InterpretCamt053).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace sentor {

struct CamtEntry {
  int lineNo = 0;        // line of the entry's start in the file, from 0
  QString bookingDate;   // as written; of a date and time, the date
  QString amount;        // as written, without sign
  QString currency;      // the amount's currency
  QString creditDebit;   // "CRDT" money in, "DBIT" money out
  QString reference;     // the bank's reference: the entry's, else its first transaction's
  QString creditorName;  // the first one named
  QString debtorName;
  QStringList remittance;       // unstructured remittance texts, in file order
  QString structuredReference;  // the creditor's reference of a structured remittance
  bool cashWithdrawal = false;  // bank transaction code CWDL
  QString cardNumber;           // plain or masked, as written
};

struct CamtStatement {
  QStringList accounts;  // one per statement: its IBAN, else its other identification
  std::vector<CamtEntry> entries;
};

// Whether the bytes begin, after a byte-order mark and blanks, with "<".
bool LooksLikeXml(const QByteArray& bytes);

// Reads a camt.053 statement of version .001.02 or later. False, with an
// Estonian reason, for text that is not well-formed XML or not such a statement.
bool ReadCamt053(const QByteArray& bytes, CamtStatement& out, QString& error);

}  // namespace sentor
