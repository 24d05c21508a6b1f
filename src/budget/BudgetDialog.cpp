/*
 * The budget window: a year list, import and delete buttons, the shared OK, Cancel and Help row,
 * and a grid whose cursor never rests on a sum or a name. Every figure, rule and database write
 * belongs to the BudgetSheet the window owns. The window hands it each typed text, menu action and
 * button press, then redraws the grid from the sheet's cells. Actions that may reload the sheet
 * compare its load count before and after: a new count rebuilds rows and widths, an unchanged one
 * leaves the grid as it was. Each action first commits an open editor, and done() marks the window
 * as closing so a later close event passes without asking again.
 */
#include "budget/BudgetDialog.h"

#include "common/Clock.h"
#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "common/Formats.h"
#include "widgets/EditingDelegate.h"
#include "widgets/ExpenseTree.h"
#include "widgets/FormPlacement.h"
#include "widgets/ReportGrid.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace sentor {

namespace {

// The first month column and the year total column; the cursor is clamped into this range, so it
// never stands in a name column.
constexpr int kFirstCol = BudgetSheet::kFirstMonthCol;
constexpr int kLastCol = BudgetSheet::kTotalCol;

// The report grid with the cursor kept off summary rows and name columns:
// keyboard travel and clicks go on to the next entry row in their direction.
class BudgetGrid : public ReportGrid {
 public:
  explicit BudgetGrid(QWidget* parent) : ReportGrid(parent) {}
  // Given the row the cursor asks for and the row it leaves, the row to land on, or -1 to stay
  // put. The dialog sets it to BudgetSheet::nextSelectableRow; while it is unset the grid acts as
  // a plain report grid.
  std::function<int(int requested, int previous)> rowFor;
  // True while a cell editor is open; commitEditor acts only then.
  bool editing() const { return state() == EditingState; }

 protected:
  // The base grid works out where the key would go, and only that target is redirected. Without a
  // current cell the previous row is -1, so any target counts as a move down.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex current = currentIndex();
    const QModelIndex next = ReportGrid::moveCursor(action, modifiers);
    if (!next.isValid() || !rowFor) return next;
    // Down from entry row 4 onto summary row 5 asks rowFor(5, 4); since 5 > 4 the sheet searches
    // downward, and the cursor lands on the next entry row in the same column, clamped to the
    // months and the total.
    return redirect(next, current.isValid() ? current.row() : -1, current);
  }

  // A click on a summary row or a name column becomes a move to the redirected cell and is
  // swallowed, so the base grid never selects that cell itself. A click already on an allowed cell
  // goes through unchanged.
  void mousePressEvent(QMouseEvent* e) override {
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid() && rowFor) {
      const QModelIndex current = currentIndex();
      const QModelIndex to = redirect(at, current.isValid() ? current.row() : -1, current);
      if (to != at) {
        // When no row was found, redirect returns the current cell and nothing moves; the validity
        // test covers a grid with no current cell.
        if (to.isValid() && to != current) setCurrentIndex(to);
        e->accept();
        return;
      }
    }
    ReportGrid::mousePressEvent(e);
  }

  // With both rows equal, rowFor never searches and returns the row only when it is an entry row,
  // so a drag cannot stretch a selection onto sums, the header or the names.
  void mouseMoveEvent(QMouseEvent* e) override {
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid() && rowFor && (at.column() < kFirstCol || rowFor(at.row(), at.row()) != at.row())) return;
    ReportGrid::mouseMoveEvent(e);
  }

 private:
  // Returns stay when no entry row lies in that direction; otherwise the row found, with the
  // column clamped to the months and the total.
  QModelIndex redirect(const QModelIndex& to, int previousRow, const QModelIndex& stay) const {
    const int row = rowFor(to.row(), previousRow);
    if (row < 0) return stay;
    const int col = std::clamp(to.column(), kFirstCol, kLastCol);
    return model()->index(row, col);
  }
};

}  // namespace

// Paints with the grid's cell styles and edits the full value of a month cell;
// what is typed goes through the window, which may refuse it.
class BudgetDelegate : public EditingDelegate {
 public:
  BudgetDelegate(BudgetDialog* window, ReportGrid* grid) : EditingDelegate(grid), window_(window), grid_(grid) {}

