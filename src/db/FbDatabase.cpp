/*
 * Wraps the Firebird OO API in connections, transactions and queries that throw DbError, and turns
 * engine status vectors into messages for the user. Every engine call runs through guarded, which
 * turns an FbException into a DbError via ErrorFromStatus; that function collects the engine codes
 * and an OS error number, then swaps in a plainer message for a lost connection, a known cause or
 * an update conflict. A Connection keeps its Transactions, and each Transaction keeps the Queries
 * that have open cursors, so close and commit can close cursors and roll back first. Queries
 * prepare lazily and remember the connection's generation number, so a statement from an earlier
 * attach is dropped rather than reused. An attach runs on a detached thread with a time limit, and
 * a timeout marks the engine stuck for the rest of the process.
 */
#include "db/FbDatabase.h"
#include "db/ErrorCauses.h"

#include "common/Log.h"
#include "db/FbStatus.h"
#include "db/Services.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QLockFile>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using namespace Firebird;

namespace sentor::db {

using detail::master;
using detail::Status;

namespace {

// The errors a server reports as text, by the text of its C library.
int osErrorOfText(const char* text) {
  // Each entry pairs an error number with its English C library text. A message matches if it
  // equals either that fixed text or this process's own strerror text for the number.
  static const struct {
    int number;
    const char* english;
  } known[] = {{ENOENT, "No such file or directory"}, {ENOSPC, "No space left on device"},
               {EACCES, "Permission denied"},         {EPERM, "Operation not permitted"},
               {EROFS, "Read-only file system"},      {EDQUOT, "Disk quota exceeded"}};
  for (const auto& k : known)
    if (std::strcmp(text, k.english) == 0 || std::strcmp(text, std::strerror(k.number)) == 0) return k.number;
  // Zero means no known number, and ErrorFromStatus then keeps looking at later entries of the
  // status vector.
  return 0;
}

constexpr long kErrBackupVersion = 336330796;   // isc_gbak_inv_bkup_ver
constexpr long kErrBackupVersion2 = 336331096;  // isc_gbak_inv_bkup_ver2
constexpr long kErrBackupDiskFull = 336331022;  // isc_gbak_disk_space_ex
// gbak's facility: every code of the backup and restore service.
constexpr long kGbakFirst = 336330752, kGbakLast = 336331199;

}  // namespace

// Maps an error number to a cause sentence in lower case with no final full stop, so callers can
// put it after a colon or capitalise it. Disk full and quota share one sentence, as do EACCES and
// EPERM; any other number, zero included, gives an empty string.
QString OsErrorCause(int osError) {
  switch (osError) {
    case ENOSPC:
    case EDQUOT: return QString::fromUtf8("kettal ei ole piisavalt vaba ruumi");
    case EACCES:
    case EPERM: return QString::fromUtf8("puudub õigus faili või kausta kasutada");
    case EROFS: return QString::fromUtf8("ketas on ainult lugemiseks");
    default: return QString();
  }
}

// Checks the causes in a fixed order and returns the first match: network loss, shutdown, the
// server's access setting, the backup disk-space code, the OS error number, then the backup
// version codes. The order decides the result when a status carries several codes; for example, a
// lost connection that also carries ENOSPC gives the connection sentence.
QString ErrorCause(const DbError& e) {
  if (e.hasCode(kErrNetwork) || e.hasCode(kErrNetRead) || e.hasCode(kErrNetWrite) || e.hasCode(kErrConnLost))
    return QString::fromUtf8("ühendus andmebaasiga katkes (server lõpetas töö või võrguühendus kadus)");
  if (e.hasCode(kErrShutdown) || e.hasCode(kErrAttShutdown))
    return QString::fromUtf8("andmebaas suleti (seda näiteks taastatakse varukoopiast) või server lõpetas töö");
  if (e.hasCode(kErrConfAccess))
    return QString::fromUtf8(
        "andmebaasi server ei luba selles kaustas andmebaase kasutada (serveri seade "
        "DatabaseAccess)");
  // The backup disk-space code carries no OS number, so it is mapped onto ENOSPC to reuse the same
  // sentence.
  if (e.hasCode(kErrBackupDiskFull)) return OsErrorCause(ENOSPC);
  // An OS number that OsErrorCause does not know, such as ENOENT, falls through to the version
  // checks.
  if (const QString os = OsErrorCause(e.osError()); !os.isEmpty()) return os;
  if (e.hasCode(kErrBackupVersion) || e.hasCode(kErrBackupVersion2))
    return QString::fromUtf8("varukoopia on tehtud andmebaasimootori uuema versiooniga");
  return QString();
}

// Any single code inside the backup service's range is enough, wherever it sits in the vector.
bool IsBackupFormatError(const DbError& e) {
  if (e.hasCode(kErrNotDatabase)) return true;
  for (long c : e.codes())
    if (c >= kGbakFirst && c <= kGbakLast) return true;
  return false;
}

// Walks the status vector as kind/value entries. isc_arg_gds entries give the engine codes, and
// the first unix or interpreted entry that yields a number gives the OS error. formatStatus
// renders the engine's full text, which is logged. In its place, a replacement message is returned
// for a lost connection, a known cause or a conflict, checked in that order. Each replacement
// keeps the same codes and OS number, so callers can still test hasCode.
DbError ErrorFromStatus(IStatus* st) {
  std::vector<long> codes;
  int osError = 0;
  const intptr_t* v = st->getErrors();
  // A null vector leaves the codes empty and the OS error at zero.
  while (v && *v != isc_arg_end) {
    const intptr_t kind = v[0];
    if (kind == isc_arg_gds) codes.push_back(static_cast<long>(v[1]));
    if (kind == isc_arg_unix && !osError) osError = static_cast<int>(v[1]);
    // Through a server the system's error arrives as its text.
    if (kind == isc_arg_interpreted && !osError && v[1]) osError = osErrorOfText(reinterpret_cast<const char*>(v[1]));  // NOLINT(performance-no-int-to-ptr): the status vector carries pointers as integers
    // A cstring argument is a length followed by a pointer, so it takes three slots; every other
    // kind takes two.
    if (kind == isc_arg_cstring) v += 3;
    else v += 2;
  }
  // formatStatus cuts the text to fit the buffer, so longer engine messages are truncated at 2048
  // bytes.
  char buf[2048];
  master()->getUtilInterface()->formatStatus(buf, sizeof buf, st);
  DbError e(QString::fromUtf8(buf), codes, osError);
  // Checked before ErrorCause, so a lost connection gets the longer message, which also says that
  // the last unsaved change was lost.
  if (IsConnectionLost(e)) {
    LogError(QStringLiteral("database connection"), e);
    return DbError(QString::fromUtf8(
                       "Ühendus andmebaasiga katkes: andmebaasi server lõpetas töö või võrguühendus kadus. "
                       "Viimane salvestamata muudatus ei jäänud alles. Kontrollige, kas server töötab ja "
                       "võrguühendus on korras, ning käivitage programm uuesti."),
                   std::move(codes), osError);
  }
  const QString cause = ErrorCause(e);
  if (!cause.isEmpty()) {
    LogError(QStringLiteral("andmebaas"), e);
    // Capitalises the first letter and adds a full stop, so a cause "abc def" becomes "Abc def.".
    return DbError(cause.left(1).toUpper() + cause.mid(1) + ".", std::move(codes), osError);
  }
  // Conflicts are rewritten without being logged, unlike the two cases above.
  if (IsConflict(e))
    return DbError(QString::fromUtf8(
                       "Muudatuste konflikt: samu andmeid on samal ajal muutmas keegi teine (teises arvutis või "
                       "teises aknas). Teie muudatust ei salvestatud; teise salvestatud muudatused jäävad alles. "
                       "Lugege andmed uuesti ja proovige siis uuesti."),
                   std::move(codes), osError);
  // Errors that match no case keep the engine's own formatted text.
  return e;
}

// Covers the network read/write codes, both lost-connection codes and both shutdown codes. The
// plain network code is not included; only ErrorCause reports it.
bool IsConnectionLost(const DbError& e) {
  for (long c : {kErrConnLost, kErrLostDbConnection, kErrNetRead, kErrNetWrite, kErrAttShutdown, kErrShutdown})
    if (e.hasCode(c)) return true;
  return false;
}

// Update, lock and deadlock codes all count. Transactions start with nowait, so these arrive at
// once instead of after waiting.
bool IsConflict(const DbError& e) {
  return e.hasCode(kErrUpdateConflict) || e.hasCode(kErrLockConflict) || e.hasCode(kErrDeadlock);
}

// Builds a message for a failed attach that names the path, server or user. The cases are tried in
// order and the first match wins, so a later branch only sees errors that no earlier branch took.
// creating switches the verb between creating and opening and turns off the missing-file case.
// When nothing matches, the error is returned unchanged; otherwise the codes and OS number are
// carried over.
DbError ExplainAttachError(const DbError& e, const ConnectParams& p, bool creating) {
  const QString path = p.path;
  const QString server = p.server;
  QString text;
  // The watchdog's own error already says what to do.
  if (e.hasCode(kErrEngineStuck)) return e;
  if (e.hasCode(kErrAlreadyOpen)) {
    // The embedded engine locks the file for its own process, whoever runs it.
    text = QString::fromUtf8(
               "Andmebaas \"%1\" on avatud teises programmis (Sentori aknas või käsus sentor-cli, "
               "võib-olla teise kasutaja oma). Sulgege see ja proovige uuesti.")
               .arg(path);
  } else if (!server.isEmpty() && e.hasCode(kErrConfAccess)) {
    LogError(QStringLiteral("attach"), e);
    text = QString::fromUtf8(
               "Andmebaasi server \"%1\" ei luba oma seadetes kasutada andmebaasi \"%2\". Serveri "
               "seadetes (firebird.conf, DatabaseAccess, või databases.conf) peab see kaust olema "
               "lubatud, või valige seadete failis sentor.ini, jaotises [Database], tee, mida server "
               "lubab.")
               .arg(server, path);
  } else if (!server.isEmpty() && (e.hasCode(kErrConnectReject) || e.hasCode(kErrNetRead) || e.hasCode(kErrNetWrite) ||
                                   e.hasCode(kErrConnLost))) {
    LogError(QStringLiteral("attach"), e);
    // The wait quoted in the message is ServerConnectSeconds, the same value attachOrThrow passes
    // as isc_dpb_connect_timeout.
    text = QString::fromUtf8(
               "Andmebaasi server \"%1\" võttis ühenduse vastu, kuid ei vastanud %2 sekundi jooksul. "
               "Kontrollige, kas serveri nimi ja port seadete failis sentor.ini, jaotises [Database], on "
               "õiged (seal peab töötama Firebirdi server) ja kas server töötab.")
               .arg(server)
               .arg(ServerConnectSeconds());
  } else if (e.hasCode(kErrNetwork)) {
    text = QString::fromUtf8(
               "Andmebaasi serveriga \"%1\" ei saa ühendust. Kontrollige, kas server töötab ja "
               "võrguühendus on korras.")
               .arg(server);
  } else if (e.hasCode(kErrLogin)) {
    // The server part is inserted only when a server is set, with its own leading space and
    // quotes, so a local login error reads without an empty name.
    text = QString::fromUtf8(
               "Andmebaasi server%1 ei lubanud kasutajat \"%2\" sisse: kasutajanimi või parool on "
               "vale. Need määratakse seadete failis sentor.ini, jaotises [Database].")
               .arg(server.isEmpty() ? QString() : " \"" + server + "\"", p.user);
  } else if (e.hasCode(kErrIo) && !creating && e.osError() == ENOENT) {
    // A missing file (ENOENT) is reported only when opening. With a server, the message also says
    // how to create the database there.
    text = server.isEmpty() ? QString::fromUtf8("Andmebaasi faili \"%1\" ei ole.").arg(path)
                            : QString::fromUtf8(
                                  "Andmebaasi \"%1\" ei ole serveris \"%2\". Uue andmebaasi saab serveris luua "
                                  "käsuga sentor-cli create.")
                                  .arg(path, server);
  } else if (e.hasCode(kErrIo)) {
    // A known OS number gets its sentence, and an unknown non-zero number is shown as a number.
    // Zero leaves out the cause together with its colon.
    QString cause = OsErrorCause(e.osError());
    if (cause.isEmpty() && e.osError()) cause = QString::fromUtf8("operatsioonisüsteemi viga %1").arg(e.osError());
    text = QString::fromUtf8("Andmebaasi faili \"%1\" ei saa %2%3.")
               .arg(path, creating ? QString::fromUtf8("luua") : QString::fromUtf8("avada"),
                    cause.isEmpty() ? QString() : ": " + cause);
  } else if (e.hasCode(kErrNotDatabase)) {
    text = QString::fromUtf8("Fail \"%1\" ei ole andmebaas.").arg(path);
  } else if (const QString cause = ErrorCause(e); !cause.isEmpty()) {
    // The last resort uses ErrorCause and names p.target() rather than only the path.
    text = QString::fromUtf8("Andmebaasi \"%1\" ei saa %2: %3.")
               .arg(p.target(), creating ? QString::fromUtf8("luua") : QString::fromUtf8("avada"), cause);
  } else {
    return e;
  }
  return DbError(text, e.codes(), e.osError());
}

namespace {

// Converts through ErrorFromStatus, so every guarded failure gets the same rewrite into plain
// language.
DbError toError(const FbException& e) { return ErrorFromStatus(e.getStatus()); }

// Runs f and rethrows any FbException as a DbError; any other exception, including a DbError
// thrown inside f, passes through unchanged. The return type follows f, so guarded also wraps
// calls that return a value, such as fetchNext.
template <typename F>
auto guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const FbException& e) {
    throw toError(e);
  }
}

