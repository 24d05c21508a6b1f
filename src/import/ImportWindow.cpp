/*
 * Builds the import dialog as a view over `ImportSession`. `BankPages` turns the format table and
 * the settings file into bank buttons. `ImportListModel` shows the session's rows and the import
 * boxes, caching only the row count and refreshing it after each change. `ImportWindow` owns the
 * session and runs reading, split choices and confirm with a progress dialog, showing
 * `db::DbError` text to the user. `closing_` makes sure that Escape or the close box cancels the
 * session exactly once before the dialog closes.
 */
#include "import/ImportWindow.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "common/Formats.h"
#include "common/UiSeam.h"
#include "core/AppSettings.h"
#include "main/Startup.h"
#include "core/DModule.h"
#include "widgets/FormPlacement.h"
#include "widgets/WindowRegistry.h"
#include "register/SplitDialog.h"

namespace sentor {

namespace {

// Settings section under which the window's placement is saved and restored.
const char* const kSection = "TFImportForm";

}  // namespace

// Each bank's address is read from `Import/<key>` and trimmed; when it is missing or blank, or
// when no settings file is named, the format's default page is used.
std::vector<BankPage> BankPages(const QString& iniFile, const BankFormatTable& formats) {
  std::vector<BankPage> pages;
  const QSettings ini(iniFile, QSettings::IniFormat);
  for (const BankFormat& f : formats) {
    BankPage p{f.page.caption, f.page.key, f.page.defaultUrl, {}};
    const QString set = iniFile.isEmpty() ? QString() : ini.value("Import/" + p.key).toString().trimmed();
    p.url = set.isEmpty() ? p.defaultUrl : set;
    pages.push_back(std::move(p));
  }
  return pages;
}

// ---- The list ---------------------------------------------------------------

ImportListModel::ImportListModel(ImportSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

// A flat table: child indexes have no rows or columns.
int ImportListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int ImportListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colCount; }

// The session sends no signals, so every change to its rows must be followed by a call here before
// views read the new count.
void ImportListModel::refresh() {
  beginResetModel();
  rows_ = session_.rowCount();
  endResetModel();
}

QVariant ImportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const captions[] = {"Konto", "Kuupäev", "Kellele/Kellelt", "Selgitus",
                                         "Summa", "Jaotus",  "Import"};
  // Sections outside the seven columns have no caption.
  return section >= 0 && section < colCount ? QString::fromUtf8(captions[section]) : QVariant();
}

QVariant ImportListModel::data(const QModelIndex& index, int role) const {
  // Rows past the cached count are empty until the next `refresh`.
  if (!index.isValid() || index.row() >= rows_) return {};
  const ImportLine& l = session_.line(index.row());
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case colAccount: return l.AccountName;
        // Banks write dates their own ways; the list shows them as the register does.
        case colDate: return l.Date.isValid() ? FormatDate(l.Date) : l.DateText;
        case colPayee: return l.Correspondent;
        case colDetails: return l.Details;
        case colAmount: return l.Amount.toText();
        case colCategory: return l.CategoryText;
        default: return {};
      }
    case Qt::CheckStateRole:
      if (index.column() == colImport) return l.Import ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::TextAlignmentRole:
      if (index.column() == colAmount) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      if (index.column() == colImport) return QVariant(Qt::AlignCenter);
      return {};
    case Qt::BackgroundRole:
      // In the category column, checked rows get the tooltip background and text colours;
      // unchecked rows get the plain background.
      if (index.column() == colCategory)
        return QApplication::palette().brush(l.Import ? QPalette::ToolTipBase : QPalette::Base);
      return {};
    case Qt::ForegroundRole:
      if (index.column() == colCategory && l.Import) return QApplication::palette().brush(QPalette::ToolTipText);
      return {};
    default: return {};
  }
}

bool ImportListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only the import box changes, and only on rows the session lets toggle; every other edit is
  // refused.
  if (role != Qt::CheckStateRole || index.column() != colImport || !session_.canToggle(index.row())) return false;
  session_.setImport(index.row(), value.toInt() == Qt::Checked);
  // The change covers the category cell as well, because its colours follow the box.
  emit dataChanged(this->index(index.row(), colCategory), index);
  return true;
}

Qt::ItemFlags ImportListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (index.column() == colImport)
    return session_.canToggle(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable;
  return Qt::ItemIsEnabled;
}

// ---- The window ---------------------------------------------------------------