  // A frameless editor aligned like the figures, so the text does not jump when editing starts.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return track(e);
  }

  // The editor starts with the sheet's edit text rather than the shown text, all selected, so
  // typing replaces it.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    e->setText(window_->sheet().editText(index.column(), index.row()));
    e->selectAll();
  }

  // The model is bypassed: the text goes to the window, which hands it to the sheet and redraws
  // the grid either way.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    window_->cellEdited(index.column(), index.row(), static_cast<QLineEdit*>(editor)->text());
  }

 protected:
  // Base style first, then the grid's own cell styles, so edited cells paint like every other
  // cell.
  void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(opt, index);
    grid_->applyStyle(opt, index, true);
  }

 private:
  BudgetDialog* window_;
  ReportGrid* grid_;
};

BudgetDialog::BudgetDialog(TDModule& dm, QWidget* owner) : QDialog(owner) {
  setObjectName("FBudget");
  setWindowTitle("Eelarve koostamine");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* yearLabel = new QLabel("&Aasta:", this);
  YearCombo = new QComboBox(this);
  YearCombo->setObjectName("YearCombo");
  yearLabel->setBuddy(YearCombo);
  const int thisYear = CurrentDate().year();
  // From five years ahead down to twenty back, newest first, so index 5 is the current year.
  for (int y = thisYear + 5; y >= thisYear - 20; --y) YearCombo->addItem(QString::number(y));
  YearCombo->setCurrentIndex(5);

  auto makeButton = [this](const char* name, const char* text, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(88);
    if (hint) b->setToolTip(QString::fromUtf8(hint));
    return b;
  };
  importButton = makeButton("BImport", "Eelmise aasta import", "Eelmise aasta eelarve import");
  deleteButton = makeButton("BDelete", "Eelarve kustutamine", "Jooksva eelarve kustutamine");
  DialogButtonsLook look;
  look.autoDefault = false;
  look.minimumWidth = 88;
  // The help button runs showHelp; OK and Cancel are wired further down.
  const DialogButtons buttonRow = MakeDialogButtons(
      this, "BHelp", [this] { showHelp(); }, look);
  okButton = buttonRow.ok;
  cancelButton = buttonRow.cancel;
  helpButton = buttonRow.help;

  auto* grid = new BudgetGrid(this);
  Grid = grid;
  Grid->setObjectName("Grid");
  Grid->setAccessibleName("Eelarve");
  Grid->setNumCols(BudgetSheet::kColCount);
  // Row 0 is the fixed header with the month names and the total heading.
  Grid->setFixedRows(1);
  // Any key starts an edit, so typing a figure on a selected cell replaces it without pressing
  // Enter first.
  Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  Grid->setWordWrap(false);
  // styleCell reads the sheet, which only exists from further down; it checks for a missing sheet
  // because painting may come first.
  Grid->onCellStyle = [this](int col, int row, CellStyle& st) { styleCell(col, row, st); };
  delegate_ = new BudgetDelegate(this, Grid);
  Grid->setItemDelegate(delegate_);
  // The lambda reaches sheet_ only when called, so it may be set before the sheet exists.
  grid->rowFor = [this](int requested, int previous) { return sheet_->nextSelectableRow(requested, previous); };

  copyAction = new QAction("&Kopeeri kõikidele kuudele", this);
  copyAction->setObjectName("Kopeerikikidelekuudele1");
  // Ctrl+C copies the cell, as everywhere else.
  copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  spreadAction = new QAction("&Jaota summa kõikide kuude vahel", this);
  spreadAction->setObjectName("Jaotasummakikidekuudevahel1");
  spreadAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
  PopupMenu = new QMenu(Grid);
  PopupMenu->setObjectName("PopupMenu");
  // Scoped to the grid and its children, so Ctrl+K and Ctrl+J work only while the grid or its
  // editor has focus.
  for (QAction* a : {copyAction, spreadAction}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setShortcutVisibleInContextMenu(true);
    Grid->addAction(a);
    PopupMenu->addAction(a);
  }
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu->popup(Grid->viewport()->mapToGlobal(pos)); });
  connect(copyAction, &QAction::triggered, this, &BudgetDialog::copyToMonths);
  // Ctrl+C puts the current cell's shown text on the clipboard.
  auto* copyCell = new QAction(this);
  copyCell->setObjectName("CopyCell");
  copyCell->setShortcuts(QKeySequence::Copy);
  copyCell->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Grid->addAction(copyCell);
  connect(copyCell, &QAction::triggered, this, [this] {
    if (Grid->currentRow() >= 0 && Grid->currentColumn() >= 0)
      QGuiApplication::clipboard()->setText(Grid->cell(Grid->currentColumn(), Grid->currentRow()));
  });
  connect(spreadAction, &QAction::triggered, this, &BudgetDialog::spreadOverMonths);

  auto* top = new QHBoxLayout;
  top->addWidget(yearLabel);
  top->addWidget(YearCombo);
  top->addStretch();
  top->addWidget(importButton);
  top->addWidget(deleteButton);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(buttonRow.row, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(8);
  layout->addLayout(top);
  layout->addWidget(Grid, 1);
  layout->addLayout(bottom);

  // Fires on every change of the list; showYear blocks it when it puts the list back.
  connect(YearCombo, &QComboBox::currentIndexChanged, this, &BudgetDialog::chooseYear);
  connect(importButton, &QPushButton::clicked, this, &BudgetDialog::importPreviousYear);
  connect(deleteButton, &QPushButton::clicked, this, &BudgetDialog::deleteYear);
  connect(okButton, &QPushButton::clicked, this, &BudgetDialog::saveBudget);
  connect(cancelButton, &QPushButton::clicked, this, &BudgetDialog::cancelChanges);

  // Created after every widget and before the first load.
  sheet_ = std::make_unique<BudgetSheet>(dm);

  loadBudget();
  // Typing goes into the grid from the start, not into the year list.
  Grid->setFocus();
  // Wide enough for every month and the year total, unless placed before.
  int width = 2 * Grid->frameWidth() + Grid->verticalScrollBar()->sizeHint().width() + 20;
  // The hidden column 3 adds nothing to the width.
  for (int c = 0; c < BudgetSheet::kColCount; ++c) width += Grid->isColumnHidden(c) ? 0 : Grid->columnWidth(c);
  // At least 900 pixels wide; a saved placement then takes over.
  resize(std::max(width, 900), 640);
  RestorePlacement(this, WindowKey(staticMetaObject));
}

