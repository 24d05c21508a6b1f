#pragma once
// The register list: rows read once from the database, formatted only when
// the view asks, so that a long account opens at once.

#include "register/EntryWriter.h"

#include <QAbstractTableModel>
#include <vector>

namespace sentor {

class RegisterModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { colDate, colName, colDetails, colAmount, colCount };

  explicit RegisterModel(QObject* parent = nullptr);

  void setRows(std::vector<EntryRow> rows);
  const EntryRow& entry(int row) const { return rows_.at(static_cast<size_t>(row)); }
  int size() const { return static_cast<int>(rows_.size()); }
  int findId(qint64 id) const;  // -1 when absent
  // Whether a row is painted in the shading colour: every second row.
  static bool isShaded(int row) { return row % 2 == 1; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<EntryRow> rows_;
};

}  // namespace sentor
