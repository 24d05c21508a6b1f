#pragma once
// An editable table over one query: the rows are read into memory, one row at
// a time is edited, inserted or marked for deletion, and posting runs that
// row's insert, update or delete statement in the table's transaction. The
// transaction is left to the owner to commit or roll back as a whole.
//
// Statement parameters are filled from the row: ":NAME" takes the field's
// current value, ":OLD_NAME" the value it had when the row was read or last
// posted.

#include "db/FbDatabase.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QMap>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sentor {

enum class RowState { Browse, Edit, Insert, Delete };

struct LookupItem {
  qint64 id = 0;
  QString name;
};

struct TableColumn {
  enum Kind { Text, Money, Lookup };
  QString field;  // the field shown
  QString heading;
  Kind kind = Text;
  QString keyField;   // Lookup: the field that receives the chosen item's id
  int maxLength = 0;  // Text: the longest text the database column holds
  int width = 120;
};

class EditableTable : public QAbstractTableModel {
  Q_OBJECT
 public:
  EditableTable(db::Connection& conn, db::Transaction& tra, QObject* parent = nullptr);
  ~EditableTable() override;

  // ---- Set-up ----------------------------------------------------------
  void setQuery(db::Query* query);  // the select; not owned
  db::Query* query() const { return query_; }
  void setColumns(std::vector<TableColumn> columns) { columns_ = std::move(columns); }
  const std::vector<TableColumn>& columns() const { return columns_; }
  void setStatements(const QString& insertSql, const QString& updateSql, const QString& deleteSql);
  // What the statements change in the book, named on the transaction for its announcement.
  void setBookPart(db::BookPart part) { part_ = part; }
  void setKey(const QString& keyField, const QString& generator);
  // Values a new row starts with (besides the key from the generator).
  void setDefaults(std::map<QString, db::SqlValue> defaults) { defaults_ = std::move(defaults); }
  void setLookup(int column, std::vector<LookupItem> items);
  const std::vector<LookupItem>* lookup(int column) const;

  // Checks a row before it is posted: the message to show, or empty when fine.
  std::function<QString(const EditableTable& table, int row)> validate;
  // Checks a text cell as it is typed: the message to show at once, or empty.
  // The text is kept either way; validate is what refuses the row.
  std::function<QString(int column, const QString& text)> checkText;
  // Called when posting fails with a database error; returns true when it has
  // dealt with it (shown its own message): the row's pending change is then
  // cancelled. Otherwise the error's text is shown and the change stays.
  std::function<bool(const db::DbError& error, RowState state)> postError;

  // ---- Data ------------------------------------------------------------
  // Reads the rows; throws DbError.
  void open();
  void close();
  bool isOpen() const { return open_; }
  // Posts a pending change and reads the rows again, keeping the current row.
  bool refresh();

  int rows() const { return static_cast<int>(rows_.size()); }
  int fieldIndex(const QString& field) const;  // -1 when absent
  db::SqlValue value(int row, const QString& field) const;
  RowState rowState(int row) const;
  // The text a cell shows.
  QString text(int row, int column) const;

  // ---- Navigation and editing (the current row) ------------------------
  int currentRow() const { return current_; }
  // Moving away from a row with a pending change posts it first; false when
  // that fails (the current row stays).
  bool setCurrentRow(int row);
  bool first() { return setCurrentRow(0); }
  bool prior() { return setCurrentRow(current_ - 1); }
  bool next() { return setCurrentRow(current_ + 1); }
  bool last() { return setCurrentRow(rows() - 1); }
  RowState state() const { return rowState(current_); }
  bool edit();
  bool insert();      // appends a new row at the end and makes it current
  bool markDelete();  // marks the current row; post carries the deletion out
  bool post();        // true also when there is nothing to post
  void cancel();
  // Sets a field of the current row, starting an edit when browsing.
  bool setValue(const QString& field, const db::SqlValue& value);
  // Takes a cell's text as typed in the grid. An amount that cannot be read is
  // kept as typed and refused, with a message, when the row is posted.
  bool setText(int row, int column, const QString& text);
  // Chooses the item of a lookup column by its id.
  bool setLookupId(int row, int column, qint64 id);

  // Sorts by a visible column; sorting again by the same column turns the order.
  bool sortBy(int column);
  void sortBy(int column, bool ascending);
  int sortColumn() const { return sortColumn_; }
  bool sortAscending() const { return ascending_; }

  // Something was posted since the last commit or rollback, or a change is pending.
  bool hasChanges() const { return posted_ || state() != RowState::Browse; }
  void forgetPosted() { posted_ = false; }

  // Background of a row in each state.
  static QColor stateColor(RowState state);

  // ---- QAbstractTableModel ---------------------------------------------
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The current row or its state changed (the bars follow it).
  void currentChanged(int row);
  void stateChanged();

 private:
  struct Row {
    std::vector<db::SqlValue> values;
    std::vector<db::SqlValue> original;
    QMap<int, QString> badText;  // column -> amount text that could not be read
    RowState state = RowState::Browse;
  };
  bool execute(const QString& sql, const Row& row);
  QString checkRow(int row) const;
  void rowChanged(int row);
  void setCurrentSilently(int row);
  void applySort();

  db::Connection& conn_;
  db::Transaction& tra_;
  db::Query* query_ = nullptr;
  std::vector<TableColumn> columns_;
  std::map<int, std::vector<LookupItem>> lookups_;
  std::map<QString, db::SqlValue> defaults_;
  QString insertSql_, updateSql_, deleteSql_;
  QString keyField_, generator_;
  std::optional<db::BookPart> part_;
  std::vector<QString> fields_;
  std::vector<Row> rows_;
  int current_ = -1;
  int sortColumn_ = -1;
  bool ascending_ = true;
  bool open_ = false;
  bool posted_ = false;
  bool reshaping_ = false;  // rows are being added, removed or reordered
};

}  // namespace sentor
