#include "register/RegisterModel.h"

#include "common/Formats.h"
#include "common/Log.h"

#include <algorithm>
#include <unordered_map>

namespace sentor {

RegisterModel::RegisterModel(QObject* parent) : QAbstractTableModel(parent) {}

void RegisterModel::setLazy(int count, KeyLoader keys, Loader rows, PageLoader pages) {
  beginResetModel();
  keys_.assign(static_cast<size_t>(std::max(0, count)), 0);
  keyKnown_.assign(keys_.size(), 0);
  keyLoader_ = std::move(keys);
  loader_ = std::move(rows);
  pageLoader_ = std::move(pages);
  rows_.clear();
  read_.clear();
  lazy_ = true;
  loaded_.assign(keys_.size(), 0);
  endResetModel();
}

void RegisterModel::load(EntryList& list, int accountId, const RegisterFilter& filter) {
  EntryList* l = &list;
  const int size = l->count(accountId, filter);
  PageLoader pages;
  if (l->readsNewest())
    pages = [l, accountId, filter, size](int from, int count) {
      return l->newestPage(accountId, filter, from, count, size);
    };
  setLazy(
      size,
      [l, accountId, filter, size](int from, int count) { return l->keys(accountId, filter, from, count, size); },
      [l](const std::vector<qint64>& ids) { return l->rowsById(ids); }, std::move(pages));
}

void RegisterModel::setRows(std::vector<EntryRow> rows) {
  beginResetModel();
  keys_.clear();
  for (const EntryRow& r : rows) keys_.push_back(r.id);
  keyKnown_.assign(keys_.size(), 1);
  keyLoader_ = nullptr;
  pageLoader_ = nullptr;
  rows_ = std::move(rows);
  read_.clear();
  lazy_ = false;
  loaded_.assign(keys_.size(), 1);
  loader_ = nullptr;
  endResetModel();
}

// Reads the page of keys that holds the row. Pages are counted from the
// newest row, so the page a list opens on is whole whatever the list's length.
void RegisterModel::ensureKey(int row) const {
  if (keyKnown_[static_cast<size_t>(row)]) return;
  const int fromEnd = size() - 1 - row;
  const int to = size() - (fromEnd - fromEnd % keyPage_);
  const int from = std::max(0, to - keyPage_);
  const int count = to - from;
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

// Keys and rows of a part of the list none of whose keys is known, such as
// the newest rows a list opens on: one statement instead of a page of keys
// and the rows by their keys.
bool RegisterModel::readPage(size_t from, size_t to) const {
  if (!pageLoader_ || from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (keyKnown_[i] || loaded_[i]) return false;
  std::vector<EntryRow> got;
  try {
    got = pageLoader_(static_cast<int>(from), static_cast<int>(to - from));
  } catch (const std::exception& e) {
    // Painting cannot report errors; the keys and rows are read the usual way.
    LogError(QStringLiteral("reading the register's rows"), e);
    return false;
  }
  // A list that changed since it was counted gives another number of rows:
  // those are read the usual way.
  if (got.size() != to - from) return false;
  for (size_t i = from; i < to; ++i) {
    EntryRow& r = got[i - from];
    keys_[i] = r.id;
    keyKnown_[i] = 1;
    loaded_[i] = 1;
    read_[i] = std::move(r);
  }
  return true;
}

// Reads the page of rows around the one asked for.
void RegisterModel::ensure(int row) const {
  const size_t at = static_cast<size_t>(row);
  if (loaded_[at]) return;
  constexpr int kHalfPage = 32;
  const size_t from = static_cast<size_t>(std::max(0, row - kHalfPage));
  const size_t to = std::min(keys_.size(), at + kHalfPage);
  if (readPage(from, to)) return;
  for (size_t k = from; k < to; ++k) ensureKey(static_cast<int>(k));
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
      if (it != where.end()) read_[it->second] = std::move(r);
    }
  } catch (const std::exception& e) {
    // Painting cannot report errors; the row shows empty and the editor skips it.
    LogError(QStringLiteral("reading the register's rows"), e);
  }
}

const EntryRow& RegisterModel::entry(int row) const {
  ensure(row);
  if (!lazy_) return rows_.at(static_cast<size_t>(row));
  static const EntryRow unread;
  const auto it = read_.find(static_cast<size_t>(row));
  return it == read_.end() ? unread : it->second;
}

int RegisterModel::loadedCount() const {
  int n = 0;
  for (char c : loaded_) n += c ? 1 : 0;
  return n;
}

int RegisterModel::findId(qint64 id) const {
  const auto known = [this, id] {
    for (size_t i = keys_.size(); i-- > 0;)  // the rows asked for are mostly the newest
      if (keyKnown_[i] && keys_[i] == id) return static_cast<int>(i);
    return -1;
  };
  int found = known();
  // The newest pages first, each read on its own; then the rest of the list
  // in one reading rather than a page at a time.
  constexpr int kNewestPages = 4;
  for (int page = 0; found < 0 && page < kNewestPages && page * keyPage_ < size(); ++page) {
    const int row = size() - 1 - page * keyPage_;
    if (keyKnown_[static_cast<size_t>(row)]) continue;
    ensureKey(row);
    found = known();
  }
  if (found >= 0 || !keyLoader_ || std::all_of(keyKnown_.begin(), keyKnown_.end(), [](char k) { return k; }))
    return found;
  std::vector<qint64> all;
  try {
    all = keyLoader_(0, size());
  } catch (const std::exception& e) {
    LogError(QStringLiteral("reading the register's keys"), e);
  }
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keyKnown_[i]) continue;
    keys_[i] = i < all.size() ? all[i] : 0;
    keyKnown_[i] = 1;
  }
  return known();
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