ImportWindow::ImportWindow(TDModule& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
  setObjectName("FImportForm");
  setWindowTitle("Pangatehingute import");
  setModal(true);
  // Creating the session opens its transaction, so the window holds one write from opening until
  // OK or Katkesta.
  session_ = std::make_unique<ImportSession>(dm_.connection, ImportOptions{Settings().importCurrency, Settings().importCleanPayees});
  banks_ = BankPages(Settings().iniFile);
  // By default the split editor runs modally; only an accepted dialog changes the row.
  splitRunner_ = [](SplitDialog& split) { return split.exec() == QDialog::Accepted; };

  model_ = new ImportListModel(*session_, this);
  Grid = new QTableView(this);
  Grid->setObjectName("Grid");
  Grid->setAccessibleName("Imporditavad toimingud");
  Grid->setModel(model_);
  // Nothing is selected: the only things a click does are a choice and a box.
  Grid->setSelectionMode(QAbstractItemView::NoSelection);
  Grid->setFocusPolicy(Qt::NoFocus);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  // Row height is the font height plus 6 pixels.
  Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
  Grid->setWordWrap(false);
  QHeaderView* h = Grid->horizontalHeader();
  // Widths follow the `ImportColumn` order; the details column takes the spare width.
  const int widths[] = {110, 80, 200, 260, 90, 150, 50};
  for (int c = 0; c < colCount; ++c) h->resizeSection(c, widths[c]);
  h->setSectionResizeMode(colDetails, QHeaderView::Stretch);
  connect(Grid, &QTableView::clicked, this, &ImportWindow::lineClicked);

  BottomPanel = new QWidget(this);
  BottomPanel->setObjectName("BottomPanel");
  StatementGrid = new QTableWidget(BottomPanel);
  StatementGrid->setObjectName("StatementGrid");
  StatementGrid->setAccessibleName("Väljavõtte read");
  StatementGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* panelLayout = new QVBoxLayout(BottomPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(StatementGrid);
  BottomPanel->setFixedHeight(kPanelHeight);
  BottomPanel->hide();

  auto button = [this](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // No button of the window becomes the default, so Enter clicks none of them.
    b->setAutoDefault(false);
    return b;
  };
  // The foot's own buttons at the left of the common row.
  const DialogButtons foot = MakeDialogButtons(this, "BHelp", [this] { showHelp(); });
  importButton = button("&Import", "BImport");
  QPushButton* budget = button("&Eelarve", "BBudget");
  // `at` counts insert positions, so the window's own buttons and a 16-pixel gap come before the
  // common row's buttons.
  int at = 0;
  foot.row->insertWidget(at++, importButton);
  foot.row->insertWidget(at++, budget);
  foot.row->insertSpacing(at++, 16);
  for (size_t i = 0; i < banks_.size(); ++i) {
    QPushButton* b = button(banks_[i].caption, "BBank");
    // Replaces the name given above with `BBank0`, `BBank1`, and so on; the index is captured for
    // the slot.
    b->setObjectName(QString("BBank%1").arg(i));
    b->setToolTip(banks_[i].url);
    connect(b, &QPushButton::clicked, this, [this, i] { openBankSite(static_cast<int>(i)); });
    foot.row->insertWidget(at++, b);
  }
  // Enter confirms nothing here: the import is written only by a click on OK.
  for (QPushButton* b : {foot.ok, foot.cancel, foot.help}) {
    b->setDefault(false);
    b->setAutoDefault(false);
  }
  connect(importButton, &QPushButton::clicked, this, &ImportWindow::chooseFile);
  connect(budget, &QPushButton::clicked, this, &ImportWindow::editBudgetStructure);
  connect(foot.ok, &QPushButton::clicked, this, &ImportWindow::importLines);
  connect(foot.cancel, &QPushButton::clicked, this, &ImportWindow::cancelImport);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grid, 1);
  layout->addWidget(BottomPanel);
  layout->addLayout(foot.row);
  resize(1000, 560);
  RestorePlacement(this, kSection);
}

ImportWindow::~ImportWindow() = default;

ImportSession::Progress ImportWindow::progress(const QString& label) {
  // The returned callback holds a shared pointer to the dialog; each call of `progress` makes a
  // new dialog for one read or confirm.
  auto dialog = std::make_shared<QProgressDialog>(label, "Katkesta", 0, 100, this);
  dialog->setWindowTitle(windowTitle());
  dialog->setWindowModality(Qt::WindowModal);
  // Short runs finish before the dialog appears.
  dialog->setMinimumDuration(400);
  dialog->setAutoReset(false);
  dialog->setValue(0);
  return [dialog](int done, int total) {
    // The maximum is kept at least 1, so a total of 0 still gives a range; the final report
    // (`done` equal to `total`) hides the dialog.
    dialog->setMaximum(std::max(total, 1));
    dialog->setValue(done);  // a window-modal dialog keeps the events flowing
    if (done >= total) dialog->hide();
    // Returning false tells the session to cancel.
    return !dialog->wasCanceled();
  };
}

void ImportWindow::showMessages(const std::vector<ImportMessage>& messages) {
  for (const ImportMessage& m : messages) {
    if (m.kind == MsgKind::Error) ErrorMsg(m.text);
    else ShowMessage(m.text);
  }
}