constexpr unsigned kCharsetUtf8 = 4;  // character set id of UTF8

// Snapshot maps to concurrency, and every other isolation maps to read committed.
unsigned char isoTag(Transaction::Isolation iso) {
  return iso == Transaction::Isolation::Snapshot ? isc_tpb_concurrency : isc_tpb_read_committed;
}

}  // namespace

// ---------------------------------------------------------------- DbError

DbError::DbError(const QString& text, std::vector<long> codes, int osError)
    : std::runtime_error(text.toStdString()), codes_(std::move(codes)), osError_(osError) {}
// With no codes and no OS number, hasCode is false for every code.
DbError::DbError(const QString& text) : std::runtime_error(text.toStdString()) {}

bool DbError::hasCode(long c) const {
  for (long x : codes_)
    if (x == c) return true;
  return false;
}

// ---------------------------------------------------------------- SqlValue

qint64 SqlValue::asInt() const {
  // A double is rounded half away from zero by llround, so 2.5 gives 3 and -2.5 gives -3. Text is
  // trimmed and parsed, and unparsable text gives 0, as do null and date-time values.
  switch (type_) {
    case Type::Int: return i_;
    case Type::Double: return static_cast<qint64>(std::llround(d_));
    case Type::Text: return s_.trimmed().toLongLong();
    default: return 0;
  }
}