BudgetDialog::~BudgetDialog() = default;

int BudgetDialog::comboYear() const { return YearFromText(YearCombo->currentText()); }

void BudgetDialog::loadBudget() {
  sheet_->loadBudget(comboYear());
  showLoaded();
}

// Puts the year list back without firing chooseYear again; does nothing when the year is missing
// from the list or already shown.
void BudgetDialog::showYear(int year) {
  const int i = YearCombo->findText(QString::number(year));
  if (i < 0 || i == YearCombo->currentIndex()) return;
  const QSignalBlocker block(YearCombo);
  YearCombo->setCurrentIndex(i);
}

// Header and name cells keep the text layOutRows wrote; they only get an empty item where none
// exists, because each item is read below. Flags are worked out on every pass, since canEdit
// depends on whether the last load succeeded, and set only when they differ.
void BudgetDialog::showSheet() {
  const BudgetSheet& s = *sheet_;
  const Qt::ItemFlags fixed = Qt::ItemIsEnabled;
  for (int r = 0; r < s.numRows(); ++r) {
    for (int c = 0; c < BudgetSheet::kColCount; ++c) {
      if (r > 0 && c >= kFirstCol) Grid->setCell(c, r, s.displayText(c, r));
      else if (!Grid->item(r, c)) Grid->setCell(c, r, QString());
      QTableWidgetItem* it = Grid->item(r, c);
      Qt::ItemFlags flags = fixed;
      if (r > 0 && c >= kFirstCol) flags |= Qt::ItemIsSelectable;
      if (s.canEdit(c, r)) flags |= Qt::ItemIsEditable;
      if (it->flags() != flags) it->setFlags(flags);
    }
  }
  // Not fresh: a longer figure widens its column, but nothing narrows while the user types.
  sizeColumns(false);
}

