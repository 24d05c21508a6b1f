#pragma once
// A small layer over Firebird's own C++ interface: a connection, several
// transactions on it, statements with named parameters, and database errors
// as exceptions that carry the server's text and error code.

#include "common/Money.h"
#include "db/BookChanges.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Firebird {
class IStatus;
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace sentor::db {

// A database or client error. code() is the first error code of the status
// vector (e.g. 335544569 for a DSQL error); hasCode() looks through all of them.
class DbError : public std::runtime_error {
 public:
  DbError(const QString& text, std::vector<long> codes, int osError = 0);
  explicit DbError(const QString& text);
  long code() const { return codes_.empty() ? 0 : codes_.front(); }
  bool hasCode(long c) const;
  const std::vector<long>& codes() const { return codes_; }
  QString text() const { return QString::fromUtf8(what()); }
  // The operating system's error number the client reported (ENOENT, ...), or 0.
  int osError() const { return osError_; }

 private:
  std::vector<long> codes_;
  int osError_ = 0;
};

// The error of a failed call of Firebird's interface, with the client's text;
// a conflict with another user's change gets a message of its own.
DbError ErrorFromStatus(Firebird::IStatus* status);

struct ConnectParams;

// The error of a failed attach (to a database or to the service manager) in
// the user's words: server unreachable, wrong password, missing book.
DbError ExplainAttachError(const DbError& e, const ConnectParams& params, bool creating = false);

// Whether the error is a conflict with another transaction's change.
bool IsConflict(const DbError& e);
// Whether the connection was lost (the server ended, the network went away).
bool IsConnectionLost(const DbError& e);

// Well-known error codes.
constexpr long kErrValidation = 335544347;        // isc_not_valid
constexpr long kErrForeignKey = 335544466;        // isc_foreign_key
constexpr long kErrUniqueKey = 335544665;         // isc_unique_key_violation
constexpr long kErrLockConflict = 335544345;      // isc_lock_conflict
constexpr long kErrDeadlock = 335544336;          // isc_deadlock: a lock could not be had
constexpr long kErrUpdateConflict = 335544451;    // isc_update_conflict: the row was changed by another transaction
constexpr long kErrIo = 335544344;                // isc_io_error: file cannot be opened or read
constexpr long kErrNetwork = 335544721;           // isc_network_error: server cannot be reached
constexpr long kErrLogin = 335544472;             // isc_login: wrong user name or password
constexpr long kErrNotDatabase = 335544323;       // isc_bad_db_format
constexpr long kErrAlreadyOpen = 335545107;       // isc_already_opened: another engine instance has the file
constexpr long kErrConnectReject = 335544421;     // isc_connect_reject: the server answered nothing usable
constexpr long kErrConnLost = 335544648;          // isc_conn_lost
constexpr long kErrNetRead = 335544726;           // isc_net_read_err
constexpr long kErrNetWrite = 335544727;          // isc_net_write_err
constexpr long kErrLostDbConnection = 335544741;  // isc_lost_db_connection
constexpr long kErrAttShutdown = 335544856;       // isc_att_shutdown
constexpr long kErrShutdown = 335544528;          // isc_shutdown: the database is shut down
constexpr long kErrConfAccess = 335544831;        // isc_conf_access_denied: the server's configuration refuses the path
// Not the engine's: an attach that got no answer within EngineAnswerSeconds().
constexpr long kErrEngineStuck = -1;

// How long an attach may wait for the engine before the program gives up
// (SENTOR_ENGINE_TIMEOUT, in seconds; 60 when unset).
int EngineAnswerSeconds();
// How long a server may take to accept a connection and answer it
// (SENTOR_SERVER_TIMEOUT, in seconds; 10 when unset).
int ServerConnectSeconds();
// Whether an attach was given up because the engine did not answer: its call
// is still stuck inside the engine on a thread of its own, so the program
// can only end with _Exit after telling the user.
bool EngineStuck();

// One typed value: null, integer, double, text or date-time.
class SqlValue {
 public:
  enum class Type { Null, Int, Double, Text, DateTime };
  SqlValue() = default;
  SqlValue(qint64 v) : type_(Type::Int), i_(v) {}
  SqlValue(int v) : type_(Type::Int), i_(v) {}
  SqlValue(long v) : type_(Type::Int), i_(v) {}
  SqlValue(double v) : type_(Type::Double), d_(v) {}
  // Money crosses here and nowhere else: the book's dialect keeps NUMERIC
  // columns as double precision.
  template <int Scale>
  SqlValue(Fixed<Scale> v) : type_(Type::Double), d_(v.toDouble()) {}
  SqlValue(const QString& v) : type_(Type::Text), s_(v) {}
  SqlValue(const char* v) : type_(Type::Text), s_(QString::fromUtf8(v)) {}
  SqlValue(const QDateTime& v) : type_(Type::DateTime), date_(v.date()), time_(v.time()) {}
  SqlValue(const QDate& v) : type_(Type::DateTime), date_(v), time_(0, 0) {}
  SqlValue(const QDate& d, const QTime& t) : type_(Type::DateTime), date_(d), time_(t) {}
  static SqlValue null() { return SqlValue(); }

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  qint64 asInt() const;     // doubles are rounded; text is parsed; null is 0
  double asDouble() const;  // null is 0
  Money asMoney() const;    // rounded to the cent; null is 0
  BudgetMoney asBudgetMoney() const;
  QString asString() const;  // null is empty; doubles as plain decimal text
  QDateTime asDateTime() const;
  // The parts alone: a local QDateTime costs a time-zone look-up, which
  // rows of dates should not pay for each.
  QDate asDate() const { return type_ == Type::DateTime ? date_ : QDate(); }
  QTime asTime() const { return type_ == Type::DateTime ? time_ : QTime(); }

 private:
  Type type_ = Type::Null;
  qint64 i_ = 0;
  double d_ = 0;
  QString s_;
  QDate date_;
  QTime time_;
};

struct ConnectParams {
  QString server;  // empty: embedded engine, the file is opened directly
  QString path;    // database file
  QString user = "SYSDBA";
  QString password;  // needed only for a server
  int dialect = 1;
  // Target in the form the client library expects: "server:path" or "path".
  QString target() const { return server.isEmpty() ? path : server + ":" + path; }
};

class Transaction;
class Query;

// The character set of new books; books made in WIN1252 are converted by the
// upgrade.
inline const QString kBookCharset = QStringLiteral("UTF8");

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void open(const ConnectParams& params);
  // Creates a new empty database (dialect as given, default character set
  // as given) and leaves this connection open on it.
  void create(const ConnectParams& params, const QString& charset = kBookCharset);
  void close();
  bool isOpen() const { return att_ != nullptr; }
  int dialect() const { return params_.dialect; }
  const ConnectParams& params() const { return params_; }
  Firebird::IAttachment* attachment() const;
  // Grows with every attach, so statements prepared on an earlier one are redone.
  unsigned generation() const { return generation_; }
  // Tells what each guarded write changed, after its commit.
  BookAnnouncer& announcer() { return announcer_; }

 private:
  friend class Transaction;
  void attach(const ConnectParams& params, bool create, const QString& charset = QString());
  void attachOrThrow(const ConnectParams& params, bool create, const QString& charset);
  Firebird::IAttachment* att_ = nullptr;
  unsigned generation_ = 0;
  ConnectParams params_;
  std::set<Transaction*> transactions_;
  BookAnnouncer announcer_;
};

