/*
 * Implements an in-memory editable table model over a query. open reads every row into rows_, each
 * with its current values, its original values, a row state and any money text that could not be
 * parsed. Edits change only the current row, and post writes it with the insert, update or delete
 * statement, binding parameters by field name and OLD_ names to the original values. Moving to
 * another row, inserting, refreshing and sorting by a clicked column post the current row first
 * and stop when posting fails. Subclasses set the columns, key, statements, defaults, lookups and
 * the validate, checkText and postError hooks; views read and write through the model methods.
 */
#include "reference/EditableTable.h"

#include "common/Common.h"
#include "common/Formats.h"
#include "widgets/ThemeColours.h"

#include <QApplication>
#include <QCollator>
#include <QPalette>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace sentor {

namespace {

bool sameValue(const db::SqlValue& a, const db::SqlValue& b) {
  // A null value equals only another null.
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  using T = db::SqlValue::Type;
  // When either value is a double, the comparison is numeric with a tolerance of 1e-9, so Int 5
  // and Double 5.0 are the same. Two ints compare exactly, and anything else compares as text.
  if (a.type() == T::Double || b.type() == T::Double) return std::fabs(a.asDouble() - b.asDouble()) < 1e-9;
  if (a.type() == T::Int && b.type() == T::Int) return a.asInt() == b.asInt();
  return a.asString() == b.asString();
}

// While rows are added, removed or reordered, a view moves its current row on
// its own; that move is not followed (the table tells the view its current row
// afterwards), or a pending deletion would be carried out in the middle.
class Reshaping {
 public:
  // The flag is set for the scope and cleared on leaving it, even when an exception is thrown.
  explicit Reshaping(bool& flag) : flag_(flag) { flag_ = true; }
  ~Reshaping() { flag_ = false; }

 private:
  bool& flag_;
};

bool isNumber(const db::SqlValue& v) {
  return v.type() == db::SqlValue::Type::Int || v.type() == db::SqlValue::Type::Double;
}

}  // namespace

EditableTable::EditableTable(db::Connection& conn, db::Transaction& tra, QObject* parent)
    : QAbstractTableModel(parent), conn_(conn), tra_(tra) {}

EditableTable::~EditableTable() = default;

void EditableTable::setQuery(db::Query* query) { query_ = query; }

void EditableTable::setStatements(const QString& insertSql, const QString& updateSql, const QString& deleteSql) {
  insertSql_ = insertSql;
  updateSql_ = updateSql;
  deleteSql_ = deleteSql;
}

void EditableTable::setKey(const QString& keyField, const QString& generator) {
  keyField_ = keyField.toUpper();
  generator_ = generator;
}

void EditableTable::setLookup(int column, std::vector<LookupItem> items) { lookups_[column] = std::move(items); }

const std::vector<LookupItem>* EditableTable::lookup(int column) const {
  auto it = lookups_.find(column);
  return it == lookups_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- data

void EditableTable::open() {
  Reshaping reshaping(reshaping_);
  // A failed read still ends the model reset, with no rows and open_ false, before the error is
  // rethrown.
  beginResetModel();
  rows_.clear();
  current_ = -1;
  open_ = false;
  try {
    query_->open();
    fields_.clear();
    // Field names are kept in upper case, so lookups by field name ignore case.
    for (int i = 0; i < query_->fieldCount(); ++i) fields_.push_back(query_->fieldName(i).toUpper());
    for (; !query_->eof(); query_->next()) {
      Row r;
      r.values = query_->row();
      r.original = r.values;
      rows_.push_back(std::move(r));
    }
    query_->close();
  } catch (...) {
    endResetModel();
    throw;
  }
  open_ = true;
  if (!rows_.empty()) current_ = 0;
  if (sortColumn_ >= 0) applySort();
  // The first row is made current again after sorting, so the view starts on the top row of the
  // sorted order rather than on the first row read.
  if (!rows_.empty()) current_ = 0;
  endResetModel();
  emit currentChanged(current_);
  emit stateChanged();
}

void EditableTable::close() {
  // The query is closed before the rows are cleared.
  if (query_) query_->close();
  Reshaping reshaping(reshaping_);
  beginResetModel();
  rows_.clear();
  current_ = -1;
  open_ = false;
  endResetModel();
}

bool EditableTable::refresh() {
  // The current row is posted first; if posting fails, nothing is reread.
  if (!post()) return false;
  // The key of the current row is remembered so that the same row can be made current again after
  // rereading.
  const db::SqlValue key = current_ >= 0 ? value(current_, keyField_) : db::SqlValue();
  try {
    open();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  // When the row is no longer there, the current row stays the first row, or none when the table
  // is empty.
  if (!key.isNull()) {
    for (int r = 0; r < rows(); ++r)
      if (sameValue(value(r, keyField_), key)) {
        setCurrentSilently(r);
        break;
      }
  }
  return true;
}

int EditableTable::fieldIndex(const QString& field) const {
  // A case-insensitive linear search over the field names; -1 when the field is absent.
  const QString up = field.toUpper();
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i] == up) return static_cast<int>(i);
  return -1;
}

