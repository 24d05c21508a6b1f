#pragma once
// The one way entries are stored: an income or an expense is one row with its
// split lines, a transfer two rows tied by PAIR. The register, the standing
// orders, their payment, the import and the demo book all write through
// EntryWriter, which names on the transaction what each write changed; the
// statements are data (EntryTables), so the same code runs on MOVEMENTS or on
// REPEAT.

#include "common/Money.h"
#include "db/FbDatabase.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace sentor {

// Entry kinds, as stored in TTYPE and carried by the editor's tabs.
enum EntryKind { kindTransfer = 0, kindIncome = 1, kindExpense = -1 };

// The category text of an entry whose amount is divided over several categories.
extern const char* const kSplitText;  // "Jaotatud"

// Statements of one pair of entry tables. Conditions of the list and of the
// total are kept apart so that a filter can add its own (EntryList).
struct EntryTables {
  // The list reads the keys of the account's rows in list order first and the
  // rows themselves only as they are shown, so a long account opens at once.
  QString listSelect;  // one column, the row's ID
  QString listWhere;   // with :ID, the account
  QString listOrder;
  // The list order reversed, served by an index read from the newest row, so
  // the newest page costs what the page holds; empty when no index serves it.
  QString listOrderNewest;
  // The account's dates in the order of an index, without the ids; a page
  // near the oldest row finds the date of its last row along it.
  QString listOrderByDate;
  QString detailExists;  // a condition on split-line columns, %1 the conditions joined by AND
  QString rowsSelect;    // columns ID, ACCID, MDATE, BENNAME, DETAILS, INCOME, TTYPE, PAIR [, PERIOD]
  QString update;        // every column, WHERE ID = :OLD_ID
  QString insert;
  QString deleteRow;       // the list's own delete, :OLD_ID
  QString lines;           // split lines of :MASTER_ID in line order
  QString insertLine;      // :ID, :MASTER_ID, :AMOUNT, :EXPENSE
  QString totalSelect;     // one column SUMMA
  QString totalWhere;      // with :AID
  // The kept count and sum of the unfiltered list (columns ENTRIES, CENTS,
  // PARTS: how many rows hold them), :AID; empty when none is kept.
  QString keptTotals;
  QString foldTotals;  // folds an account's kept rows into one, :AID
  QString correspondents;  // CCorresp, :IN
  QString addCorresp;      // ADD_CORRESP ?NAME, ?DETAILS, ?EXPENSE, ?AMOUNT
  QString delSub;          // :ID
  QString partner;         // one column, the partner leg's ID: :PID, :ID, :ACCID, :MDATE, :INCOME of the leg as stored
  QString delCategoryLines;  // :ID, every split line of one category
  QString delRow;          // :ID
  QString moveRow;         // :accid, :ID
  QString setIncome;       // :INCOME, :ID
  QString setDate;         // :MDATE, :ID
  QString delPairLegs;     // the rows of :PID but :ID
  QString insertWithRef;   // insert with the bank's reference :BREF; orders have none, so it is insert
  bool hasPeriod = false;  // rows carry PERIOD
  bool standingOrders = false;  // the rows are standing orders, not entries

  static EntryTables movements();  // entries
  static EntryTables repeats();    // standing orders
};

struct SplitLine {
  int expense = 0;
  Money amount;
  bool operator==(const SplitLine& o) const { return expense == o.expense && amount == o.amount; }
};

// One stored row, as the list reads it.
struct EntryRow {
  qint64 id = 0;
  int accid = 0;
  QDate date;
  QString benName;
  QString details;
  Money income;
  int ttype = 0;
  qint64 pair = 0;
  std::optional<int> period;
};

// What the editor holds when it is asked to save: texts as the user left
// them, so that the checks decide what is readable.
struct EntryDraft {
  int kind = kindIncome;
  qint64 rowId = 0;    // the row being edited; 0 for a new one
  qint64 rowPair = 0;  // its PAIR
  // The row is a transfer's receiving leg: a save keeps the money coming in,
  // so a positive amount still moves it from the other account to this one.
  bool receiving = false;
  int accountId = 0;  // the register's account
  QString accountName;
  std::optional<int> otherAccountId;  // transfer: the account chosen as the other one
  QString otherAccountName;
  QString amountText;    // as typed ("", "12,50", "-3.1")
  QString dateText;      // as shown ("dd.MM.yyyy")
  QString categoryText;  // as shown in the chooser: a name, kSplitText or ""
  int categoryId = 0;    // the chosen category when categoryText is a name
  QString corresp;
  QString details;
  std::optional<int> period;     // written when the tables have PERIOD
  std::vector<SplitLine> split;  // the pending split; read from the stored lines when needed
};

// A remembered payer or payee with the category, amount and explanation the
// next entry for them is offered.
struct Suggestion {
  QString name;
  int expense = 0;
  Money amount;
  QString details;
  bool operator==(const Suggestion& o) const {
    return name == o.name && expense == o.expense && amount == o.amount && details == o.details;
  }
};