// Same conversions as asInt but without rounding; for example, " 1.5 " gives 1.5, and null or
// date-time gives 0.
double SqlValue::asDouble() const {
  switch (type_) {
    case Type::Int: return static_cast<double>(i_);
    case Type::Double: return d_;
    case Type::Text: return s_.trimmed().toDouble();
    default: return 0;
  }
}

// A double that Money::fromDouble rejects becomes a default Money instead of an error.
Money SqlValue::asMoney() const { return Money::fromDouble(asDouble()).value_or(Money()); }

// Same fallback as asMoney, applied to BudgetMoney.
BudgetMoney SqlValue::asBudgetMoney() const { return BudgetMoney::fromDouble(asDouble()).value_or(BudgetMoney()); }

// A double prints with 15 significant digits in 'g' form, so 0.1 prints as 0.1. A date-time prints
// as day.month.year, then a space and the time.
QString SqlValue::asString() const {
  switch (type_) {
    case Type::Int: return QString::number(i_);
    case Type::Double: return QString::number(d_, 'g', 15);
    case Type::Text: return s_;
    case Type::DateTime: return date_.toString("dd.MM.yyyy") + time_.toString(" HH:mm:ss");
    default: return QString();
  }
}

// Only date-time values convert; every other type, text included, gives a null QDateTime.
QDateTime SqlValue::asDateTime() const {
  if (type_ == Type::DateTime) return QDateTime(date_, time_);
  return QDateTime();
}

// ---------------------------------------------------------------- Connection

Connection::~Connection() { close(); }

// Throws instead of returning null, so callers can use the handle without checking it.
IAttachment* Connection::attachment() const {
  if (!att_) throw DbError("Andmebaasiga ei ole ühendust");
  return att_;
}

namespace {

// A restore killed between shutting the book down and swapping the new one
// in leaves an embedded book shut down, and nothing else would bring it back.
// A restore still running holds its lock, and the book stays down for it.
bool bringBackAfterKilledRestore(const ConnectParams& params) {
  // Applies only to embedded paths; a server path never triggers the bring-back.
  if (!params.server.isEmpty()) return false;
  QLockFile restore(RestoreLockFile(params.path));
  restore.setStaleLockTime(0);  // only a dead restore frees it
  // With zero wait, a held lock fails at once, and attach then reports the shutdown error as
  // usual.
  if (!restore.tryLock(0)) return false;
  try {
    BringOnline(params);
  } catch (const DbError& e) {
    // A failure to bring the database online is logged, and the caller then reports the original
    // shutdown error.
    LogError(QStringLiteral("andmebaas"), e);
    return false;
  }
  LogError(QStringLiteral("andmebaas"),
           QStringLiteral("\"%1\" oli katkenud taastamise järel suletud; see avati uuesti.").arg(params.path));
  return true;
}

}  // namespace

// Closes any current attachment first, so a failed attach leaves the connection closed. When
// opening hits a shutdown error, it tries once to bring back a database left down by a killed
// restore, then attaches again. Any remaining failure is rewritten by ExplainAttachError. params_
// and the generation change only on success, and the new generation is what invalidates statements
// prepared on the earlier attachment.
void Connection::attach(const ConnectParams& params, bool create, const QString& charset) {
  close();
  try {
    attachOrThrow(params, create, charset);
  } catch (const DbError& e) {
    if (create || !e.hasCode(kErrShutdown) || !bringBackAfterKilledRestore(params))
      throw ExplainAttachError(e, params, create);
    try {
      attachOrThrow(params, create, charset);
    } catch (const DbError& again) {
      throw ExplainAttachError(again, params, create);
    }
  }
  params_ = params;
  // Queries compare this with their own copy in prepare and release.
  ++generation_;
}

