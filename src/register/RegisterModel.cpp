#include "register/RegisterModel.h"

#include "common/Formats.h"

#include <QBrush>
#include <QColor>

namespace sentor {

RegisterModel::RegisterModel(QObject* parent) : QAbstractTableModel(parent) {}

void RegisterModel::setRows(std::vector<EntryRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int RegisterModel::findId(qint64 id) const {
  for (size_t i = rows_.size(); i-- > 0;)  // the rows asked for are mostly the newest
    if (rows_[i].id == id) return static_cast<int>(i);
  return -1;
}

int RegisterModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }
int RegisterModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colCount; }

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= size()) return QVariant();
  const EntryRow& r = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case colDate: return FormatDate(r.date);
        case colName: return r.benName;
        case colDetails: return r.details;
        case colAmount: return FormatMoney(r.income);
      }
      break;
    case Qt::TextAlignmentRole:
      if (index.column() == colAmount) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      if (isShaded(index.row())) return QBrush(QColor(232, 238, 246));
      break;
    case Qt::ForegroundRole:
      if (index.column() == colAmount && r.income < 0) return QBrush(QColor(150, 30, 30));
      break;
  }
  return QVariant();
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QVariant();
  if (role == Qt::DisplayRole) {
    switch (section) {
      case colDate: return QStringLiteral("Kuupäev");
      case colName: return QStringLiteral("Maksja/saaja");
      case colDetails: return QStringLiteral("Selgitus");
      case colAmount: return QStringLiteral("Summa");
    }
  }
  if (role == Qt::TextAlignmentRole && section == colAmount) return int(Qt::AlignRight | Qt::AlignVCenter);
  return QVariant();
}

}  // namespace sentor