// Result of a save: ok, or the message that was (or would be) shown.
struct SaveResult {
  bool ok = false;
  QString message;
  qint64 id = 0;  // the row written (the sending leg of a transfer)
};

class EntryWriter {
 public:
  EntryWriter(db::Connection& conn, db::Transaction& tra, EntryTables tables);

  const EntryTables& tables() const { return tables_; }

  // The checks of a save, in order; returns the first failing message, empty
  // when everything passes. Reads the stored lines into draft.split for a split
  // entry whose pending split is empty, and empties it for a plain entry.
  QString check(EntryDraft& draft);

  // Check, write and commit, in the writer's transaction, which is ended
  // either way (it must hold nothing else). A refused check writes nothing; a
  // database error rolls back everything this save wrote and returns the
  // error's own text.
  SaveResult save(EntryDraft& draft);

  // Writes a checked draft without committing; throws db::DbError.
  qint64 write(const EntryDraft& draft);

  // Building blocks for the import and the standing orders.
  // Inserts the row (new id from GEN_TRANSFER) when row.id is 0, else updates it.
  qint64 storeRow(EntryRow& row);
  // Stores a transfer's leg under a new PAIR of its own and, when the other
  // account is given, the other leg there: the same money the other way,
  // with otherBenName as its payee (normally this leg's account). Returns
  // the other leg's id, 0 for none.
  qint64 storeTransfer(EntryRow& row, std::optional<int> otherAccountId, const QString& otherBenName);
  // Replaces the stored lines of the row; zero lines are dropped.
  void storeLines(qint64 masterId, const std::vector<SplitLine>& lines);
  std::vector<SplitLine> readLines(qint64 masterId);
  void addCorresp(const QString& name, const QString& details, int expense, Money amount);
  // Deletes the other leg of the transfer whose leg is given as stored: one
  // row of the same PAIR in another account with the same date and the
  // opposite amount. Old books may hold many transfers under one PAIR, so
  // the PAIR alone never decides.
  void deletePartner(const EntryRow& leg);
  // The stored partner of a transfer leg given as stored, by the same rule.
  std::optional<EntryRow> findPartner(const EntryRow& leg);
  // Deletes the row and, for a transfer leg, its partner, both as stored.
  void deleteEntry(qint64 id);
  // Moves the row, given as stored, to another account.
  void moveRow(const EntryRow& row, int accountId);
  // Deletes the row and its split lines, nothing else; accountId is its account.
  void deleteRow(qint64 id, int accountId);
  // Deletes every split line of a category that is going away, whichever
  // account its entries are on.
  void deleteCategoryLines(int categoryId);
  // The amount alone, signed as INCOME.
  void setIncome(qint64 id, int accountId, Money income);
  // The date alone: a standing order's due date.
  void setDate(qint64 id, int accountId, const QDate& date);

  // A block of new keys, one generator call for many rows: the first of
  // count consecutive entry ids (takeIds) or transfer pairs (takePairs).
  qint64 takeIds(int count);
  qint64 takePairs(int count);

  // Many rows written one after another (the import): the statements are
  // prepared once, and the rows come with ids from takeIds.
  class Batch {
   public:
    explicit Batch(EntryWriter& writer);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // A new row under its own row.id, with the bank's reference (none when
    // empty; orders take none); PAIR is stored as given, 0 included.
    void insert(const EntryRow& row, const QString& bankRef);
    void insertLine(qint64 id, qint64 masterId, const SplitLine& line);
    // Replaces the stored lines of the row, as EntryWriter::storeLines does.
    void storeLines(qint64 masterId, int accountId, const std::vector<SplitLine>& lines);
    // Deletes the row with its lines and, for pair, the other rows of that PAIR.
    void remove(qint64 id, int accountId, qint64 pair = 0, int pairAccountId = 0);

   private:
    EntryWriter& writer_;
    db::Query insert_;
    db::Query insertLine_;
    db::Query deleteLines_;
    db::Query deleteRow_;
    db::Query deletePair_;
  };

  std::vector<Suggestion> readCorrespondents(int kind);

 private:
  // The partner of the stored row id when that row is a transfer leg.
  void deleteStoredPartner(qint64 id);
  void deleteStoredRow(const EntryRow& row);
  void bindLeg(db::Query& q, const EntryRow& leg);
  // The columns every row has; PAIR, PERIOD and BREF are the caller's.
  static void bindRow(db::Query& q, const EntryRow& row);
  // Every write names the account whose rows it changed, so that the
  // commit announces it.
  void noteChanged(int accountId);
  db::Connection& conn_;
  db::Transaction& tra_;
  EntryTables tables_;
};

// Amount as the money fields take it: a sign, digits, a decimal comma or
// point and at most two decimals. Empty or unreadable text gives nullopt.
std::optional<Money> ReadAmount(const QString& text);

// The amount as the money field shows it: "1234,50"; empty for 0.
QString AmountFieldText(Money amount);

}  // namespace sentor
