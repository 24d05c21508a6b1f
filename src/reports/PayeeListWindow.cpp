/*
 * Lists who was paid, or who paid, how much in a period, with two date fields, the owner combo and
 * a two-column grid whose header sorts on click. The window stays inert until it is first shown:
 * loadContents sets the period from the first of the month to today, loads owners and print
 * settings, and sets ready_; until then refresh returns at once, so signals fired during setup do
 * nothing. Each refresh re-reads PayeeTotals, and fillGrid writes only the cells whose text
 * changed, caching their measured widths in shown_ for sizeColumns. PayerListWindow is the same
 * window built for payers.
 */
#include "reports/PayeeListWindow.h"

#include "common/Clock.h"
#include "common/Common.h"
#include "core/DModule.h"
#include "widgets/ReportGrid.h"
#include "register/DateEdit.h"
#include "reports/ReportHeaderView.h"

#include <QComboBox>
#include <QLabel>

namespace sentor {

namespace {
constexpr int kNameWidth = 356;
constexpr int kTotalWidth = 120;
constexpr int kCellPadding = 14;  // pixels beside a cell's text
constexpr int kDateWidth = 130;   // a date and the calendar's arrow
}  // namespace

PayeeListWindow::PayeeListWindow(TDModule& dm, QWidget* parent) : PayeeListWindow(dm, PayeeListKind::Payees, parent) {}

// The query is built from def_.sql, so def_ must be declared before QMovementsRep in the class.
PayeeListWindow::PayeeListWindow(TDModule& dm, PayeeListKind kind, QWidget* parent)
    : GridReportWindow(dm, PayeeList(kind).caption, 160, PayeeList(kind).printSection, 2, parent),
      def_(PayeeList(kind)),
      QMovementsRep(std::make_unique<db::Query>(dm.connection, dm.reader, def_.sql)) {
  setObjectName(kind == PayeeListKind::Payees ? "FCompanyRaport" : "FCompanyIncomeRaport");
  // The register's date field: a date is typed or pasted whole, so that
  // typing over one part never leaves the rest of an older date behind.
  auto dateEdit = [this](const char* name) {
    auto* d = new DateEdit(this);
    d->setObjectName(name);
    d->setFixedWidth(kDateWidth);
    // An early date change is harmless, because refresh does nothing until ready_ is set.
    connect(d, &DateEdit::dateChanged, this, &PayeeListWindow::refresh);
    connect(d, &QLineEdit::editingFinished, this, [this, d] { refuseUnreadable(d); });
    return d;
  };
  date1Label_ = new QLabel("Al&gus:", this);
  date1_ = dateEdit("Date1");
  addControl(date1Label_, date1_);
  date2Label_ = new QLabel("&Lõpp:", this);
  date2_ = dateEdit("Date2");
  addControl(date2Label_, date2_);

  grid()->setCell(kPayeeName, 0, "Firma");
  grid()->setCell(kPayeeTotal, 0, "Summa");
  grid()->setColumnWidth(kPayeeName, kNameWidth);
  grid()->setColumnWidth(kPayeeTotal, kTotalWidth);
  grid()->onCellStyle = [](int col, int row, CellStyle& st) {
    // The heading row is centred and amounts are right-aligned.
    if (row == 0) st.alignment = Qt::AlignCenter;
    else if (col == kPayeeTotal) st.alignment = Qt::AlignRight | Qt::AlignVCenter;
  };
  grid()->hide();  // until its first filling
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(true);
  connect(header(), &QHeaderView::sectionClicked, this, &PayeeListWindow::sortBy);

  // makePrinter inserts the period before the blank line, which prints {title, period, ""}.
  setPrintTitle(QStringList{def_.printTitle, ""});

  connect(ownerCombo(), &QComboBox::currentIndexChanged, this, &PayeeListWindow::refresh);
}

PayeeListWindow::~PayeeListWindow() = default;

void PayeeListWindow::loadContents() {
  // showEvent calls this on every show, and the guard makes it load only once.
  if (ready_) return;
  const QDate today = CurrentDate();
  date1_->setDate(QDate(today.year(), today.month(), 1));
  date2_->setDate(today);
  loadOwners();
  loadPrintSettings();
  // Must be set before refresh, which otherwise returns at once; refreshes caused by the setDate
  // calls above are skipped.
  ready_ = true;
  refresh();
}

void PayeeListWindow::refresh() {
  if (!ready_) return;
  try {
    // read sorts largest first again, so a refresh drops any sort chosen from the header.
    totals_.read(*QMovementsRep, date1_->date(), date2_->date(), owners());
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    closeWindow();
    return;
  }
  fillGrid();
  // The first successful filling reveals the grid that was hidden in the constructor.
  grid()->show();
}

void PayeeListWindow::refuseUnreadable(DateEdit* field) {
  if (field->date().isValid()) return;
  // The list keeps the period it shows; the field shows that period again.
  ErrorMsg(QString("Palun sisestage kuupäev õigel kujul (PP.KK.AA)."));
  field->setDate(field->settledDate());
}

void PayeeListWindow::sortBy(int column) {
  // A new column starts with names A to Z or with the largest amount first, and a click on the
  // current column flips its order: with totals descending, a click on "Summa" gives ascending.
  Qt::SortOrder order = column == kPayeeName ? Qt::AscendingOrder : Qt::DescendingOrder;
  if (column == totals_.sortColumn())
    order = totals_.sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  totals_.sort(column, order);
  fillGrid();
}

QString PayeeListWindow::periodLine() const { return date1_->text() + " - " + date2_->text(); }

void PayeeListWindow::fillGrid() {
  const std::vector<PayeeRow>& rows = totals_.rows();
  const int n = static_cast<int>(rows.size());
  // A new font makes every cached width wrong, so the cache is cleared and all cells are
  // rewritten.
  if (grid()->font() != measuredWith_) {
    measuredWith_ = grid()->font();
    shown_.clear();  // every text measured again
  }
  // One row per list entry plus heading row 0.
  if (grid()->numRows() != n + 1) grid()->setNumRows(n + 1);
  shown_.resize(static_cast<size_t>(n));
  const QFontMetrics fm(measuredWith_);
  // Only the cells whose text changes are written and measured again.
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    ShownRow& shown = shown_[i];
    // A sort that moves a different name into this row rewrites and remeasures it, while unchanged
    // cells are skipped.
    if (!shown.known || shown.row.name != rows[i].name) {
      grid()->setCell(kPayeeName, r, rows[i].name);
      // The padding leaves room beside the text, so a text 300 pixels wide asks for 314.
      shown.nameWidth = fm.horizontalAdvance(rows[i].name) + kCellPadding;
    }
    if (!shown.known || shown.row.total != rows[i].total) {
      const QString total = rows[i].total.toText();
      grid()->setCell(kPayeeTotal, r, total);
      shown.totalWidth = fm.horizontalAdvance(total) + kCellPadding;
    }
    shown.row = rows[i];
    shown.known = true;
  }
  // The heading row stays in the grid but is hidden, because the header view shows the headings.
  grid()->setRowHidden(0, true);  // shown by the frozen header instead
  header()->syncFromGrid();
  header()->setSortIndicator(totals_.sortColumn(), totals_.sortOrder());
  // Runs after the loop, so every cached width is up to date.
  sizeColumns();
  grid()->viewport()->update();
}

void PayeeListWindow::sizeColumns() {
  // The built-in widths, wider where a name or an amount needs it.
  int name = kNameWidth;
  int total = kTotalWidth;
  for (const ShownRow& s : shown_) {
    // Columns only grow past the built-in widths: a name needing 400 pixels widens the column from
    // 356 to 400.
    name = std::max(name, s.nameWidth);
    total = std::max(total, s.totalWidth);
  }
  // The width is set only when it differs, so an unchanged list does not resize the columns.
  if (grid()->columnWidth(kPayeeName) != name) grid()->setColumnWidth(kPayeeName, name);
  if (grid()->columnWidth(kPayeeTotal) != total) grid()->setColumnWidth(kPayeeTotal, total);
}

void PayeeListWindow::showEvent(QShowEvent* e) {
  GridReportWindow::showEvent(e);
  // The base show runs first, then the contents load on the first show only.
  loadContents();
}

PayerListWindow::PayerListWindow(TDModule& dm, QWidget* parent) : PayeeListWindow(dm, PayeeListKind::Payers, parent) {}

}  // namespace sentor
