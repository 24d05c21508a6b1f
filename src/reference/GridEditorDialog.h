#pragma once
// The base dialog of the small table editors: a grid over an editable table,
// navigation and edit bars, OK / Katkesta / Spikker, and a snapshot
// transaction of its own whose changes the user keeps or throws away as a whole.

#include "db/FbDatabase.h"
#include "reference/EditableTable.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTableView;
class QToolButton;

namespace sentor {

class GridDelegate;

class GridEditorDialog : public QDialog {
  Q_OBJECT
 public:
  // The question is asked (No the default) before a row is marked for
  // deletion; an empty one marks it at once.
  GridEditorDialog(db::Connection& conn, int helpContext, const QString& deleteQuestion, QWidget* parent);
  ~GridEditorDialog() override;

  // Asks about and marks the current row for deletion.
  void deleteRow();

  void saveChanges();
  void cancelChanges();
  void showHelp();

  void reject() override;  // Katkesta and Escape
  void done(int result) override;

 protected:
  // The dialog's own transaction on the connection it was given.
  db::Transaction& transaction() { return BTrans; }
  // Called on the first show before the rows are read (lists, bindings).
  virtual void bindData() {}
  // Called when the dialog closes, by any way.
  virtual void closeData();
  // Connects the grid to the table; the derived constructor calls it.
  void attachSource(EditableTable* source);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Reads the rows (done on the first show); false after an error, shown.
  bool openData();
  // The step of OK: posts a pending row and commits. False when something
  // was refused (shown), and the dialog stays open.
  bool commitChanges();
  // Ends an open cell editor, keeping what was typed.
  void finishCellEdit();
  void updateBars();
  void showCurrent(int row);
  void gridCurrentChanged(int row);
  void discardCellEdit();

  db::Transaction BTrans;
  // The editing under way: kept by OK or the close box, rolled back otherwise.
  std::optional<db::TransactionGuard> work_;
  EditableTable* DSource = nullptr;  // made by the derived editor
  QTableView* Grid = nullptr;

  // Navigation bar and edit bar.
  QToolButton* firstButton = nullptr;
  QToolButton* priorButton = nullptr;
  QToolButton* nextButton = nullptr;
  QToolButton* lastButton = nullptr;
  QToolButton* editButton = nullptr;
  QToolButton* insertButton = nullptr;
  QToolButton* deleteRowButton = nullptr;
  QToolButton* postButton = nullptr;
  QToolButton* cancelRowButton = nullptr;
  QToolButton* refreshButton = nullptr;

  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* helpButton = nullptr;

  GridDelegate* delegate_ = nullptr;
  int helpContext_;
  QString deleteQuestion_;
  bool opened_ = false;
  bool closed_ = false;
  bool syncing_ = false;
};

}  // namespace sentor
