#include "register/RegisterModel.h"

#include "common/Formats.h"
#include "common/Log.h"

#include <algorithm>
#include <unordered_map>

namespace sentor {

RegisterModel::RegisterModel(QObject* parent) : QAbstractTableModel(parent) {}

void RegisterModel::setLazy(int count, KeyLoader keys, Loader rows) {
  beginResetModel();
  keys_.assign(static_cast<size_t>(std::max(0, count)), 0);
  keyKnown_.assign(keys_.size(), 0);
  keyLoader_ = std::move(keys);
  loader_ = std::move(rows);
  rows_.assign(keys_.size(), EntryRow());
  loaded_.assign(keys_.size(), 0);
  endResetModel();
}

void RegisterModel::load(EntryList& list, int accountId, const RegisterFilter& filter) {
  EntryList* l = &list;
  setLazy(
      l->count(accountId, filter),
      [l, accountId, filter](int from, int count) { return l->keys(accountId, filter, from, count); },
      [l](const std::vector<qint64>& ids) { return l->rowsById(ids); });
}

void RegisterModel::setRows(std::vector<EntryRow> rows) {
  beginResetModel();
  keys_.clear();
  for (const EntryRow& r : rows) keys_.push_back(r.id);
  keyKnown_.assign(keys_.size(), 1);
  keyLoader_ = nullptr;
  rows_ = std::move(rows);
  loaded_.assign(keys_.size(), 1);
  loader_ = nullptr;
  endResetModel();
}

// Reads the page of keys that holds the row.
void RegisterModel::ensureKey(int row) const {
  if (keyKnown_[static_cast<size_t>(row)]) return;
  const int from = row - row % keyPage_;
  const int count = std::min(keyPage_, size() - from);
  std::vector<qint64> got;
  try {
    if (keyLoader_) got = keyLoader_(from, count);
  } catch (const std::exception& e) {
    // Painting cannot report errors; the rows show empty and the editor skips them.
    LogError(QStringLiteral("reading the register's keys"), e);
  }
  for (int i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(from + i);
    keys_[at] = static_cast<size_t>(i) < got.size() ? got[static_cast<size_t>(i)] : 0;
    keyKnown_[at] = 1;
  }
}

// Reads the page of rows around the one asked for.
void RegisterModel::ensure(int row) const {
  const size_t at = static_cast<size_t>(row);
  if (loaded_[at]) return;
  constexpr int kHalfPage = 32;
  const size_t from = static_cast<size_t>(std::max(0, row - kHalfPage));
  const size_t to = std::min(keys_.size(), at + kHalfPage);
  for (int k = static_cast<int>(from); k < static_cast<int>(to); k += keyPage_ - k % keyPage_) ensureKey(k);
  std::vector<qint64> ids;
  std::unordered_map<qint64, size_t> where;
  for (size_t i = from; i < to; ++i) {
    if (loaded_[i] || keys_[i] == 0) {
      loaded_[i] = 1;
      continue;
    }
    ids.push_back(keys_[i]);
    where[keys_[i]] = i;
    loaded_[i] = 1;  // a row that cannot be read stays without a date rather than failing every paint
  }
  if (!loader_) return;
  try {
    for (EntryRow& r : loader_(ids)) {
      const auto it = where.find(r.id);
      if (it != where.end()) rows_[it->second] = std::move(r);
    }
  } catch (const std::exception& e) {
    // Painting cannot report errors; the row shows empty and the editor skips it.
    LogError(QStringLiteral("reading the register's rows"), e);
  }
}

const EntryRow& RegisterModel::entry(int row) const {
  ensure(row);
  return rows_.at(static_cast<size_t>(row));
}

int RegisterModel::loadedCount() const {
  int n = 0;
  for (char c : loaded_) n += c ? 1 : 0;
  return n;
}

int RegisterModel::findId(qint64 id) const {
  for (size_t i = keys_.size(); i-- > 0;)  // the rows asked for are mostly the newest
    if (keys_[i] == id) return static_cast<int>(i);
  bool readMore = false;
  for (int i = 0; i < size(); ++i) {
    if (keyKnown_[static_cast<size_t>(i)]) continue;
    ensureKey(i);
    readMore = true;
  }
  if (!readMore) return -1;
  for (size_t i = keys_.size(); i-- > 0;)
    if (keys_[i] == id) return static_cast<int>(i);
  return -1;
}

int RegisterModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }
int RegisterModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colCount; }

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= size()) return QVariant();
  const EntryRow& r = entry(index.row());
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case colDate: return FormatDate(r.date);
        case colName: return r.benName;
        case colDetails: return r.details;
        case colAmount: return r.income.toText();
      }
      break;
    case Qt::TextAlignmentRole:
      if (index.column() == colAmount) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
      if (colours) return colours(r, index.row(), index.column(), role);
      break;
  }
  return QVariant();
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QVariant();
  if (role == Qt::DisplayRole && section >= 0 && section < colCount) return RegisterColumns::caption(section);
  if (role == Qt::TextAlignmentRole && section == colAmount) return int(Qt::AlignRight | Qt::AlignVCenter);
  return QVariant();
}

}  // namespace sentor
