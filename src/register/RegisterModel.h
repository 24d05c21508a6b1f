#pragma once
// The register list: rows read once from the database, formatted only when
// the view asks, so that a long account opens at once.

#include "register/EntryList.h"
#include "register/EntryWriter.h"

#include <QAbstractTableModel>
#include <functional>
#include <unordered_map>
#include <vector>

namespace sentor {

class RegisterModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column {
    colDate = RegisterColumns::colDate,
    colName = RegisterColumns::colName,
    colDetails = RegisterColumns::colDetails,
    colAmount = RegisterColumns::colAmount,
    colCount = RegisterColumns::colCount
  };

  // Reads the rows with the given ids (in any order).
  using Loader = std::function<std::vector<EntryRow>(const std::vector<qint64>& ids)>;

  explicit RegisterModel(QObject* parent = nullptr);

  // Reads count keys of the list from position from.
  using KeyLoader = std::function<std::vector<qint64>(int from, int count)>;

  // Reads the rows at count positions from position from, in list order;
  // empty when it cannot read that part of the list straight.
  using PageLoader = std::function<std::vector<EntryRow>(int from, int count)>;

  // A list of count rows whose keys and rows are read a page at a time as
  // they are needed, so that only what is shown is read. With pages, rows
  // around one whose neighbours' keys are not known yet are read in one
  // statement with their keys.
  void setLazy(int count, KeyLoader keys, Loader rows, PageLoader pages = nullptr);
  // The account's list as the filter narrows it, read lazily through list
  // (which must outlive the model's use of it). Throws db::DbError when the
  // rows cannot be counted.
  void load(EntryList& list, int accountId, const RegisterFilter& filter);
  void setKeyPageSize(int n) { keyPage_ = n; }
  // The list with every row at hand.
  void setRows(std::vector<EntryRow> rows);
  // The row, read first when needed. A row that could not be read has no date.
  const EntryRow& entry(int row) const;
  int size() const { return static_cast<int>(keys_.size()); }
  int findId(qint64 id) const;  // -1 when absent (reads the keys still unread to be sure)
  int loadedCount() const;      // rows read so far
  // Whether a row is painted in the shading colour: every second row.
  static bool isShaded(int row) { return row % 2 == 1; }
  // A cell's colours (Qt::BackgroundRole, Qt::ForegroundRole) come from the
  // view that paints them; without one the cells have none.
  std::function<QVariant(const EntryRow& entry, int row, int column, int role)> colours;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  void ensure(int row) const;
  void ensureKey(int row) const;
  bool readPage(size_t from, size_t to) const;
  mutable std::vector<qint64> keys_;  // 0 where not read yet
  mutable std::vector<char> keyKnown_;
  KeyLoader keyLoader_;
  Loader loader_;
  PageLoader pageLoader_;
  int keyPage_ = 256;
  std::vector<EntryRow> rows_;  // every row, when they were all given
  // The rows read so far by position: a long list costs what is shown.
  mutable std::unordered_map<size_t, EntryRow> read_;
  bool lazy_ = false;
  mutable std::vector<char> loaded_;
};

}  // namespace sentor