// If the time limit passes, RunWithinAnswerTime throws before the assignment to att_, so att_
// stays null; a late answer writes only into the shared result.
void Connection::attachOrThrow(const ConnectParams& params, bool create, const QString& charset) {
  guarded([&] {
    // Everything the attach reads is its own: should the engine not answer,
    // the call is left behind and this frame is gone.
    auto result = std::make_shared<IAttachment*>(nullptr);
    const QByteArray target = params.target().toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    const int dialect = params.dialect;
    const QByteArray dbCharset = charset.toLatin1();
    const bool server = !params.server.isEmpty();
    // On timeout this throws a DbError with kErrEngineStuck, which ExplainAttachError passes
    // through unchanged.
    detail::RunWithinAnswerTime(
        [=] {
          Status st;
          IUtil* util = master()->getUtilInterface();
          IXpbBuilder* dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
          IProvider* prov = master()->getDispatcher();
          // The parameter block and the provider are released on both the throwing and the normal
          // path.
          try {
            dpb->insertString(&st, isc_dpb_user_name, user.constData());
            // An empty password is left out of the parameter block entirely.
            if (!password.isEmpty()) dpb->insertString(&st, isc_dpb_password, password.constData());
            // The connection's character set is always UTF8, whatever the charset argument says;
            // that argument only sets the new database's default when creating.
            dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
            dpb->insertInt(&st, isc_dpb_sql_dialect, dialect);
            // Without it a server that takes the connection and never
            // answers holds the program for the client's three minutes.
            if (server) dpb->insertInt(&st, isc_dpb_connect_timeout, ServerConnectSeconds());
            if (create) {
              dpb->insertInt(&st, isc_dpb_page_size, 8192);
              dpb->insertString(&st, isc_dpb_set_db_charset, dbCharset.constData());
            }
            *result =
                create ? prov->createDatabase(&st, target.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
                       : prov->attachDatabase(&st, target.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
          } catch (...) {
            dpb->dispose();
            prov->release();
            throw;
          }
          dpb->dispose();
          prov->release();
        },
        params);
    // Reached only when the call finished in time; a failed call has already thrown through
    // guarded.
    att_ = *result;
  });
}

void Connection::open(const ConnectParams& params) { attach(params, false); }
void Connection::create(const ConnectParams& params, const QString& charset) { attach(params, true, charset); }

// Rolls back each still-active transaction, working over a copy of the set. Failed rollbacks and a
// failed detach are logged, not thrown, and a failed detach falls back to releasing the client
// handle. The transactions stay registered with this connection.
void Connection::close() {
  for (Transaction* t : std::set<Transaction*>(transactions_)) {
    if (t->active()) {
      try {
        t->rollback();
      } catch (const DbError& e) {
        LogError(QStringLiteral("rollback before closing the connection"), e);
      }
    }
  }
  if (att_) {
    try {
      Status st;
      att_->detach(&st);
    } catch (const FbException& e) {
      LogError(QStringLiteral("detaching from the database"), toError(e));
      att_->release();
    }
    att_ = nullptr;
  }
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& conn, Isolation iso, Access access) : conn_(&conn), iso_(iso), access_(access) {
  // Registering lets Connection::close roll this transaction back. No engine transaction exists
  // until start.
  conn_->transactions_.insert(this);
}

// First sets each registered query's transaction pointer to null, so a query that outlives this
// transaction cannot reach it; that query's prepare then throws for lack of a transaction.
Transaction::~Transaction() {
  for (Query* q : std::set<Query*>(queries_)) q->tra_ = nullptr;
  if (tra_) {
    try {
      rollback();
    } catch (const DbError& e) {
      LogError(QStringLiteral("rollback at the end of a transaction"), e);
    }
  }
  detachFromConnection();
}

void Transaction::detachFromConnection() {
  if (conn_) conn_->transactions_.erase(this);
}

// Does nothing if already started. Builds the parameter block from the access mode and isolation;
// read committed also gets record-version, so it reads the latest committed version of a row.
void Transaction::start() {
  if (tra_) return;
  IAttachment* att = conn_->attachment();
  guarded([&] {
    Status st;
    IXpbBuilder* tpb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, access_ == Access::ReadOnly ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(&st, isoTag(iso_));
    if (iso_ == Isolation::ReadCommitted) tpb->insertTag(&st, isc_tpb_rec_version);
    // One user, one thread: waiting for a lock held by another transaction of
    // this same program would never end, so a conflict is reported at once.
    tpb->insertTag(&st, isc_tpb_nowait);
    tra_ = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();
  });
}

// Works over a copy because Query::close erases the query from queries_.
void Transaction::closeCursors() {
  for (Query* q : std::set<Query*>(queries_)) q->close();
}

// Cursors are closed before the commit. A failed commit throws and leaves tra_ and the pending
// changes as they were, so the caller can still roll back.
void Transaction::commit() {
  if (!tra_) return;
  closeCursors();
  guarded([&] {
    Status st;
    tra_->commit(&st);
  });
  tra_ = nullptr;
  // Listeners hear of the changes only after a successful commit.
  announceChanges();
}

void Transaction::announceChanges() {
  // Cleared first: a listener may well write again on this transaction.
  BookChanges changes;
  std::swap(changes, changes_);
  conn_->announcer().announce(changes);
}

// Pending changes are discarded even when no transaction is running. If the engine rollback fails,
// the handle is released and cleared anyway, so the transaction is inactive afterwards while the
// error still propagates.
void Transaction::rollback() {
  changes_ = BookChanges();
  if (!tra_) return;
  closeCursors();
  try {
    guarded([&] {
      Status st;
      tra_->rollback(&st);
    });
  } catch (...) {
    tra_->release();
    tra_ = nullptr;
    throw;
  }
  tra_ = nullptr;
}

// Unlike rollback, cursors stay open and tra_ keeps its handle. The transaction goes on with its
// changes undone and dropped from the announcement list.
void Transaction::rollbackRetaining() {
  changes_ = BookChanges();
  if (!tra_) return;
  guarded([&] {
    Status st;
    tra_->rollbackRetaining(&st);
  });
}

// ---------------------------------------------------------------- TransactionGuard

TransactionGuard::TransactionGuard(Transaction& tra) : tra_(tra) { tra_.ensureStarted(); }

// Rolls back only an active, uncommitted transaction. Errors are logged because the destructor
// does not throw them.
TransactionGuard::~TransactionGuard() {
  if (committed_ || !tra_.active()) return;
  try {
    tra_.rollback();
  } catch (const DbError& e) {
    LogError(QStringLiteral("rollback of an unfinished write"), e);
  }
}

// committed_ is set only after commit returns, so a failed commit still rolls back when the guard
// is destroyed.
void TransactionGuard::commit() {
  tra_.commit();
  committed_ = true;
}

// ---------------------------------------------------------------- parameters

std::string ParseParams(const QString& sql, QStringList& names) {
  // Rewrites the SQL so each :name or ?name becomes a plain ?, and records each name upper-cased
  // in order, with an empty entry for each bare ?. Quoted text, quoted identifiers and both
  // comment styles are copied unchanged. For example, "a = :id and b = ? -- :x" gives "a = ? and b
  // = ? -- :x" with names [ID, ""]. A name used twice appears twice.
  names.clear();
  const QString& s = sql;
  QString out;
  out.reserve(s.size());
  const int n = s.size();
  auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; };
  for (int i = 0; i < n; ++i) {
    const QChar c = s[i];
    if (c == '\'' || c == '"') {
      // Quoted text or identifier; a doubled quote stays inside.
      int j = i + 1;
      while (j < n) {
        if (s[j] == c) {
          // Two quotes in a row, as in 'it''s', are skipped together, so the quoted text goes on.
          if (j + 1 < n && s[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // An unclosed quote runs to the end of the text, since j stops at n and mid clamps the
      // length.
      out += s.mid(i, j - i + 1);
      i = j;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      int j = s.indexOf('\n', i);
      // A line comment with no newline takes the rest of the text; otherwise the newline is copied
      // too.
      if (j < 0) j = n - 1;
      out += s.mid(i, j - i + 1);
      i = j;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      int j = s.indexOf("*/", i + 2);
      j = j < 0 ? n - 1 : j + 1;
      out += s.mid(i, j - i + 1);
      i = j;
    } else if ((c == ':' || c == '?') && i + 1 < n && (s[i + 1].isLetter() || s[i + 1] == '_')) {
      int j = i + 1;
      while (j < n && isIdent(s[j])) ++j;
      names << s.mid(i + 1, j - i - 1).toUpper();
      out += '?';
      // i is set to the last identifier character because the loop's ++i then moves past it.
      i = j - 1;
    } else if (c == '?') {
      names << QString();
      out += '?';
    } else {
      out += c;
    }
  }
  return out.toStdString();
}

// ---------------------------------------------------------------- Query

Query::Query(Connection& conn, Transaction& tra, const QString& sql) : conn_(&conn), tra_(&tra) {
  // An empty SQL text leaves the query with no statement and no parameters until setSql or
  // setRawSql.
  if (!sql.isEmpty()) setSql(sql);
}

Query::~Query() {
  // Closes any cursor, then frees the statement and its metadata.
  close();
  release();
}

// Frees the output metadata and the statement but keeps the SQL text and parameter values, so the
// next prepare rebuilds from parsedSql_.
void Query::release() {
  if (outMeta_) {
    outMeta_->release();
    outMeta_ = nullptr;
  }
  if (stmt_) {
    // A statement of a closed connection went with it: only the client's
    // handle is left to let go. Freeing it would fail, at every program end.
    if (!conn_->isOpen() || generation_ != conn_->generation()) {
      stmt_->release();
    } else {
      try {
        Status st;
        stmt_->free(&st);
      } catch (const FbException& e) {
        LogError(QStringLiteral("freeing a statement"), toError(e));
        stmt_->release();
      }
    }
    stmt_ = nullptr;
  }
}

// Parameter values are reset: every name in the new text starts as null, even one that the old
// text also had.
void Query::setSql(const QString& sql) {
  close();
  release();
  sql_ = sql;
  QStringList names;
  parsedSql_ = ParseParams(sql, names);
  std::vector<Param> old;
  old.swap(params_);
  for (const QString& nm : names) params_.push_back({nm, SqlValue()});
}

// Takes the text as it is, without parsing parameters, so bindInput throws unless the engine
// reports zero input parameters.
void Query::setRawSql(const QString& sql) {
  close();
  release();
  sql_ = sql;
  parsedSql_ = sql.toStdString();
  params_.clear();
}

// Setting the same transaction again keeps the prepared statement and any open cursor.
void Query::setTransaction(Transaction& tra) {
  if (&tra == tra_) return;
  close();
  release();  // a statement is prepared within its transaction
  tra_ = &tra;
}

// Matching ignores case, and every occurrence of a repeated name gets the value. Throws if the
// name does not appear.
void Query::setParam(const QString& name, const SqlValue& value) {
  const QString up = name.toUpper();
  bool found = false;
  for (Param& p : params_)
    if (p.name == up) {
      p.value = value;
      found = true;
    }
  if (!found) throw DbError(QString("Parameetrit %1 ei ole lauses").arg(name));
}

// index counts only bare ? parameters and skips named ones: in "a = :x and b = ?", index 0 is the
// ?.
void Query::setParam(int index, const SqlValue& value) {
  int k = 0;
  for (Param& p : params_)
    if (p.name.isEmpty() && k++ == index) {
      p.value = value;
      return;
    }
  throw DbError(QString("Parameetrit nr %1 ei ole lauses").arg(index));
}

// Distinct names in order of first use; bare ? parameters are left out.
QStringList Query::paramNames() const {
  QStringList r;
  for (const Param& p : params_)
    if (!p.name.isEmpty() && !r.contains(p.name)) r << p.name;
  return r;
}

// When the connection's generation has changed, drops the cursor, output metadata and statement
// with release instead of free. It then prepares inside the query's transaction, starting it if
// needed, reads the statement type that open and execute use, and rebuilds the output layout.
void Query::prepare() {
  if (stmt_ && generation_ != conn_->generation()) {
    // Prepared on a connection that has since been closed: the handle is gone.
    if (rs_) {
      rs_->release();
      rs_ = nullptr;
    }
    open_ = false;
    eof_ = true;
    if (outMeta_) {
      outMeta_->release();
      outMeta_ = nullptr;
    }
    stmt_->release();
    stmt_ = nullptr;
  }
  if (stmt_) return;
  if (!tra_) throw DbError("Päringul puudub transaktsioon");
  tra_->ensureStarted();
  guarded([&] {
    Status st;
    stmt_ = conn_->attachment()->prepare(&st, tra_->handle(), 0, parsedSql_.c_str(), conn_->dialect(),
                                         IStatement::PREPARE_PREFETCH_METADATA);
    stmtType_ = stmt_->getType(&st);
  });
  // Recorded only after a successful prepare, so release and the next prepare can recognise a
  // statement from an earlier attachment.
  generation_ = conn_->generation();
  setupOutput();
}

// Rewrites the engine's output layout so decodeRow handles fewer types. Integers with scale 0
// widen to 64 bits, scaled integers and all floating types become doubles, CHAR becomes VARCHAR of
// the same length, and DATE becomes TIMESTAMP. A NUMERIC(9,2) value of 12.34 thus arrives as the
// double 12.34; other types keep the engine's layout. Field names use the alias, or the field name
// when the alias is empty, trimmed and upper-cased.
void Query::setupOutput() {
  guarded([&] {
    Status st;
    IMessageMetadata* meta = stmt_->getOutputMetadata(&st);
    const unsigned n = meta->getCount(&st);
    IMetadataBuilder* b = meta->getBuilder(&st);
    for (unsigned i = 0; i < n; ++i) {
      const unsigned t = meta->getType(&st, i);
      const int scale = meta->getScale(&st, i);
      switch (t) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
          if (scale == 0) {
            b->setType(&st, i, SQL_INT64);
            b->setLength(&st, i, sizeof(ISC_INT64));
          } else {
            b->setType(&st, i, SQL_DOUBLE);
            b->setLength(&st, i, sizeof(double));
            b->setScale(&st, i, 0);
          }
          break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
          b->setType(&st, i, SQL_DOUBLE);
          b->setLength(&st, i, sizeof(double));
          b->setScale(&st, i, 0);
          break;
        case SQL_TEXT:
          b->setType(&st, i, SQL_VARYING);
          b->setLength(&st, i, meta->getLength(&st, i));
          break;
        case SQL_TYPE_DATE:
          b->setType(&st, i, SQL_TIMESTAMP);
          b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
          break;
        default: break;
      }
    }
    outMeta_ = b->getMetadata(&st);
    b->release();
    fieldNames_.clear();
    fieldIndex_.clear();
    for (unsigned i = 0; i < n; ++i) {
      QString name = QString::fromUtf8(meta->getAlias(&st, i)).trimmed().toUpper();
      if (name.isEmpty()) name = QString::fromUtf8(meta->getField(&st, i)).trimmed().toUpper();
      fieldNames_.push_back(name);
      fieldIndex_.emplace(name, static_cast<int>(i));  // the first of equal names wins
    }
    meta->release();
    // The buffer is sized from the rewritten layout and reused by every fetch.
    outBuf_.assign(outMeta_->getMessageLength(&st), 0);
  });
}

// Builds the input layout from each parameter value's own type, not the column's: 64-bit integers,
// doubles, UTF-8 VARCHAR sized to the text, and timestamps, with a null keeping the engine's type.
// The engine converts to the column types. The engine's parameter count must equal the parsed
// count, or a DbError names both numbers. The caller releases the returned metadata.
void Query::bindInput(std::vector<unsigned char>& buffer, IMessageMetadata*& meta) {
  meta = nullptr;
  guarded([&] {
    Status st;
    IMessageMetadata* in = stmt_->getInputMetadata(&st);
    const unsigned n = in->getCount(&st);
    if (n != params_.size()) {
      in->release();
      throw DbError(QString("Parameetrite arv ei klapi: %1 / %2").arg(n).arg(params_.size()));
    }
    IMetadataBuilder* b = in->getBuilder(&st);
    // UTF-8 bytes are kept per index so the length set in the layout matches the bytes copied
    // later.
    std::vector<QByteArray> texts(n);
    for (unsigned i = 0; i < n; ++i) {
      const SqlValue& v = params_[i].value;
      switch (v.type()) {
        case SqlValue::Type::Int:
          b->setType(&st, i, SQL_INT64);
          b->setLength(&st, i, sizeof(ISC_INT64));
          b->setScale(&st, i, 0);
          break;
        case SqlValue::Type::Double:
          b->setType(&st, i, SQL_DOUBLE);
          b->setLength(&st, i, sizeof(double));
          b->setScale(&st, i, 0);
          break;
        case SqlValue::Type::Text:
          texts[i] = v.asString().toUtf8();
          b->setType(&st, i, SQL_VARYING);
          b->setCharSet(&st, i, kCharsetUtf8);
          // The length is at least 1, so empty text still gets a valid VARCHAR(1) holding an
          // actual length of 0.
          b->setLength(&st, i, std::max<unsigned>(1, texts[i].size()));
          b->setScale(&st, i, 0);
          break;
        case SqlValue::Type::DateTime:
          b->setType(&st, i, SQL_TIMESTAMP);
          b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
          b->setScale(&st, i, 0);
          break;
        case SqlValue::Type::Null: break;
      }
    }
    meta = b->getMetadata(&st);
    b->release();
    in->release();
    buffer.assign(meta->getMessageLength(&st), 0);
    IUtil* util = master()->getUtilInterface();
    for (unsigned i = 0; i < n; ++i) {
      const SqlValue& v = params_[i].value;
      unsigned char* p = buffer.data() + meta->getOffset(&st, i);
      short* nul = reinterpret_cast<short*>(buffer.data() + meta->getNullOffset(&st, i));
      *nul = v.isNull() ? -1 : 0;
      switch (v.type()) {
        case SqlValue::Type::Int: {
          ISC_INT64 x = v.asInt();
          std::memcpy(p, &x, sizeof x);
          break;
        }
        case SqlValue::Type::Double: {
          double x = v.asDouble();
          std::memcpy(p, &x, sizeof x);
          break;
        }
        case SqlValue::Type::Text: {
          // A VARCHAR value is a two-byte length followed by the bytes.
          const ISC_USHORT len = static_cast<ISC_USHORT>(texts[i].size());
          std::memcpy(p, &len, sizeof len);
          std::memcpy(p + sizeof len, texts[i].constData(), len);
          break;
        }
        case SqlValue::Type::DateTime: {
          const QDate d = v.asDate();
          const QTime t = v.asTime();
          ISC_TIMESTAMP ts;
          ts.timestamp_date = util->encodeDate(d.year(), d.month(), d.day());
          // Fractions count ten-thousandths of a second, so 250 ms becomes 2500.
          ts.timestamp_time = util->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10);
          std::memcpy(p, &ts, sizeof ts);
          break;
        }
        case SqlValue::Type::Null: break;
      }
    }
  });
}

template <typename F>
void Query::withInput(F&& run) {
  close();
  prepare();
  // prepare starts the transaction only when it actually prepares, so an already prepared
  // statement needs this for a transaction that has since committed.
  tra_->ensureStarted();
  std::vector<unsigned char> inBuf;
  IMessageMetadata* inMeta = nullptr;
  bindInput(inBuf, inMeta);
  struct Release {
    IMessageMetadata* m;
    ~Release() {
      if (m) m->release();
    }
  } release{inMeta};
  guarded([&] { run(inMeta, inBuf.data()); });
}

// Converts the output buffer into row_, one SqlValue per column, and a null column stays a null
// value. TIME values get the date 1 January 1900, booleans become 0 or 1, and BLOBs are read whole
// in 8 KB segments and decoded as UTF-8 text. Types not listed stay null.
void Query::decodeRow() {
  guarded([&] {
    Status st;
    IUtil* util = master()->getUtilInterface();
    const unsigned n = outMeta_->getCount(&st);
    row_.assign(n, SqlValue());
    for (unsigned i = 0; i < n; ++i) {
      const short nul = *reinterpret_cast<const short*>(outBuf_.data() + outMeta_->getNullOffset(&st, i));
      if (nul) continue;
      const unsigned char* p = outBuf_.data() + outMeta_->getOffset(&st, i);
      switch (outMeta_->getType(&st, i)) {
        case SQL_INT64: {
          ISC_INT64 x;
          std::memcpy(&x, p, sizeof x);
          row_[i] = SqlValue(static_cast<qint64>(x));
          break;
        }
        case SQL_DOUBLE: {
          double x;
          std::memcpy(&x, p, sizeof x);
          row_[i] = SqlValue(x);
          break;
        }
        case SQL_VARYING: {
          ISC_USHORT len;
          std::memcpy(&len, p, sizeof len);
          QString s = QString::fromUtf8(reinterpret_cast<const char*>(p + sizeof len), len);
          row_[i] = SqlValue(s);
          break;
        }
        case SQL_TIMESTAMP: {
          ISC_TIMESTAMP ts;
          std::memcpy(&ts, p, sizeof ts);
          unsigned y, m, d, h, mi, s, f;
          util->decodeDate(ts.timestamp_date, &y, &m, &d);
          util->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
          row_[i] = SqlValue(QDate(y, m, d), QTime(h, mi, s, f / 10));
          break;
        }
        case SQL_TYPE_TIME: {
          ISC_TIME t;
          std::memcpy(&t, p, sizeof t);
          unsigned h, mi, s, f;
          util->decodeTime(t, &h, &mi, &s, &f);
          row_[i] = SqlValue(QDate(1900, 1, 1), QTime(h, mi, s, f / 10));
          break;
        }
        case SQL_BOOLEAN: row_[i] = SqlValue(static_cast<qint64>(*p ? 1 : 0)); break;
        case SQL_BLOB: {
          ISC_QUAD id;
          std::memcpy(&id, p, sizeof id);
          QByteArray data;
          // The blob is read within the query's transaction.
          IBlob* blob = conn_->attachment()->openBlob(&st, tra_->handle(), &id, 0, nullptr);
          char chunk[8192];
          for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
            // Both a full and a partial segment are appended; any other result, such as the end of
            // the blob, ends the loop.
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) data.append(chunk, got);
            else break;
          }
          blob->close(&st);
          row_[i] = SqlValue(QString::fromUtf8(data));
          break;
        }
        default: break;
      }
    }
  });
}

// EXECUTE PROCEDURE has no cursor: execute fills outBuf_ directly and rs_ stays null, while other
// statements open a cursor. The query registers with its transaction so commit and rollback can
// close it. The first row is fetched or decoded at once, so field() works right after open.
void Query::open() {
  withInput([&](IMessageMetadata* inMeta, unsigned char* inBuf) {
    Status st;
    if (stmtType_ == isc_info_sql_stmt_exec_procedure) {
      stmt_->execute(&st, tra_->handle(), inMeta, inBuf, outMeta_, outBuf_.data());
      rs_ = nullptr;
    } else {
      rs_ = stmt_->openCursor(&st, tra_->handle(), inMeta, inBuf, outMeta_, 0);
    }
  });
  open_ = true;
  tra_->queries_.insert(this);
  if (rs_) {
    eof_ = false;
    next();
  } else {
    // A procedure without outputs counts as empty, and one with outputs has exactly one row.
    eof_ = fieldNames_.empty();
    if (!eof_) decodeRow();
  }
}

// Returns false once exhausted, and also for a procedure's single row, which open already decoded.
// At the end, row_ becomes nulls for every field, so field() after the last row gives null rather
// than stale values.
bool Query::next() {
  if (!open_ || eof_) return false;
  if (!rs_) {
    eof_ = true;
    return false;
  }
  const int r = guarded([&] {
    Status st;
    return rs_->fetchNext(&st, outBuf_.data());
  });
  if (r == IStatus::RESULT_OK) {
    decodeRow();
    return true;
  }
  eof_ = true;
  row_.assign(fieldNames_.size(), SqlValue());
  return false;
}

// Always leaves the query closed and at its end. A failure to close the cursor is logged, and then
// only the client handle is released.
void Query::close() {
  if (rs_) {
    try {
      Status st;
      rs_->close(&st);
    } catch (const FbException& e) {
      LogError(QStringLiteral("closing a cursor"), toError(e));
      rs_->release();
    }
    rs_ = nullptr;
  }
  // Only an open query is registered with its transaction.
  if (open_ && tra_) tra_->queries_.erase(this);
  open_ = false;
  eof_ = true;
}

// Runs the statement without a cursor and returns the engine's count of affected records. An
// output message is passed only for EXECUTE PROCEDURE with outputs; other statements get none.
qint64 Query::execute() {
  withInput([&](IMessageMetadata* inMeta, unsigned char* inBuf) {
    Status st;
    const bool hasOut = !fieldNames_.empty() && stmtType_ == isc_info_sql_stmt_exec_procedure;
    stmt_->execute(&st, tra_->handle(), inMeta, inBuf, hasOut ? outMeta_ : nullptr, hasOut ? outBuf_.data() : nullptr);
    affected_ = static_cast<qint64>(stmt_->getAffectedRecords(&st));
    if (hasOut) decodeRow();
  });
  return affected_;
}

// Lookup ignores case and gives -1 when the name is missing. With duplicate names, the first
// column wins.
int Query::fieldIndex(const QString& name) const {
  auto it = fieldIndex_.find(name.toUpper());
  return it == fieldIndex_.end() ? -1 : it->second;
}

const SqlValue& Query::field(const QString& name) const {
  const int i = fieldIndex(name);
  if (i < 0) throw DbError(QString("Välja %1 ei ole päringus").arg(name));
  return field(i);
}

// An index outside the current row, such as any index before the first open, gives a shared null
// value instead of throwing.
const SqlValue& Query::field(int index) const {
  static const SqlValue nullValue;
  if (index < 0 || index >= static_cast<int>(row_.size())) return nullValue;
  return row_[index];
}

// Opens afresh, copies every row and closes. open itself discards any earlier cursor.
std::vector<std::vector<SqlValue>> Query::fetchAll() {
  std::vector<std::vector<SqlValue>> rows;
  open();
  while (!eof()) {
    rows.push_back(row_);
    next();
  }
  close();
  return rows;
}

// ---------------------------------------------------------------- helpers

namespace {
// Set once any attach times out and never cleared; ShutdownEngine reads it.
std::atomic<bool> engineStuck{false};
}  // namespace

// SENTOR_ENGINE_TIMEOUT in seconds when it is a positive integer, otherwise 60; for example, "0"
// or "abc" gives 60.
int EngineAnswerSeconds() {
  bool ok = false;
  const int s = qEnvironmentVariableIntValue("SENTOR_ENGINE_TIMEOUT", &ok);
  return ok && s > 0 ? s : 60;
}

// Same rule with SENTOR_SERVER_TIMEOUT and a default of 10.
int ServerConnectSeconds() {
  bool ok = false;
  const int s = qEnvironmentVariableIntValue("SENTOR_SERVER_TIMEOUT", &ok);
  return ok && s > 0 ? s : 10;
}

bool EngineStuck() { return engineStuck; }

// Runs call on a detached thread and waits up to EngineAnswerSeconds; an exception from the call
// is rethrown here. On timeout the thread is left running, the engine is marked stuck, and a
// DbError with kErrEngineStuck is thrown, with a message that depends on whether a server was
// given. Both sides hold the shared state through a shared pointer, so a late finish still has
// somewhere to write.
void detail::RunWithinAnswerTime(std::function<void()> call, const ConnectParams& params) {
  struct Shared {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, call = std::move(call)] {
    std::exception_ptr error;
    try {
      call();
    } catch (...) {
      error = std::current_exception();
    }
    // done and error are written under the mutex, so the waiter's predicate sees both together.
    std::lock_guard<std::mutex> lock(shared->m);
    shared->error = error;
    shared->done = true;
    shared->cv.notify_all();
  }).detach();
  const int seconds = EngineAnswerSeconds();
  std::unique_lock<std::mutex> lock(shared->m);
  // The predicate covers spurious wakeups and a thread that finishes before the wait begins.
  if (shared->cv.wait_for(lock, std::chrono::seconds(seconds), [&] { return shared->done; })) {
    if (shared->error) std::rethrow_exception(shared->error);
    return;
  }
  engineStuck = true;
  QString text;
  if (!params.server.isEmpty()) {
    text = QString::fromUtf8(
               "Andmebaasi server \"%1\" ei vastanud %2 sekundi jooksul. Kontrollige, kas server "
               "töötab, kas serveri nimi ja port seadete failis sentor.ini on õiged ja kas "
               "võrguühendus (ka tulemüür) on korras. Programm lõpetab töö.")
               .arg(params.server)
               .arg(seconds);
  } else {
    // For a local database the message names the engine's lock folder, taken from FIREBIRD_LOCK or
    // /tmp/firebird when that is unset.
    QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    if (folder.isEmpty()) folder = QStringLiteral("/tmp/firebird");
    text = QString::fromUtf8(
               "Andmebaasimootor ei vastanud %1 sekundi jooksul, kui avati andmebaasi \"%2\". "
               "Tõenäoliselt on mõni varem käivitatud Sentor või sentor-cli kinni jäänud ja hoiab "
               "mootori ühiseid faile kaustas \"%3\". Sulgege kõik Sentori programmid (vajadusel "
               "lõpetage need süsteemimonitoris) või logige välja ja uuesti sisse ning käivitage "
               "programm siis uuesti. Programm lõpetab töö.")
               .arg(seconds)
               .arg(params.path, folder);
  }
  LogError(QStringLiteral("attach"),
           QStringLiteral("no answer from the database engine within %1 s (%2)").arg(seconds).arg(params.target()));
  throw DbError(text, {kErrEngineStuck});
}