void ImportWindow::showStatement(const StatementTable& table) {
  // Statement rows may differ in length; the table takes the widest row's column count, and
  // shorter rows leave empty cells.
  StatementGrid->clear();
  StatementGrid->setRowCount(table.rowCount());
  StatementGrid->setColumnCount(table.widest());
  for (int r = 0; r < table.rowCount(); ++r)
    for (int c = 0; c < table.rows.at(r).size(); ++c)
      StatementGrid->setItem(r, c, new QTableWidgetItem(table.rows.at(r).at(c)));
  StatementGrid->resizeColumnsToContents();
  BottomPanel->show();
}

void ImportWindow::chooseFile() {
  // An empty name means the file dialog was cancelled.
  const QString name = ui().openFileName("Importfail", QDir::currentPath(), kStatementFileFilter);
  if (!name.isEmpty()) readFile(name);
}

void ImportWindow::readFile(const QString& fileName) {
  // The raw statement from an earlier refused file is hidden before each new read.
  BottomPanel->hide();
  ImportSession::ReadResult r;
  try {
    r = session_->readFile(fileName, progress("Loen väljavõtet..."));
  } catch (const db::DbError& e) {
    // What was written before the failing line stays listed until OK or Katkesta.
    model_->refresh();
    // The button stays enabled after a refused or cancelled read and is disabled once a file was
    // taken.
    importButton->setEnabled(!session_->fileTaken());
    ErrorMsg(e.text());
    return;
  }
  model_->refresh();
  importButton->setEnabled(!session_->fileTaken());
  showMessages(r.messages);
  // Only a file whose format was not recognised shows its raw table.
  if (r.formatRefused) showStatement(r.table);
}

void ImportWindow::lineClicked(const QModelIndex& index) {
  if (index.isValid() && index.column() == colCategory) chooseCategory(index.row());
}

void ImportWindow::chooseCategory(int row) {
  switch (session_->canChoose(row)) {
    case ImportSession::Choice::Ignored: return;
    case ImportSession::Choice::Cash: ErrorMsg(ImportSession::cashChoiceMessage()); return;
    case ImportSession::Choice::Allowed: break;
  }
  try {
    const ImportLine& l = session_->line(row);
    SplitDialog split(dm_.sortedCategories(), this);
    // The editor gets the amount without sign, the line's direction and the splits already stored.
    split.setTotalAmount(l.Amount.abs());
    split.setInOut(l.Kind);
    for (const SplitLine& s : session_->currentSplit(row)) split.addRow(s.expense, s.amount);
    // A rejected editor changes nothing.
    if (!splitRunner_(split)) return;
    session_->applySplit(row, split.totalAmount(), split.chosenRows());
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  }
  model_->refresh();
}

void ImportWindow::editBudgetStructure() {
  // The budget editor is found by its registered key; when none is registered, the button does
  // nothing.
  if (const DialogRunner run = FindDialogRunner("TFExpenseTypes")) {
    try {
      run(dm_, this);
    } catch (const db::DbError& e) {
      ErrorMsg(e.text());
    }
  }
}

void ImportWindow::openBankSite(int bank) {
  // An index outside the bank list is ignored.
  if (bank < 0 || bank >= static_cast<int>(banks_.size())) return;
  ui().openUrl(banks_[static_cast<size_t>(bank)].url);
}

void ImportWindow::importLines() {
  std::vector<ImportMessage> messages;
  try {
    messages = session_->confirm(progress("Salvestan sissekandeid..."));
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    // On a database error the window stays open.
    return;
  }
  showMessages(messages);
  // Set before closing, so the `reject` override does not cancel the session again.
  closing_ = true;
  // `confirmed` is false when the progress dialog cancelled the confirm and rolled everything
  // back; the window then closes as rejected.
  if (session_->confirmed()) {
    // A statement can add a year of entries at once.
    KeepStatisticsFresh(session_->connection(), Settings());
    accept();
  } else QDialog::reject();
}

void ImportWindow::cancelImport() {
  try {
    // A rollback error is shown, but the window still closes.
    session_->cancel();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  }
  closing_ = true;
  QDialog::reject();
}

void ImportWindow::reject() {
  // Escape and the close box reach here; after OK or Katkesta, `closing_` lets the dialog close
  // without a second cancel.
  if (!closing_) cancelImport();
}

void ImportWindow::showHelp() { RunHelp(kHelpBaseName, HELP_CONTEXT, kHelpContext); }

void ImportWindow::done(int result) {
  // Placement is saved only while the window is shown, so a window that never appeared does not
  // overwrite the saved one.
  if (isVisible()) SavePlacement(this, kSection);
  QDialog::done(result);
}

void RegisterImportWindows() { RegisterModal<ImportWindow>(); }

}  // namespace sentor
