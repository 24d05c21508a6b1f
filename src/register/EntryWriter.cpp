/*
 * Builds the SQL for an entry table and its split-line table, checks a typed entry, and writes it
 * with its lines, its transfer partner and its remembered correspondent. makeTables fills one
 * EntryTables per table pair: movements, or standing orders with a PERIOD column. EntryWriter, its
 * Batch and EntryList all run those statements on the connection and transaction they are given.
 * save runs check and then write under one guard, and write dispatches to storeRow, storeTransfer,
 * storeLines and addCorresp. Each method that changes rows reports it through noteChanged.
 */
#include "register/EntryWriter.h"

#include "common/Formats.h"
#include "register/EntryList.h"

namespace sentor {

// check and write compare categoryText with this text to choose between the entry's split lines
// and a single category line.
const char* const kSplitText = "Jaotatud";

namespace {

// Statements of an entry table and its split-line table; PERIOD only for the
// standing orders.
EntryTables makeTables(const QString& master, const QString& details, bool period) {
  const QString cols = QStringLiteral("ID, ACCID, MDATE, BENNAME, DETAILS, INCOME, TTYPE, PAIR") +
                       (period ? QStringLiteral(", PERIOD") : QString());
  const QString lower = master.toLower();
  EntryTables t;
  t.listSelect = QString("select %1.id from %1").arg(lower);
  t.listWhere = "accid=:ID";
  t.listOrder = QString("mdate,%1.id").arg(lower);
  // Only the entry tables get a newest-first order and a date walk; for standing orders these stay
  // empty, so EntryList reads every page in listOrder.
  if (!period) {
    t.listOrderNewest = QString("%1.accid desc,mdate desc,%1.id desc").arg(lower);
    t.listOrderByDate = QString("%1.accid,mdate").arg(lower);
  }
  // The trailing %1 is left in place; EntryList's listWhere fills it with the split-line
  // conditions joined by "and".
  t.detailExists =
      QString("exists (select 1 from %1 where master_id=%2.id and %3)").arg(details.toLower(), lower, "%1");
  t.rowsSelect = QString("select id,accid,mdate,benname,details,income,ttype,pair%1 from %2")
                     .arg(period ? QStringLiteral(",period") : QString(), lower);
  t.update = QString(
                 "UPDATE %1 SET ID = :ID, ACCID = :ACCID, MDATE = :MDATE, BENNAME = :BENNAME, "
                 "DETAILS = :DETAILS, INCOME = :INCOME, TTYPE = :TTYPE, PAIR = :PAIR%2 WHERE ID = :OLD_ID")
                 .arg(master, period ? QStringLiteral(", PERIOD = :PERIOD") : QString());
  t.insert = QString("INSERT INTO %1(%2) VALUES (:ID, :ACCID, :MDATE, :BENNAME, :DETAILS, :INCOME, :TTYPE, :PAIR%3)")
                 .arg(master, cols, period ? QStringLiteral(", :PERIOD") : QString());
  t.deleteRow = QString("DELETE FROM %1 WHERE ID = :OLD_ID").arg(master);
  t.lines =
      QString("SELECT ID, MASTER_ID, AMOUNT, EXPENSE FROM %1 where MASTER_ID=:MASTER_ID order by ID").arg(details);
  t.insertLine = QString("INSERT INTO %1 (ID, MASTER_ID, AMOUNT, EXPENSE) VALUES (:ID, :MASTER_ID, :AMOUNT, :EXPENSE)")
                     .arg(details);
  t.totalSelect = QString("select sum(income) as summa from %1").arg(lower);
  t.totalWhere = "accid=:AID";
  // Only entries keep per-account totals; with keptTotals empty, EntryList::kept returns nothing
  // and counts and sums are computed by query.
  if (!period) {
    t.keptTotals =
        "select sum(entries) as entries, sum(cents) as cents, count(*) as parts from account_totals where accid=:AID";
    t.foldTotals = "execute procedure compact_account_totals :AID";
  }
  t.correspondents =
      "SELECT  companies.NAME, DETAILS, EXPENSE,AMOUNT,inout from COMPANIES "
      "join expensetypes on expensetypes.id=expense where inout=:IN order by companies.name";
  t.addCorresp = "EXECUTE PROCEDURE ADD_CORRESP ?NAME, ?DETAILS, ?EXPENSE, ?AMOUNT";
  t.delSub = QString("delete from %1 where master_ID=:ID").arg(details.toLower());
  t.delCategoryLines = QString("delete from %1 where expense=:ID").arg(details.toLower());
  t.partner = QString(
                  "select min(ID) from %1 where PAIR=:PID and ID<>:ID and ACCID<>:ACCID and MDATE=:MDATE "
                  "and INCOME=:INCOME")
                  .arg(lower);
  t.delRow = QString("delete from %1 where ID=:ID").arg(lower);
  t.moveRow = QString("update %1 set accid=:accid where ID=:ID").arg(lower);
  t.setIncome = QString("update %1 set income=:INCOME where id=:ID").arg(lower);
  t.setDate = QString("update %1 set mdate=:MDATE where ID=:ID").arg(lower);
  t.delPairLegs = QString("delete from %1 where PAIR=:PID and ID<>:ID").arg(lower);
  // Standing orders have no BREF column, so their batch insert is the plain insert, and
  // Batch::insert binds PERIOD instead of BREF.
  t.insertWithRef = period ? t.insert
                           : QString(
                                 "INSERT INTO %1(%2, BREF) VALUES (:ID, :ACCID, :MDATE, :BENNAME, :DETAILS, "
                                 ":INCOME, :TTYPE, :PAIR, :BREF)")
                                 .arg(master, cols);
  t.hasPeriod = period;
  t.standingOrders = period;
  return t;
}

// Turns 0 into SQL NULL, so an entry without a pair stores no PAIR value.
db::SqlValue orNull(qint64 v) { return v ? db::SqlValue(v) : db::SqlValue(); }

}  // namespace

EntryTables EntryTables::movements() { return makeTables("MOVEMENTS", "MOVEMENT_DETAILS", false); }
EntryTables EntryTables::repeats() { return makeTables("REPEAT", "REPEAT_DETAILS", true); }

std::optional<Money> ReadAmount(const QString& text) { return Money::parse(text); }

QString AmountFieldText(Money amount) { return amount.isZero() ? QString() : amount.toEditText(); }

EntryWriter::EntryWriter(db::Connection& conn, db::Transaction& tra, EntryTables tables)
    : conn_(conn), tra_(tra), tables_(std::move(tables)) {}

// Checks run in a fixed order and the first failure's message is returned; an empty string means
// the draft passed. check also edits the draft: a split entry with no lines in hand reads its
// stored lines, and any other entry drops its lines.
QString EntryWriter::check(EntryDraft& d) {
  const std::optional<Money> amount = ReadAmount(d.amountText);
  if (!amount || amount->isZero()) return "Palun sisestage ka summa.";
  QDate date;
  if (d.dateText.trimmed().isEmpty()) return "Palun sisestage ka kuupäev.";
  if (!ParseDate(d.dateText, date)) return "Palun sisestage kuupäev õigel kujul (PP.KK.AA).";
  // A transfer needs no category or payer name, only a second account that differs from this one.
  if (d.kind == kindTransfer) {
    if (!d.otherAccountId) return "Palun valige konto, kuhu raha üle kanda.";
    if (*d.otherAccountId == d.accountId) return "Palun valige erinev konto.";
    return QString();
  }
  if (d.categoryText.isEmpty()) return "Palun sisestage ka liigitus.";
  if (d.corresp.trimmed().isEmpty()) return "Palun sisestage ka maksja/saaja nimi.";
  if (d.categoryText == kSplitText) {
    if (d.split.empty() && d.rowId > 0) d.split = readLines(d.rowId);
    // Not a cent of difference: the stored lines would otherwise disagree with
    // the entry in every report, and the split editor's leftover line always
    // lets the user reach the exact sum.
    Money sum;
    for (const SplitLine& l : d.split) sum += l.amount;
    // Compares exactly: an amount of 10.00 with lines of 6.00 and 3.99 sums to 9.99 and is
    // refused.
    if (sum != *amount)
      return QString("Kulude jaotuse summa %1 ei võrdu üldsummaga %2 .").arg(sum.toText(), amount->toText());
  } else {
    d.split.clear();
  }
  return QString();
}

SaveResult EntryWriter::save(EntryDraft& d) {
  SaveResult r;
  try {
    // The whole entry or nothing, committed at once: a transfer must never
    // lose its old leg without getting the new one. A refused check ends the
    // transaction too, so nothing is left open between saves.
    db::TransactionGuard guard(tra_);
    r.message = check(d);
    if (!r.message.isEmpty()) return r;
    r.id = write(d);
    guard.commit();
    r.ok = true;
  } catch (const db::DbError& e) {
    r.message = e.text();
    // Resets the id so a caller sees no stored entry after a database error.
    r.id = 0;
  }
  return r;
}

qint64 EntryWriter::write(const EntryDraft& d) {
  const Money amount = ReadAmount(d.amountText).value_or(Money());
  QDate date;
  ParseDate(d.dateText, date);
  EntryRow row;
  row.id = d.rowId;
  row.accid = d.accountId;
  row.date = date;
  row.details = d.details;
  row.period = d.period;
  // The sign comes from the direction: 50 paid out gives this leg -50, and storeTransfer gives the
  // partner +50.
  if (d.kind == kindTransfer) {
    // The partner is found by the leg as it was stored, before this edit.
    if (d.rowId > 0) deleteStoredPartner(d.rowId);
    row.benName = d.otherAccountName;
    row.income = d.receiving ? amount : -amount;
    row.ttype = kindTransfer;
    // storeRow sets row.id when the leg is new, so the id returned below is this leg's.
    storeTransfer(row, d.otherAccountId, d.accountName);
    // A row that was an income or expense before keeps no lines as a transfer leg.
    if (d.rowId > 0) storeLines(row.id, {});
    return row.id;
  }
  row.benName = d.corresp;
  row.income = d.kind == kindIncome ? amount : -amount;
  row.ttype = d.kind;
  row.pair = d.rowPair;
  // Line amounts are stored unsigned: an expense of 50 has income -50 but a category line of +50.
  const qint64 id = storeRow(row);
  if (!d.split.empty() && d.categoryText == kSplitText) {
    storeLines(id, d.split);
  } else {
    // Only a single-category entry updates the remembered correspondent; split entries leave it as
    // it was.
    storeLines(id, {{d.categoryId, amount}});
    addCorresp(d.corresp, d.details, d.categoryId, amount);
  }
  return id;
}

void EntryWriter::bindRow(db::Query& q, const EntryRow& row) {
  q.setParam("ID", row.id);
  q.setParam("ACCID", row.accid);
  q.setParam("MDATE", row.date.isValid() ? db::SqlValue(row.date) : db::SqlValue());
  q.setParam("BENNAME", row.benName);
  q.setParam("DETAILS", row.details);
  q.setParam("INCOME", row.income);
  q.setParam("TTYPE", row.ttype);
}

qint64 EntryWriter::storeRow(EntryRow& row) {
  // An id of 0 means a new row, which gets its id from GEN_TRANSFER; an existing row keeps its id,
  // bound both as ID and as OLD_ID.
  const bool isNew = row.id == 0;
  if (isNew) row.id = db::GenId(conn_, tra_, "GEN_TRANSFER", 1);
  db::Query q(conn_, tra_, isNew ? tables_.insert : tables_.update);
  bindRow(q, row);
  q.setParam("PAIR", orNull(row.pair));
  if (tables_.hasPeriod) q.setParam("PERIOD", row.period ? db::SqlValue(*row.period) : db::SqlValue());
  if (!isNew) q.setParam("OLD_ID", row.id);
  q.execute();
  noteChanged(row.accid);
  return row.id;
}

qint64 EntryWriter::storeTransfer(EntryRow& row, std::optional<int> otherAccountId, const QString& otherBenName) {
  // Every save takes a fresh pair number, even for an edited transfer, whose old partner write()
  // has already deleted.
  row.pair = db::GenId(conn_, tra_, "ID", 1);
  storeRow(row);
  if (!otherAccountId) return 0;
  // The partner shares date, details, period and pair, carries the opposite amount, and names this
  // account as its payer or payee.
  EntryRow other = row;
  other.id = 0;
  other.accid = *otherAccountId;
  other.benName = otherBenName;
  other.income = -row.income;
  return storeRow(other);
}

// Replaces every line of the entry: the old ones are deleted first, zero amounts are skipped, and
// an empty list only deletes.
void EntryWriter::storeLines(qint64 masterId, const std::vector<SplitLine>& lines) {
  db::Query del(conn_, tra_, tables_.delSub);
  del.setParam("ID", masterId);
  del.execute();
  db::Query ins(conn_, tra_, tables_.insertLine);
  for (const SplitLine& l : lines) {
    if (l.amount.isZero()) continue;
    ins.setParam("ID", db::GenId(conn_, tra_, "GEN_TRANSFER", 1));
    ins.setParam("MASTER_ID", masterId);
    ins.setParam("AMOUNT", l.amount);
    ins.setParam("EXPENSE", l.expense);
    ins.execute();
  }
}

std::vector<SplitLine> EntryWriter::readLines(qint64 masterId) {
  std::vector<SplitLine> out;
  db::Query q(conn_, tra_, tables_.lines);
  q.setParam("MASTER_ID", masterId);
  for (q.open(); !q.eof(); q.next())
    out.push_back({static_cast<int>(q.field("EXPENSE").asInt()), q.field("AMOUNT").asMoney()});
  q.close();
  return out;
}

void EntryWriter::addCorresp(const QString& name, const QString& details, int expense, Money amount) {
  db::Query q(conn_, tra_, tables_.addCorresp);
  q.setParam("NAME", name);
  q.setParam("DETAILS", details);
  q.setParam("EXPENSE", expense);
  q.setParam("AMOUNT", amount);
  q.execute();
}

void EntryWriter::bindLeg(db::Query& q, const EntryRow& leg) {
  q.setParam("PID", leg.pair);
  q.setParam("ID", leg.id);
  q.setParam("ACCID", leg.accid);
  q.setParam("MDATE", leg.date.isValid() ? db::SqlValue(leg.date) : db::SqlValue());
  // The partner holds the opposite amount, so a leg of -50 looks for a row of +50.
  q.setParam("INCOME", -leg.income);
}

void EntryWriter::deletePartner(const EntryRow& leg) {
  if (const std::optional<EntryRow> partner = findPartner(leg)) deleteStoredRow(*partner);
}

// The partner shares the pair number and date, lies in another account, has the opposite amount
// and another id; min(ID) picks one when several match.
std::optional<EntryRow> EntryWriter::findPartner(const EntryRow& leg) {
  if (leg.pair <= 0) return std::nullopt;
  db::Query q(conn_, tra_, tables_.partner);
  bindLeg(q, leg);
  q.open();
  const qint64 id = q.eof() || q.field(0).isNull() ? 0 : q.field(0).asInt();
  q.close();
  if (!id) return std::nullopt;
  // Reads through an EntryList on the same connection and transaction, so rows written earlier in
  // this save are seen.
  std::vector<EntryRow> rows = EntryList(conn_, tra_, tables_).rowsById({id});
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

// Reads the leg as stored, so the partner is matched by the old date and amount, not by the edited
// ones.
void EntryWriter::deleteStoredPartner(qint64 id) {
  for (const EntryRow& stored : EntryList(conn_, tra_, tables_).rowsById({id}))
    if (stored.pair > 0) deletePartner(stored);
}

void EntryWriter::deleteEntry(qint64 id) {
  for (const EntryRow& stored : EntryList(conn_, tra_, tables_).rowsById({id})) {
    if (stored.pair > 0) deletePartner(stored);
    deleteStoredRow(stored);
  }
}

void EntryWriter::deleteCategoryLines(int categoryId) {
  db::Query q(conn_, tra_, tables_.delCategoryLines);
  q.setParam("ID", categoryId);
  // execute returns the number of rows hit; with none deleted, nothing is reported changed.
  if (q.execute() == 0) return;
  if (tables_.standingOrders)
    tra_.changed(db::BookPart::StandingOrders);
  else
    tra_.changed(db::BookPart::Entries);  // any account
}

void EntryWriter::deleteStoredRow(const EntryRow& row) {
  db::Query q(conn_, tra_, tables_.delRow);
  q.setParam("ID", row.id);
  q.execute();
  noteChanged(row.accid);
}

void EntryWriter::moveRow(const EntryRow& row, int accountId) {
  db::Query q(conn_, tra_, tables_.moveRow);
  q.setParam("accid", accountId);
  q.setParam("ID", row.id);
  q.execute();
  noteChanged(row.accid);
  // Both the account the row left and the one it joined are reported.
  noteChanged(accountId);
}

void EntryWriter::deleteRow(qint64 id, int accountId) {
  // The split lines go first, so that none is left behind whatever the schema does.
  db::Query lines(conn_, tra_, tables_.delSub);
  lines.setParam("ID", id);
  lines.execute();
  db::Query row(conn_, tra_, tables_.delRow);
  row.setParam("ID", id);
  row.execute();
  noteChanged(accountId);
}

void EntryWriter::setIncome(qint64 id, int accountId, Money income) {
  db::Query q(conn_, tra_, tables_.setIncome);
  q.setParam("INCOME", income);
  q.setParam("ID", id);
  q.execute();
  noteChanged(accountId);
}

void EntryWriter::setDate(qint64 id, int accountId, const QDate& date) {
  db::Query q(conn_, tra_, tables_.setDate);
  q.setParam("MDATE", date);
  q.setParam("ID", id);
  // Named before the write: an order held elsewhere fails the write, and
  // the payment that took it is rolled back either way.
  noteChanged(accountId);
  q.execute();
}

// Reserves count consecutive ids in one generator step, ending at the returned value: 103 returned
// for a count of 3 gives 101, so 101 to 103 belong to the caller.
qint64 EntryWriter::takeIds(int count) {
  return count > 0 ? db::GenId(conn_, tra_, "GEN_TRANSFER", count) - count + 1 : 0;
}

qint64 EntryWriter::takePairs(int count) { return count > 0 ? db::GenId(conn_, tra_, "ID", count) - count + 1 : 0; }

// Prepares each statement once, so a run of inserts or removals reuses them, and every method
// binds its parameters again.
EntryWriter::Batch::Batch(EntryWriter& writer)
    : writer_(writer),
      insert_(writer.conn_, writer.tra_, writer.tables_.insertWithRef),
      insertLine_(writer.conn_, writer.tra_, writer.tables_.insertLine),
      deleteLines_(writer.conn_, writer.tra_, writer.tables_.delSub),
      deleteRow_(writer.conn_, writer.tra_, writer.tables_.delRow),
      deletePair_(writer.conn_, writer.tra_, writer.tables_.delPairLegs) {}

EntryWriter::Batch::~Batch() = default;

void EntryWriter::Batch::insert(const EntryRow& row, const QString& bankRef) {
  writer_.bindRow(insert_, row);
  insert_.setParam("PAIR", db::SqlValue(row.pair));
  if (writer_.tables_.hasPeriod) insert_.setParam("PERIOD", row.period ? db::SqlValue(*row.period) : db::SqlValue());
  else insert_.setParam("BREF", bankRef.isEmpty() ? db::SqlValue() : db::SqlValue(bankRef));
  insert_.execute();
  writer_.noteChanged(row.accid);
}

void EntryWriter::Batch::insertLine(qint64 id, qint64 masterId, const SplitLine& line) {
  insertLine_.setParam("ID", id);
  insertLine_.setParam("MASTER_ID", masterId);
  insertLine_.setParam("AMOUNT", line.amount);
  insertLine_.setParam("EXPENSE", line.expense);
  insertLine_.execute();
}

void EntryWriter::Batch::storeLines(qint64 masterId, int accountId, const std::vector<SplitLine>& lines) {
  deleteLines_.setParam("ID", masterId);
  deleteLines_.execute();
  for (const SplitLine& l : lines)
    if (!l.amount.isZero()) insertLine(writer_.takeIds(1), masterId, l);
  writer_.noteChanged(accountId);
}

// Deletes in the order lines, other legs with the same pair, then the row itself; a pair of 0
// skips the legs and their account's notice.
void EntryWriter::Batch::remove(qint64 id, int accountId, qint64 pair, int pairAccountId) {
  deleteLines_.setParam("ID", id);
  deleteLines_.execute();
  if (pair) {
    deletePair_.setParam("PID", pair);
    deletePair_.setParam("ID", id);
    deletePair_.execute();
    writer_.noteChanged(pairAccountId);
  }
  deleteRow_.setParam("ID", id);
  deleteRow_.execute();
  writer_.noteChanged(accountId);
}

void EntryWriter::noteChanged(int accountId) {
  // Standing orders are reported as a whole part; entries are reported per account, so only that
  // account's list needs reading again.
  if (tables_.standingOrders) tra_.changed(db::BookPart::StandingOrders);
  else tra_.entriesChanged(accountId);
}

// One suggestion per remembered correspondent of the given direction, in name order;
// CorrespEdit::matches keeps this order and offers the first six names that fit.
std::vector<Suggestion> EntryWriter::readCorrespondents(int kind) {
  std::vector<Suggestion> out;
  db::Query q(conn_, tra_, tables_.correspondents);
  q.setParam("IN", kind);
  for (q.open(); !q.eof(); q.next())
    out.push_back({q.field("NAME").asString(), static_cast<int>(q.field("EXPENSE").asInt()),
                   q.field("AMOUNT").asMoney(), q.field("DETAILS").asString()});
  q.close();
  return out;
}

}  // namespace sentor
