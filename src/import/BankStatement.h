#pragma once
// Reading a statement: which bank's format it is in, whose account it is,
// and how each of its lines becomes an import line. The formats themselves
// are records of BankFormats.h.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "db/FbDatabase.h"
#include "import/BankFormats.h"
#include "import/ImportLine.h"
#include "import/StatementFile.h"

namespace sentor {

class PayeeLearning;

// What the reading needs to know from the database.
class ImportLookups {
 public:
  virtual ~ImportLookups() = default;
  // The account whose NUMBER equals the text.
  virtual std::optional<AccountRef> accountByNumber(const QString& number) = 0;
  // The first account whose NUMBER is like the pattern ("%" and "_" wildcards).
  virtual std::optional<AccountRef> accountLike(const QString& pattern) = 0;
  // The first account whose NUMBER, blanks removed, equals the text.
  virtual std::optional<AccountRef> accountByCompactNumber(const QString& number) = 0;
  // Whether an entry older than this import carries the reference.
  virtual bool wasImportedBefore(const QString& reference) = 0;
  // The file's references, told before its lines are asked about, so that
  // a look-up can answer them together.
  virtual void expectReferences(const QStringList& references) { Q_UNUSED(references); }
};

// The look-ups on the database, in the caller's transaction; nothing is
// written; deleted accounts are never found. Entries with an ID below the boundary are the ones that existed
// before the import. Answers are kept for the life of the object (one
// reading of one file).
class DbImportLookups : public ImportLookups {
 public:
  DbImportLookups(db::Connection& conn, db::Transaction& tra, qint64 boundary);
  std::optional<AccountRef> accountByNumber(const QString& number) override;
  std::optional<AccountRef> accountLike(const QString& pattern) override;
  std::optional<AccountRef> accountByCompactNumber(const QString& number) override;
  bool wasImportedBefore(const QString& reference) override;
  void expectReferences(const QStringList& references) override;

  // The boundary as the import window takes it: the next value of GEN_TRANSFER.
  static qint64 takeBoundary(db::Connection& conn, db::Transaction& tra);
  // The same boundary without moving the generator, for a reading that writes nothing.
  static qint64 peekBoundary(db::Connection& conn, db::Transaction& tra);

 private:
  std::optional<AccountRef> find(db::Query& query, const QString& key);
  db::Query exact_;
  db::Query like_;
  db::Query compact_;
  db::Query references_;
  db::Query number_;
  qint64 boundary_;
  QHash<QString, std::optional<AccountRef>> exactFound_;
  QHash<QString, std::optional<AccountRef>> likeFound_;
  QHash<QString, std::optional<AccountRef>> compactFound_;
  // References asked of the book so far, and those of them older entries carry.
  void askReferences(const QStringList& references);
  QSet<QString> asked_;
  QSet<QString> olderReferences_;
};

// An amount as the banks write it: optional sign, digits (blanks anywhere
// between digits of the whole part), a decimal comma or point and at most six
// decimals, of which only the first two may be other than 0. Empty text is 0;
// nullopt when the text is not an amount.
std::optional<Money> ParseStatementAmount(const QString& text);

// How the reading judges lines; from the settings ([Import]).
struct ImportOptions {
  // The one home currency of a household that keeps its books in another
  // currency; empty: the national currency at each line's date.
  QString homeCurrency;
  // Card payees cut to the shop's name (the rest goes to the explanation),
  // and learning by payee key. Off: the payee as the bank wrote it, learned
  // by the exact name.
  bool cleanPayees = true;
};

// Whether a line in this currency is in the home currency: the fixed one when
// set, else "EEK" before 1 January 2011 and "EUR" from that day. A line whose
// date cannot be read is not judged by it (the reading stops at its date).
bool IsHomeCurrency(const QString& currency, const QDate& date, const ImportOptions& options);

// What a statement yields.
struct StatementImport {
  enum class Outcome {
    Read,     // every line was read
    Refused,  // unknown bank or account, wrong IBAN, no lines: no line was taken
    Stopped,  // a line that would be written has a date or amount that cannot be read;
              // the lines before it are kept, that line and the rest are not
  };
  Outcome outcome = Outcome::Refused;
  const BankFormat* bank = nullptr;  // the record that recognised the file, in the table given; else null
  AccountRef account;
  std::vector<ImportLine> lines;        // in file order
  std::vector<ImportMessage> messages;  // in the order they arose, each kind at most once
};

// Interprets the statement table line by line by the rules of the format
// that recognises it: the lines taken, which are importable (State 1),
// imported before or never importable (State -1), card payees, cash
// withdrawals with their cash account, and the learned proposal for each
// importable payee (when learning is given). A file that no format of the
// table recognises is refused with "Tundmatu panga fail".
StatementImport InterpretStatement(const StatementTable& table, ImportLookups& lookups,
                                   const PayeeLearning* learning = nullptr, const ImportOptions& options = {},
                                   const BankFormatTable& formats = BankFormats());

// The same for a camt.053 statement: one line per entry. The format table
// only names the bank.
StatementImport InterpretCamt053(const CamtStatement& statement, ImportLookups& lookups,
                                 const PayeeLearning* learning = nullptr, const ImportOptions& options = {},
                                 const BankFormatTable& formats = BankFormats());

// A file that was read (ok), by its format.
StatementImport InterpretStatement(const StatementFile& file, ImportLookups& lookups,
                                   const PayeeLearning* learning = nullptr, const ImportOptions& options = {},
                                   const BankFormatTable& formats = BankFormats());

}  // namespace sentor