db::SqlValue EditableTable::value(int row, const QString& field) const {
  const int f = fieldIndex(field);
  // A row outside the table or an unknown field gives a null value.
  if (row < 0 || row >= rows() || f < 0) return db::SqlValue();
  return rows_[row].values[f];
}

RowState EditableTable::rowState(int row) const {
  return row >= 0 && row < rows() ? rows_[row].state : RowState::Browse;
}

QString EditableTable::text(int row, int column) const {
  if (row < 0 || row >= rows() || column < 0 || column >= columnCount()) return QString();
  const Row& r = rows_[row];
  // Money text that could not be parsed is shown as typed, in place of the stored value.
  if (r.badText.contains(column)) return r.badText.value(column);
  const TableColumn& c = columns_[column];
  const db::SqlValue v = value(row, c.field);
  // A null amount shows as blank; any other amount is formatted by Money.
  if (c.kind == TableColumn::Money) return v.isNull() ? QString() : v.asMoney().toText();
  return v.asString();
}

// ---------------------------------------------------------------- editing

void EditableTable::setCurrentSilently(int row) {
  // Moves the current row without posting anything.
  current_ = row;
  emit currentChanged(current_);
  emit stateChanged();
}

bool EditableTable::setCurrentRow(int row) {
  // Refused during reshaping, so the view's own current-row moves neither post nor carry out a
  // pending deletion.
  if (reshaping_ || row < 0 || row >= rows()) return false;
  if (row == current_) return true;
  const bool deleting = state() == RowState::Delete;
  const int from = current_;
  if (!post()) return false;
  // A carried-out deletion takes its row away from under the later ones.
  if (deleting && row > from) --row;
  setCurrentSilently(std::min(row, rows() - 1));
  return true;
}

bool EditableTable::edit() {
  // A row marked for deletion cannot be edited; Insert and Edit rows stay as they are.
  if (current_ < 0) return false;
  switch (state()) {
    case RowState::Browse:
      rows_[current_].state = RowState::Edit;
      rowChanged(current_);
      return true;
    case RowState::Edit:
    case RowState::Insert: return true;
    case RowState::Delete: return false;
  }
  return false;
}