class Transaction {
 public:
  enum class Isolation { ReadCommitted, Snapshot };
  // A read-only read-committed transaction may stay open as long as the
  // program runs: the engine treats it as committed from its start, so it
  // holds back neither garbage collection nor anyone's writes.
  enum class Access { ReadWrite, ReadOnly };
  explicit Transaction(Connection& conn, Isolation iso = Isolation::ReadCommitted, Access access = Access::ReadWrite);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void start();
  void commit();
  void rollback();
  void rollbackRetaining();
  bool active() const { return tra_ != nullptr; }
  // Starts the transaction when it is not running; statements call this.
  void ensureStarted() {
    if (!tra_) start();
  }
  Access access() const { return access_; }
  Connection& connection() const { return *conn_; }
  Firebird::ITransaction* handle() const { return tra_; }

  // What the running work changes in the book. The connection announces it
  // once the commit has gone through; a rollback forgets it.
  void changed(BookPart part) { changes_.add(part); }
  void entriesChanged(int accountId) { changes_.addEntries(accountId); }
  const BookChanges& changes() const { return changes_; }

 private:
  friend class Query;
  friend class Connection;
  void closeCursors();
  void detachFromConnection();
  void announceChanges();
  Connection* conn_;
  Isolation iso_;
  Access access_;
  Firebird::ITransaction* tra_ = nullptr;
  std::set<Query*> queries_;
  BookChanges changes_;
};