void BudgetDialog::sizeColumns(bool fresh) {
  const QFont normal = Grid->font();
  QFont bold = normal;
  bold.setBold(true);
  const QFontMetrics fm(normal), fmb(bold);
  const int indent = 18, pad = 25;
  Grid->setColumnWidth(0, indent);
  Grid->setColumnWidth(1, indent);
  int names = fm.horizontalAdvance("Väljaminekud");
  for (int r = 1; r < sheet_->numRows(); ++r) {
    const GridRow& row = sheet_->row(r);
    // A name is counted (2 - level) × 18 pixels narrower: a level 0 name 200 pixels wide needs
    // 164, a level 2 name its full width.
    names = std::max(names, fm.horizontalAdvance(row.name) - (2 - row.level) * indent);
  }
  // Column 2 can only shrink on a fresh load.
  if (fresh || names + pad > Grid->columnWidth(2)) Grid->setColumnWidth(2, names + pad);
  Grid->setColumnWidth(3, 100);
  // Column 3 is never shown; layOutRows sets an object on it for the balance row.
  Grid->setColumnHidden(3, true);
  // Money columns grow to the widest figure and never shrink while typing.
  const int cellPad = 14;
  // Bold metrics, because root and balance figures are bold; the sample figure keeps empty columns
  // from getting narrow.
  const int least = fmb.horizontalAdvance("-9 999,99") + cellPad;
  for (int c = kFirstCol; c <= kLastCol; ++c) {
    int w = std::max(least, fmb.horizontalAdvance(Grid->cell(c, 0)) + cellPad);
    for (int r = 1; r < sheet_->numRows(); ++r) w = std::max(w, fmb.horizontalAdvance(Grid->cell(c, r)) + cellPad);
    if (fresh || w > Grid->columnWidth(c)) Grid->setColumnWidth(c, w);
  }
}

// Rebuilds the grid from scratch: the header row with month names and the total heading, then one
// row per sheet row through FillExpenseGrid.
void BudgetDialog::layOutRows() {
  Grid->clearAll();
  Grid->setNumCols(BudgetSheet::kColCount);
  // Row 0 must exist before the header text goes in.
  if (Grid->numRows() < 1) Grid->setNumRows(1);
  for (int m = 0; m < 12; ++m) Grid->setCell(kFirstCol + m, 0, MonthName(m + 1));
  Grid->setCell(kLastCol, 0, "Kokku");
  FillExpenseGrid(sheet_->rows(), Grid);
  Grid->setObject(3, sheet_->balanceRow(), 1);  // the balance is never typed into
}

// Rows first so that showSheet finds every item; then a fresh sizing, which may also narrow
// columns.
void BudgetDialog::showLoaded() {
  layOutRows();
  showSheet();
  sizeColumns(true);
  selectFirstEntry();
}

void BudgetDialog::selectFirstEntry() {
  const int row = sheet_->firstEntryRow();
  // With no entry row (a failed load or no categories) the cursor is cleared.
  if (row > 0) Grid->setCurrentCell(row, kFirstCol);
  else Grid->setCurrentCell(-1, -1);
}

// Header row: button colour and centred titles. Summary rows use the tooltip colours. In figure
// columns the income root is blue, the expense root red and the balance bold, green at zero or
// above, red below; an empty balance counts as zero.
void BudgetDialog::styleCell(int col, int row, CellStyle& st) const {
  if (col >= kFirstCol) st.alignment = Qt::AlignRight | Qt::AlignVCenter;
  if (row == 0) {
    st.background = palette().color(QPalette::Button);
    if (col >= kFirstCol) st.alignment = Qt::AlignCenter;
    return;
  }
  // Painting may ask before the sheet exists, or for rows beyond it.
  if (!sheet_ || row >= sheet_->numRows()) return;
  if (sheet_->isSummary(row)) {
    st.background = palette().color(QPalette::ToolTipBase);
    st.foreground = palette().color(QPalette::ToolTipText);
  }
  if (col < kFirstCol) return;
  if (row == BudgetSheet::kIncomeRootRow) {
    st.foreground = Qt::blue;
    st.font.setBold(true);
  } else if (row == sheet_->expenseRootRow()) {
    st.foreground = Qt::red;
    st.font.setBold(true);
  } else if (row == sheet_->balanceRow()) {
    st.foreground =
        !sheet_->value(col, row).value_or(BudgetMoney()).isNegative() ? QColor(Qt::darkGreen) : QColor(Qt::red);
    st.font.setBold(true);
  }
}