void ShutdownEngine() {
  // A call stuck inside the engine would hold its shutdown for ever.
  if (engineStuck) return;
  try {
    Status st;
    IProvider* prov = master()->getDispatcher();
    // Asks the dispatcher to shut down all engine connections within 5000 ms; failures are only
    // logged.
    prov->shutdown(&st, 5000, fb_shutrsn_app_stopped);
    prov->release();
  } catch (const FbException& e) {
    LogError(QStringLiteral("engine shutdown"), toError(e));
  }
}

// The name must be a plain identifier because it goes into the SQL text rather than being bound:
// "GEN_X" passes, while "A B" or a quoted name throws. step is added to the generator and the new
// value is returned, so step 0 reads the current value.
qint64 GenId(Connection& conn, Transaction& tra, const QString& generator, int step) {
  static const QRegularExpression ident("^[A-Za-z][A-Za-z0-9_$]*$");
  if (!ident.match(generator).hasMatch()) throw DbError(QString("Vigane generaatori nimi: %1").arg(generator));
  Query q(conn, tra, QString("select gen_id(%1, %2) from rdb$database").arg(generator).arg(step));
  q.open();
  return q.field(0).asInt();
}

void ExecSql(Connection& conn, Transaction& tra, const QString& sql) {
  // Any parameter markers in sql are bound as null.
  Query q(conn, tra, sql);
  q.execute();
}

// Runs one statement in its own transaction and commits it; on any throw the guard rolls it back.
// Parameters are set by name, and a name missing from sql throws before execution.
void ExecCommitted(Connection& conn, const QString& sql, const std::map<QString, SqlValue>& params) {
  Transaction tra(conn);
  TransactionGuard guard(tra);
  Query q(conn, tra, sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.execute();
  guard.commit();
}

// Returns the first column of the first row, or a null value when no row comes back; further rows
// are ignored.
SqlValue QueryValue(Connection& conn, Transaction& tra, const QString& sql, const std::map<QString, SqlValue>& params) {
  Query q(conn, tra, sql);
  for (const auto& [k, v] : params) q.setParam(k, v);
  q.open();
  SqlValue v = q.eof() ? SqlValue() : q.field(0);
  q.close();
  return v;
}

}  // namespace sentor::db