bool EditableTable::insert() {
  // The current row is posted first, so at most one unposted row exists at a time.
  if (!open_ || !post()) return false;
  Row r;
  r.values.assign(fields_.size(), db::SqlValue());
  for (const auto& [field, v] : defaults_) {
    const int f = fieldIndex(field);
    if (f >= 0) r.values[f] = v;
  }
  try {
    const int k = fieldIndex(keyField_);
    // The key comes from the generator, stepped by 1. If this fails, the error is shown and no row
    // is added.
    if (k >= 0 && !generator_.isEmpty()) r.values[k] = db::GenId(conn_, tra_, generator_, 1);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  // The originals equal the new values, so OLD_ parameters see the row as it was created.
  r.original = r.values;
  r.state = RowState::Insert;
  // A new row is appended at the end whatever the sort order; it is not placed by the sort.
  const int at = rows();
  {
    Reshaping reshaping(reshaping_);
    beginInsertRows(QModelIndex(), at, at);
    rows_.push_back(std::move(r));
    endInsertRows();
  }
  setCurrentSilently(at);
  return true;
}

bool EditableTable::markDelete() {
  if (current_ < 0) return false;
  // Deletion is only marked here; the delete statement runs when the row is posted.
  switch (state()) {
    case RowState::Insert:  // a row never posted just goes away
      // An unposted new row is taken away at once and nothing is written.
      cancel();
      return true;
    // An edited row first gets its original values back and is then marked for deletion.
    case RowState::Edit: cancel(); break;
    case RowState::Delete: return true;
    case RowState::Browse: break;
  }
  rows_[current_].state = RowState::Delete;
  rowChanged(current_);
  return true;
}

QString EditableTable::checkRow(int row) const {
  const Row& r = rows_[row];
  if (!r.badText.isEmpty()) {
    // The unparsed money text of the lowest column is reported before validate is consulted.
    const int c = r.badText.firstKey();
    return QString("%1 peab olema summa (näiteks 1 234,56), mitte \"%2\".")
        .arg(columns_[c].heading, r.badText.value(c));
  }
  return validate ? validate(*this, row) : QString();
}

bool EditableTable::execute(const QString& sql, const Row& row) {
  const RowState st = row.state;
  try {
    db::Query q(conn_, tra_, sql);
    for (const QString& name : q.paramNames()) {
      const bool old = name.startsWith("OLD_");
      // A parameter OLD_X binds the original value of field X, and any other name binds the
      // current value of the field with that name.
      const int f = fieldIndex(old ? name.mid(4) : name);
      // A parameter with no matching field raises an error, which is caught below like a database
      // error.
      if (f < 0) throw db::DbError(QString("Välja %1 ei ole päringus").arg(name));
      q.setParam(name, old ? row.original[f] : row.values[f]);
    }
    q.execute();
    // Each successful statement marks the configured part of the book as changed in the
    // transaction.
    if (part_) tra_.changed(*part_);
    return true;
  } catch (const db::DbError& e) {
    // When postError handles the error, the current row's edit, insert or deletion is cancelled;
    // otherwise the error text is shown. Both cases return false.
    if (postError && postError(e, st)) {
      cancel();
    } else {
      ErrorMsg(e.text());
    }
    return false;
  }
}

bool EditableTable::post() {
  if (current_ < 0) return true;
  Row& r = rows_[current_];
  switch (r.state) {
    case RowState::Browse: return true;
    case RowState::Delete: {
      // The delete statement runs with the row's original values, and only after it succeeds is
      // the row taken out of the table.
      if (!execute(deleteSql_, r)) return false;
      const int at = current_;
      {
        Reshaping reshaping(reshaping_);
        beginRemoveRows(QModelIndex(), at, at);
        rows_.erase(rows_.begin() + at);
        endRemoveRows();
      }
      posted_ = true;
      // The next row takes the removed row's place as current, or the new last row when the
      // removed one was last.
      setCurrentSilently(std::min(at, rows() - 1));
      return true;
    }
    case RowState::Edit:
    case RowState::Insert: {
      // Unparsed money text and the validate hook are checked before anything is written.
      const QString problem = checkRow(current_);
      if (!problem.isEmpty()) {
        ErrorMsg(problem);
        return false;
      }
      if (!execute(r.state == RowState::Insert ? insertSql_ : updateSql_, r)) return false;
      // The written values become the new originals, so the next update's OLD_ parameters match
      // the database.
      r.original = r.values;
      r.state = RowState::Browse;
      posted_ = true;
      rowChanged(current_);
      return true;
    }
  }
  return true;
}

void EditableTable::cancel() {
  if (current_ < 0) return;
  Row& r = rows_[current_];
  switch (r.state) {
    case RowState::Browse: return;
    case RowState::Edit:
      // Restores the values read or last posted and drops any unparsed money text.
      r.values = r.original;
      r.badText.clear();
      r.state = RowState::Browse;
      rowChanged(current_);
      return;
    case RowState::Delete:
      r.state = RowState::Browse;
      rowChanged(current_);
      return;
    case RowState::Insert: {
      // A cancelled new row is removed, and the same index, or the last row, becomes current.
      const int at = current_;
      {
        Reshaping reshaping(reshaping_);
        beginRemoveRows(QModelIndex(), at, at);
        rows_.erase(rows_.begin() + at);
        endRemoveRows();
      }
      setCurrentSilently(std::min(at, rows() - 1));
      return;
    }
  }
}

bool EditableTable::setValue(const QString& field, const db::SqlValue& v) {
  const int f = fieldIndex(field);
  if (current_ < 0 || f < 0 || state() == RowState::Delete) return false;
  // Setting the same value again succeeds without putting a browsed row into Edit.
  if (sameValue(rows_[current_].values[f], v)) return true;
  if (!edit()) return false;
  rows_[current_].values[f] = v;
  rowChanged(current_);
  return true;
}

bool EditableTable::setText(int row, int column, const QString& text) {
  // Changing the row first posts the previous current row; if that posting fails, the text is
  // refused.
  if (column < 0 || column >= columnCount() || !setCurrentRow(row)) return false;
  const TableColumn& c = columns_[column];
  switch (c.kind) {
    case TableColumn::Text: {
      if (!setValue(c.field, text)) return false;
      const QString problem = checkText ? checkText(column, text) : QString();
      // The value is kept even when checkText reports a problem; the problem is only shown.
      if (!problem.isEmpty()) ErrorMsg(problem);
      return true;
    }
    case TableColumn::Lookup:
      // The typed text must equal an item's name exactly, and the first match wins; text that
      // matches no item is refused.
      for (const LookupItem& item : lookups_[column])
        if (item.name == text) return setLookupId(row, column, item.id);
      return false;
    case TableColumn::Money: {
      const bool blank = text.trimmed().isEmpty();
      // A blank amount is nought, as an opening balance left empty means.
      const std::optional<Money> amount = blank ? Money() : Money::parse(text);
      if (amount) {
        // Any earlier unparsed text for this column is dropped before the parsed amount is stored.
        rows_[current_].badText.remove(column);
        if (!setValue(c.field, *amount)) return false;
        // The row is repainted even when the amount equals the stored one, since the unparsed text
        // it showed is gone.
        rowChanged(current_);
        return true;
      }
      // Unparsed text leaves the stored amount unchanged, keeps the text in badText with the row
      // in Edit, and shows the problem. The method still returns true so that the editor closes.
      if (!edit()) return false;
      rows_[current_].badText[column] = text;
      rowChanged(current_);
      ErrorMsg(checkRow(current_));
      return true;
    }
  }
  return false;
}

bool EditableTable::setLookupId(int row, int column, qint64 id) {
  if (column < 0 || column >= columnCount() || !setCurrentRow(row)) return false;
  const TableColumn& c = columns_[column];
  for (const LookupItem& item : lookups_[column]) {
    if (item.id != id) continue;
    // The key field goes through setValue, so the row enters Edit; the display name is then
    // written directly.
    if (!setValue(c.keyField, id)) return false;
    const int f = fieldIndex(c.field);
    if (f >= 0) rows_[current_].values[f] = item.name;
    rowChanged(current_);
    return true;
  }
  return false;
}

void EditableTable::rowChanged(int row) {
  // The whole row is repainted, because a state change recolours every cell.
  if (row >= 0 && row < rows()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit stateChanged();
}

// ---------------------------------------------------------------- sorting

bool EditableTable::sortBy(int column) {
  if (column < 0 || column >= columnCount()) return false;
  // A click on the current sort column reverses its direction; any other column sorts ascending.
  if (!post()) return false;
  sortBy(column, column == sortColumn_ ? !ascending_ : true);
  return true;
}

void EditableTable::sortBy(int column, bool ascending) {
  sortColumn_ = column;
  ascending_ = ascending;
  // While the table is closed, only the choice is recorded; open applies it.
  if (!open_) return;
  Reshaping reshaping(reshaping_);
  beginResetModel();
  applySort();
  endResetModel();
  emit currentChanged(current_);
}

void EditableTable::applySort() {
  if (sortColumn_ < 0 || sortColumn_ >= columnCount()) return;
  const int f = fieldIndex(columns_[sortColumn_].field);
  if (f < 0) return;
  // Text is compared by Estonian collation, ignoring case.
  QCollator collator(QLocale(QLocale::Estonian, QLocale::Estonia));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  auto less = [&](const db::SqlValue& a, const db::SqlValue& b) {
    // Nulls come first when ascending; the descending order swaps the arguments, so nulls then
    // come last.
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    if (isNumber(a) && isNumber(b)) return a.asDouble() < b.asDouble();
    return collator.compare(a.asString(), b.asString()) < 0;
  };
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  // A stable sort keeps rows with equal values in their previous order.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const db::SqlValue& a = rows_[x].values[f];
    const db::SqlValue& b = rows_[y].values[f];
    return ascending_ ? less(a, b) : less(b, a);
  });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  int newCurrent = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    // The current row follows its row to its new index.
    if (order[i] == current_) newCurrent = static_cast<int>(i);
    sorted.push_back(std::move(rows_[order[i]]));
  }
  rows_ = std::move(sorted);
  current_ = newCurrent;
}