bool BudgetDialog::cellEdited(int col, int row, const QString& text) {
  const bool ok = sheet_->enterText(col, row, text);
  // The sheet's verdict goes back to the caller; the grid is redrawn in either case.
  showSheet();  // a refused text shows the old figure again
  return ok;
}

void BudgetDialog::commitEditor() {
  // Does nothing unless an editor is open.
  if (!static_cast<BudgetGrid*>(Grid)->editing()) return;
  delegate_->endEdit(true);
}

void BudgetDialog::copyToMonths() {
  commitEditor();
  // Redrawn only when the sheet changed something; a refusal has already shown its message.
  if (sheet_->copyToMonths(Grid->currentColumn(), Grid->currentRow())) showSheet();
}

void BudgetDialog::spreadOverMonths() {
  commitEditor();
  if (sheet_->spreadOverMonths(Grid->currentColumn(), Grid->currentRow())) showSheet();
}

void BudgetDialog::chooseYear() {
  commitEditor();
  const int year = comboYear();
  // The year already loaded: nothing to do.
  if (year == sheet_->loadedYear()) return;
  const int loads = sheet_->loads();
  sheet_->changeYear(year);
  // changeYear loads nothing when saving the edits fails.
  if (sheet_->loads() != loads) showLoaded();
  else showYear(sheet_->loadedYear());  // the edits could not be saved: stay with them
}

void BudgetDialog::importPreviousYear() {
  commitEditor();
  const int loads = sheet_->loads();
  sheet_->importPreviousYear();
  // A declined question or a failed write leaves the count, and so the grid, unchanged.
  if (sheet_->loads() != loads) showLoaded();
}

void BudgetDialog::deleteYear() {
  commitEditor();
  const int loads = sheet_->loads();
  sheet_->deleteYear();
  // Same rule as the import: the grid is rebuilt only after a reload.
  if (sheet_->loads() != loads) showLoaded();
}

void BudgetDialog::saveBudget() {
  commitEditor();
  // Closes only when saved, or when after a failed save the user chose to drop the changes.
  if (sheet_->confirmOk()) done(QDialog::Accepted);
}

void BudgetDialog::cancelChanges() { reject(); }

void BudgetDialog::reject() {
  // Esc and Cancel close only once the sheet has settled any unsaved edits with the user.
  if (sheet_->confirmCancel()) done(QDialog::Rejected);
}

void BudgetDialog::showHelp() { RunHelp(kHelpBaseName, HELP_CONTEXT, kHelpContext); }

// The title bar's close button. When done() is already closing, the event passes straight through.
void BudgetDialog::closeEvent(QCloseEvent* e) {
  if (closing_) {
    e->accept();
    return;
  }
  commitEditor();
  const bool hadEdits = sheet_->changed();
  if (!sheet_->confirmClose()) {
    e->ignore();
    return;
  }
  e->accept();
  // Accepted only when there were edits and a save cleared them. Dropping them keeps the flag set,
  // so the result is Rejected.
  done(hadEdits && !sheet_->changed() ? QDialog::Accepted : QDialog::Rejected);
}

// The first call saves the placement while the window is still visible; closing_ then lets later
// close events through.
void BudgetDialog::done(int result) {
  if (!closing_) {
    closing_ = true;
    if (isVisible()) SavePlacement(this, WindowKey(staticMetaObject));
  }
  QDialog::done(result);
}

void RegisterBudgetWindows() { RegisterModal<BudgetDialog>(); }

}  // namespace sentor