// One write, committed when it is made: the guard starts the transaction,
// commit() keeps what was written, and leaving the scope without it (an
// exception, an early return) rolls everything back. A rollback that fails
// on a lost connection is logged; the engine drops the work with it.
class TransactionGuard {
 public:
  explicit TransactionGuard(Transaction& tra);
  ~TransactionGuard();
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;

  // Commits; throws DbError, and then the guard still rolls back at the end.
  // After the commit the connection announces what the write changed.
  void commit();
  Transaction& transaction() const { return tra_; }

  // What this write changes (see Transaction::changed).
  void changed(BookPart part) { tra_.changed(part); }
  void entriesChanged(int accountId) { tra_.entriesChanged(accountId); }

 private:
  Transaction& tra_;
  bool committed_ = false;
};

// A statement with named parameters written ":NAME" or "?NAME" (a bare "?" is a
// positional parameter). open() positions on the first row; eof() tells when
// the rows are used up.
class Query {
 public:
  Query(Connection& conn, Transaction& tra, const QString& sql = QString());
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  void setSql(const QString& sql);
  // Sets the text as it is, with no parameter placeholders (procedure bodies).
  void setRawSql(const QString& sql);
  const QString& sql() const { return sql_; }
  void setTransaction(Transaction& tra);
  Transaction& transaction() const { return *tra_; }

  // Parameters, by name (case-insensitive) or by position of the bare "?".
  void setParam(const QString& name, const SqlValue& value);
  void setParam(int index, const SqlValue& value);
  QStringList paramNames() const;

  void prepare();
  void open();
  bool next();  // moves to the next row; false at the end
  bool eof() const { return eof_; }
  bool isOpen() const { return open_; }
  // Kind of the prepared statement as the server reports it (isc_info_sql_stmt_*).
  unsigned statementType() {
    prepare();
    return stmtType_;
  }
  bool isDdl() { return statementType() == 5; }
  void close();
  // Runs a statement that returns no rows (or one row for EXECUTE PROCEDURE,
  // readable through field() afterwards). Returns the rows affected.
  qint64 execute();

  int fieldCount() const { return static_cast<int>(fieldNames_.size()); }
  QString fieldName(int i) const { return fieldNames_.at(i); }
  int fieldIndex(const QString& name) const;  // -1 when absent
  const SqlValue& field(const QString& name) const;
  const SqlValue& field(int index) const;
  const std::vector<SqlValue>& row() const { return row_; }

  // Opens, reads every row and closes.
  std::vector<std::vector<SqlValue>> fetchAll();

 private:
  friend class Transaction;
  struct Param {
    QString name;  // upper case; empty for a bare "?"
    SqlValue value;
  };
  void release();
  // Prepares, binds the parameters and runs the call with the input message.
  template <typename F>
  void withInput(F&& run);
  void bindInput(std::vector<unsigned char>& buffer, Firebird::IMessageMetadata*& meta);
  void decodeRow();
  void setupOutput();

  Connection* conn_;
  Transaction* tra_;
  QString sql_;
  std::string parsedSql_;
  std::vector<Param> params_;  // one per placeholder, in order
  Firebird::IStatement* stmt_ = nullptr;
  Firebird::IResultSet* rs_ = nullptr;
  Firebird::IMessageMetadata* outMeta_ = nullptr;
  std::vector<unsigned char> outBuf_;
  std::vector<QString> fieldNames_;
  std::map<QString, int> fieldIndex_;
  std::vector<SqlValue> row_;
  unsigned stmtType_ = 0;
  unsigned generation_ = 0;
  bool open_ = false;
  bool eof_ = true;
  qint64 affected_ = 0;
};

// Converts ":NAME" and "?NAME" placeholders outside quotes and comments to "?"
// and returns the names in order (empty for a bare "?").
std::string ParseParams(const QString& sql, QStringList& names);

// Ends the database engine's own threads (a service's work among them) before
// the process ends; a program calls it once, last.
void ShutdownEngine();

// Next value of a generator (gen_id(NAME, step)).
qint64 GenId(Connection& conn, Transaction& tra, const QString& generator, int step = 1);

// Runs one statement without parameters in the transaction.
void ExecSql(Connection& conn, Transaction& tra, const QString& sql);

// Runs one statement in a transaction of its own and commits it: a write
// that is whole by itself.
void ExecCommitted(Connection& conn, const QString& sql, const std::map<QString, SqlValue>& params = {});

// Reads one value: the first field of the first row (null when no row).
SqlValue QueryValue(Connection& conn, Transaction& tra, const QString& sql,
                    const std::map<QString, SqlValue>& params = {});

}  // namespace sentor::db