// ---------------------------------------------------------------- model

QColor EditableTable::stateColor(RowState state) {
  switch (state) {
    case RowState::Edit: return QColor(255, 250, 150);    // yellow
    case RowState::Insert: return QColor(190, 250, 150);  // lime
    case RowState::Delete: return QColor(250, 150, 150);  // red
    // A browsed row gets no colour, so the view keeps its normal background.
    case RowState::Browse: break;
  }
  return QColor();
}

int EditableTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }

int EditableTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant EditableTable::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows()) return QVariant();
  const int row = index.row();
  const int col = index.column();
  const TableColumn& c = columns_[col];
  switch (role) {
    case Qt::DisplayRole: return text(row, col);
    case Qt::EditRole:
      // For a lookup column the edit role gives the key id, which setData expects back.
      if (c.kind == TableColumn::Lookup) {
        const db::SqlValue id = value(row, c.keyField);
        return id.isNull() ? QVariant() : QVariant(id.asInt());
      }
      return text(row, col);
    case Qt::TextAlignmentRole:
      if (c.kind == TableColumn::Money) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
      const QColor color = stateColor(rowState(row));
      return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::ForegroundRole: {
      // The state colours are light: on them the text must be dark whatever
      // the theme's text colour is.
      const QColor state = stateColor(rowState(row));
      const QColor background = state.isValid() ? state : QApplication::palette().color(QPalette::Base);
      // Unparsed money text is drawn in red, adjusted to stay readable on the row's background.
      if (rows_[row].badText.contains(col)) return ReadableOn(QColor(180, 0, 0), background);
      if (state.isValid()) return ReadableOn(QApplication::palette().color(QPalette::Text), state);
      return QVariant();
    }
    default: return QVariant();
  }
}

bool EditableTable::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const TableColumn& c = columns_[index.column()];
  if (c.kind == TableColumn::Lookup) {
    if (!value.isValid()) return false;
    return setLookupId(index.row(), index.column(), value.toLongLong());
  }
  return setText(index.row(), index.column(), value.toString());
}

QVariant EditableTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
    if (role == Qt::DisplayRole) return columns_[section].heading;
    if (role == Qt::TextAlignmentRole && columns_[section].kind == TableColumn::Money)
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  return QVariant();
}

Qt::ItemFlags EditableTable::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A row marked for deletion cannot be edited until the deletion is cancelled.
  if (rowState(index.row()) != RowState::Delete) f |= Qt::ItemIsEditable;
  return f;
}

}  // namespace sentor
