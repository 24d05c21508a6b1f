// The register window's filter, row operations and export: thin handlers
// over RegisterFilter, RowOperations and the workbook writer.
#include "register/RegisterWindow.h"

#include "common/Common.h"
#include "common/Log.h"
#include "common/SafeFile.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "register/AccountSelectDialog.h"
#include "register/EntryList.h"
#include "register/FilterDialog.h"
#include "register/RegisterExport.h"
#include "register/RegisterModel.h"
#include "register/RegisterView.h"
#include "register/RowOperations.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QtGlobal>
#include <unordered_map>

namespace sentor {

namespace {

// A function-local static, so a runner set through setDialogRunner holds for every window until
// replaced; it starts empty.
RegisterWindow::DialogRunner& dialogRunner() {
  static RegisterWindow::DialogRunner r;
  return r;
}

// With no runner set, the dialog runs modally through exec(). Otherwise the runner's return value
// stands as the dialog's result.
int runDialog(QDialog& d) { return dialogRunner() ? dialogRunner()(d) : d.exec(); }

}  // namespace

void RegisterWindow::setDialogRunner(DialogRunner runner) { dialogRunner() = std::move(runner); }

// Made on first use, not with the window: most openings never filter.
void RegisterWindow::editFilter() {
  if (!filter_) {
    // Before the window has opened, the call does nothing and no dialog is made.
    if (!opened_) return;
    filter_ = new FilterDialog(dm_.sortedCategories(), this);
  }
  // Only an accepted dialog reaches applyFilter. The same dialog object is used again by later
  // calls.
  if (runDialog(*filter_) == QDialog::Accepted) applyFilter(filter_->chosenFilter());
}

// The ids of the rows an operation takes, as the list shows them now.
std::vector<qint64> RegisterWindow::chosenIds() const {
  std::vector<int> selected;
  for (const QModelIndex& i : Grid->selectionModel()->selectedRows()) selected.push_back(i.row());
  std::vector<qint64> ids;
  // RowsToProcess reverses the selection, or takes the current row alone when nothing is selected.
  for (int row : RowsToProcess(selected, currentRow()))
    if (row < Model->size() && Model->entry(row).id > 0) ids.push_back(Model->entry(row).id);
  return ids;
}

// The rows as stored now, in the order of ids: saving the entry being edited
// may have given a transfer leg a new pair.
std::vector<EntryRow> RegisterWindow::chosenRows(const std::vector<qint64>& ids) {
  std::unordered_map<qint64, EntryRow> byId;
  // The map puts the stored rows back in the order of ids and drops any id no longer stored: ids
  // {7, 3} with only 3 stored give one row, 3.
  for (EntryRow& r : editor_->entries().rowsById(ids)) byId.emplace(r.id, std::move(r));
  std::vector<EntryRow> rows;
  for (qint64 id : ids)
    if (const auto it = byId.find(id); it != byId.end()) rows.push_back(it->second);
  return rows;
}

void RegisterWindow::runRowOperation(int nearRow, const QString& context, const QString& failure,
                                     const std::function<RowRun(RowOperations&)>& operation) {
  try {
    RowOperations rows(editor_->writeTransaction(), editor_->writer());
    const RowRun run = operation(rows);
    // A refusal is shown in its own words and not logged. A database failure is logged under
    // context, and the user sees the general failure text.
    if (!run.refused.isEmpty()) {
      ErrorMsg(run.refused);
    } else if (!run.ok()) {
      LogError(context, *run.error);
      ErrorMsg(failure);
    }
  } catch (const db::DbError& e) {
    LogError(context, e);
    ErrorMsg(failure);
  }
  // Runs after success, refusal and failure alike, because rows done before a failure stay done.
  // The true asks for the balance line as well.
  showOutcome(editor_->rowsChanged(nearRow), true);
}

void RegisterWindow::deleteRows() {
  const std::vector<qint64> ids = chosenIds();
  if (ids.empty()) return;
  // Looked up before the write, while the last chosen row is still in the model, so the list can
  // be read again near it.
  const int nearRow = Model->findId(ids.back());
  if (Ask(Choices::YesNo, Answer::No, "Kas soovite valitud ridu kustutada?") != Answer::Yes) return;
  // The pending entry is saved only after the user confirms. The rows themselves are read later,
  // inside the operation, after this save.
  if (!saveIfEntered()) return;
  runRowOperation(nearRow, QStringLiteral("deleting entries"), "Viga kirjete kustutamisel",
                  [&](RowOperations& rows) { return rows.remove(chosenRows(ids)); });
}

void RegisterWindow::moveRows() {
  if (!moveAllowed_) return;
  const std::vector<qint64> ids = chosenIds();
  if (ids.empty()) return;
  const int nearRow = Model->findId(ids.back());
  db::Query accounts(dm_.connection, dm_.reader, RegisterEditor::kAccountsSql);
  AccountSelectDialog dialog(accounts, currentAccountId(), this);
  try {
    // If the accounts cannot be read, the error is shown and nothing is written.
    dialog.loadAccounts();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  // A negative chosen id means no account was picked.
  if (runDialog(dialog) != QDialog::Accepted || dialog.chosenAccountId() < 0) return;
  if (!saveIfEntered()) return;
  runRowOperation(nearRow, QStringLiteral("moving entries"), "Viga kirjete teisaldamisel",
                  [&](RowOperations& rows) { return rows.move(chosenRows(ids), dialog.chosenAccountId()); });
}

void RegisterWindow::exportRows() {
  // A negative id means there are no accounts, so there is nothing to export.
  if (currentAccountId() < 0) return;
  const QString file = AskSaveFileName("Andmete eksport Excelisse", exportDir_, kWorkbookFilter, WithWorkbookSuffix,
                                       {Settings().dbParams.path});
  if (file.isEmpty()) return;
  exportDir_ = QFileInfo(file).absolutePath();  // the next export starts there, without a name
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString failure;
  try {
    // The rows shown: the account and the filter, read again as stored.
    WriteRegisterWorkbook(file, editor_->entries().rows(currentAccountId(), editor_->filter()),
                          {Settings().dbParams.path}, AccountCombo->currentText());
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  // Placed after the try, so the cursor is restored whether the write finished or threw a
  // std::exception.
  QApplication::restoreOverrideCursor();
  if (failure.isEmpty()) {
    ShowMessage("Eksport lõppes edukalt.");
  } else {
    LogError(QStringLiteral("export"), failure);
    ErrorMsg("Viga eksportimisel.");
  }
}

}  // namespace sentor
