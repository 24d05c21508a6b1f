#include "register/EntryList.h"

#include "common/Log.h"

#include <algorithm>
#include <cmath>

namespace sentor {

QString RegisterColumns::caption(int column) {
  switch (column) {
    case colDate: return QStringLiteral("Kuupäev");
    case colName: return QStringLiteral("Maksja/saaja");
    case colDetails: return QStringLiteral("Selgitus");
    case colAmount: return QStringLiteral("Summa");
  }
  return QString();
}

namespace {

QString joinWhere(const QString& own, const std::vector<SqlCondition>& conditions) {
  QString where = own;
  for (const SqlCondition& c : conditions) where += " and (" + c.text + ")";
  return where;
}

// An entry passes the split-line conditions when one of its lines passes them
// all; the list still shows it once.
QString listWhere(const EntryTables& t, const FilterConditions& c) {
  std::vector<SqlCondition> all = c.entry;
  if (!c.lines.empty()) {
    QStringList parts;
    for (const SqlCondition& l : c.lines) parts << "(" + l.text + ")";
    all.push_back({t.detailExists.arg(parts.join(" and ")), {}});
  }
  return " where " + joinWhere(t.listWhere, all);
}

void bindAll(db::Query& q, const FilterConditions& c) {
  BindConditions(q, c.entry);
  BindConditions(q, c.lines);
}

}  // namespace

EntryList::EntryList(db::Connection& conn, db::Transaction& tra, EntryTables tables)
    : conn_(conn), tra_(tra), tables_(std::move(tables)) {}

QString EntryList::keysSql(const RegisterFilter& filter) const {
  return tables_.listSelect + listWhere(tables_, BuildConditions(filter)) + " order by " + tables_.listOrder;
}

QString EntryList::newestKeysSql(const RegisterFilter& filter) const {
  return tables_.listSelect + listWhere(tables_, BuildConditions(filter)) + " order by " + tables_.listOrderNewest;
}

QString EntryList::countSql(const RegisterFilter& filter) const {
  const QString from = tables_.listSelect.mid(tables_.listSelect.indexOf(" from "));
  return "select count(*)" + from + listWhere(tables_, BuildConditions(filter));
}

QString EntryList::totalSql(const RegisterFilter& filter) const {
  return tables_.totalSelect + " where " + joinWhere(tables_.totalWhere, BuildConditions(filter).entry);
}

QString EntryList::oldestKeysSql(const RegisterFilter& filter) const {
  const QString where = listWhere(tables_, BuildConditions(filter));
  const QString from = tables_.listSelect.mid(tables_.listSelect.indexOf(" from "));
  // Rows without a date come first in either order.
  return tables_.listSelect + where + " and (mdate <= (select mdate" + from + where + " order by " +
         tables_.listOrderByDate + " rows :LASTROW to :LASTROW) or mdate is null) order by " + tables_.listOrder;
}

std::vector<qint64> EntryList::keys(int accountId, const RegisterFilter& filter, int from, int count,
                                    int listSize) {
  std::vector<qint64> keys;
  if (count == 0) return keys;
  const bool part = count > 0;
  // A page nearer the end is counted from the newest row, in the reverse order.
  const bool newest = part && listSize > 0 && !tables_.listOrderNewest.isEmpty() && 2 * from + count > listSize;
  // A page near the oldest row sorts only the rows up to its last row's date,
  // found along the date index; from about a quarter of the list on, that
  // walk costs as much as the sort of the whole list.
  if (part && !newest && listSize > 0 && !tables_.listOrderByDate.isEmpty() && 8 * (from + count) <= listSize) {
    db::Query q(conn_, tra_, oldestKeysSql(filter) + " rows :FIRSTROW to :LASTROW");
    q.setParam("ID", accountId);
    bindAll(q, BuildConditions(filter));
    q.setParam("FIRSTROW", from + 1);
    q.setParam("LASTROW", from + count);
    keys.reserve(static_cast<size_t>(count));
    for (q.open(); !q.eof(); q.next()) keys.push_back(q.field(0).asInt());
    q.close();
    if (static_cast<int>(keys.size()) == count) return keys;
    keys.clear();  // the list is shorter than it was counted: read as below
  }
  db::Query q(conn_, tra_, (newest ? newestKeysSql(filter) : keysSql(filter)) + (part ? " rows :FIRSTROW to :LASTROW" : ""));
  q.setParam("ID", accountId);
  bindAll(q, BuildConditions(filter));
  if (newest) {
    q.setParam("FIRSTROW", std::max(1, listSize - from - count + 1));
    q.setParam("LASTROW", listSize - from);
  } else if (part) {
    q.setParam("FIRSTROW", from + 1);
    q.setParam("LASTROW", from + count);
  }
  if (part) keys.reserve(static_cast<size_t>(count));
  for (q.open(); !q.eof(); q.next()) keys.push_back(q.field(0).asInt());
  q.close();
  if (newest) std::reverse(keys.begin(), keys.end());
  return keys;
}

std::optional<EntryList::Kept> EntryList::kept(int accountId) {
  if (tables_.keptTotals.isEmpty()) return std::nullopt;
  db::Query q(conn_, tra_, tables_.keptTotals);
  q.setParam("AID", accountId);
  q.open();
  Kept k;
  k.entries = static_cast<int>(q.field("ENTRIES").asInt());
  k.sum = Money::fromUnits(std::llround(q.field("CENTS").asDouble()));
  const qint64 parts = q.field("PARTS").asInt();
  q.close();
  if (parts > kFoldAfter) fold(accountId);
  return k;
}

// In a snapshot of its own, so that the rows summed are the rows replaced;
// one that loses a race with another program's fold leaves the rows as they
// were, which is as right, only longer.
void EntryList::fold(int accountId) {
  try {
    db::Transaction tra(conn_, db::Transaction::Isolation::Snapshot);
    db::TransactionGuard guard(tra);
    db::Query q(conn_, tra, tables_.foldTotals);
    q.setParam("AID", accountId);
    q.execute();
    guard.commit();
  } catch (const db::DbError& e) {
    LogError(QStringLiteral("folding an account's totals"), e);
  }
}

int EntryList::count(int accountId, const RegisterFilter& filter) {
  const FilterConditions c = BuildConditions(filter);
  if (c.entry.empty() && c.lines.empty())
    if (const std::optional<Kept> k = kept(accountId)) return k->entries;
  db::Query q(conn_, tra_, countSql(filter));
  q.setParam("ID", accountId);
  bindAll(q, BuildConditions(filter));
  q.open();
  const int n = q.eof() ? 0 : static_cast<int>(q.field(0).asInt());
  q.close();
  return n;
}

namespace {

// Reads every row of the open query into rows.
void readRows(db::Query& q, std::vector<EntryRow>& rows) {
  const int iId = q.fieldIndex("ID"), iAcc = q.fieldIndex("ACCID"), iDate = q.fieldIndex("MDATE"),
            iBen = q.fieldIndex("BENNAME"), iDet = q.fieldIndex("DETAILS"), iInc = q.fieldIndex("INCOME"),
            iType = q.fieldIndex("TTYPE"), iPair = q.fieldIndex("PAIR"), iPer = q.fieldIndex("PERIOD");
  for (; !q.eof(); q.next()) {
    EntryRow r;
    r.id = q.field(iId).asInt();
    r.accid = static_cast<int>(q.field(iAcc).asInt());
    if (!q.field(iDate).isNull()) r.date = q.field(iDate).asDate();
    r.benName = q.field(iBen).asString();
    r.details = q.field(iDet).asString();
    r.income = q.field(iInc).asMoney();
    r.ttype = static_cast<int>(q.field(iType).asInt());
    r.pair = q.field(iPair).asInt();
    if (iPer >= 0 && !q.field(iPer).isNull()) r.period = static_cast<int>(q.field(iPer).asInt());
    rows.push_back(std::move(r));
  }
}

}  // namespace

std::vector<EntryRow> EntryList::rowsById(const std::vector<qint64>& ids) {
  // One prepared statement for every page: unused places ask for id -1, which
  // no row has. A short list: the register reads some 64 rows at a time, and a
  // longer list costs more to prepare than it saves.
  constexpr int kPage = 16;
  QStringList places;
  for (int i = 0; i < kPage; ++i) places << QString(":K%1").arg(i);
  db::Query q(conn_, tra_, tables_.rowsSelect + " where id in (" + places.join(",") + ")");
  std::vector<EntryRow> rows;
  rows.reserve(ids.size());
  for (size_t from = 0; from < ids.size(); from += kPage) {
    for (int i = 0; i < kPage; ++i) {
      const size_t k = from + static_cast<size_t>(i);
      q.setParam(QString("K%1").arg(i), k < ids.size() ? ids[k] : qint64(-1));
    }
    q.open();
    readRows(q, rows);
    q.close();
  }
  return rows;
}

std::vector<EntryRow> EntryList::newestPage(int accountId, const RegisterFilter& filter, int from, int count,
                                            int listSize) {
  std::vector<EntryRow> rows;
  if (!readsNewest() || count <= 0 || 2 * from + count <= listSize) return rows;
  const FilterConditions c = BuildConditions(filter);
  db::Query q(conn_, tra_,
              tables_.rowsSelect + listWhere(tables_, c) + " order by " + tables_.listOrderNewest +
                  " rows :FIRSTROW to :LASTROW");
  q.setParam("ID", accountId);
  bindAll(q, c);
  q.setParam("FIRSTROW", std::max(1, listSize - from - count + 1));
  q.setParam("LASTROW", listSize - from);
  rows.reserve(static_cast<size_t>(count));
  q.open();
  readRows(q, rows);
  q.close();
  std::reverse(rows.begin(), rows.end());
  return rows;
}

std::vector<EntryRow> EntryList::rows(int accountId, const RegisterFilter& filter) {
  // One statement in list order, not keys first and rows by pages of keys.
  const FilterConditions c = BuildConditions(filter);
  db::Query q(conn_, tra_, tables_.rowsSelect + listWhere(tables_, c) + " order by " + tables_.listOrder);
  q.setParam("ID", accountId);
  bindAll(q, c);
  std::vector<EntryRow> rows;
  q.open();
  readRows(q, rows);
  q.close();
  return rows;
}

Money EntryList::total(int accountId, const RegisterFilter& filter) {
  if (BuildConditions(filter).entry.empty())
    if (const std::optional<Kept> k = kept(accountId)) return k->sum;
  db::Query q(conn_, tra_, totalSql(filter));
  q.setParam("AID", accountId);
  BindConditions(q, BuildConditions(filter).entry);
  q.open();
  // No rows: a NULL sum, which counts as 0.
  const Money v = q.eof() ? Money() : q.field(0).asMoney();
  q.close();
  return v;
}

}  // namespace sentor
