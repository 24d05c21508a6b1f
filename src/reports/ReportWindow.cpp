/*
 * A grid report window over the category rows, building on GridReportWindow. Nothing is read until
 * the first show: showEvent calls loadContents once, which fills the year and owner lists and
 * print settings, runs refresh and only then connects the lists to refresh. layOutRows rebuilds
 * rows only after a categories change marked them stale; setFigure then writes cells through the
 * cells_ cache, skipping unchanged cents, and keeps need_ current, and finishGrid turns need_ and
 * merged_ into column widths. So layOutRows must run before setFigure, and finishGrid after the
 * figures are set.
 */
#include "reports/ReportWindow.h"

#include "common/Common.h"
#include "common/Formats.h"
#include "core/DModule.h"
#include "widgets/ExpenseTree.h"
#include "widgets/ReportGrid.h"
#include "reports/DrillDownList.h"
#include "reports/ReportHeaderView.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>

#include <map>

namespace sentor {

namespace {

constexpr int kCellPadding = 14;   // pixels beside a cell's text
constexpr int kTightPadding = 10;  // the item view's own text margins and a little air
constexpr int kIndent = 14;        // width of the name columns a deeper level leaves empty
constexpr int kMoneyWidth = 96;    // figure columns at least this wide

}  // namespace

ReportWindow::ReportWindow(TDModule& dm, const QString& caption, int helpContext, const QString& printSection,
                           int columns, QWidget* parent)
    : GridReportWindow(dm, caption, helpContext, printSection, columns, parent),
      QMovementsRep(std::make_unique<db::Query>(dm.connection, dm.reader, kMovementsRepSql)),
      budget_(dm.connection, dm.reader) {
  // Every letter of "Aasta" opens a menu of the main window: no access key.
  yearLabel_ = new QLabel("Aasta:", this);
  yearCombo_ = new QComboBox(this);
  yearCombo_->setObjectName("YearCombo");
  addControl(yearLabel_, yearCombo_);

  grid()->setCell(0, 0, "Tulu/kulu");
  grid()->setCell(3, 0, "hidden");
  grid()->mergeCells(0, 0, 3);
  grid()->setColumnHidden(3, true);
  // Every cell gets the common style; the subclass hook runs only on layout rows below the
  // heading.
  grid()->onCellStyle = [this](int col, int row, CellStyle& st) {
    commonStyle(col, row, st);
    if (row >= 1 && row < layout_.numRows()) cellStyleOf(col, row, st);
  };
  // Qt passes row then column; the call swaps them to the column-first order the grid code uses.
  connect(grid(), &QTableWidget::cellClicked, this, [this](int row, int col) { gridClickCell(col, row); });
  // What a refresh keeps from the last one. The data module has read the
  // new tree by the time this hears of it.
  connect(&dm.connection.announcer(), &db::BookAnnouncer::changed, this, [this](const db::BookChanges& changes) {
    if (changes.has(db::BookPart::Categories)) rowsStale_ = true;
    // A budget or categories change drops the cached years, so the next refresh reads the budget
    // anew.
    if (changes.has(db::BookPart::Categories) || changes.has(db::BookPart::Budget)) budget_.forget();
  });
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::loadContents() {
  // showEvent comes on every show; the flag makes the loading happen once.
  if (shown_) return;
  shown_ = true;
  list_ = new DrillDownList(module().connection, this, helpContext());
  FillYearCombo(yearCombo_);
  loadOwners();
  loadPrintSettings();
  refresh();
  // Connected after the first refresh, so filling the lists does not start a second one.
  connect(yearCombo_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
  connect(ownerCombo(), &QComboBox::currentIndexChanged, this, [this] { refresh(); });
}

int ReportWindow::year() const { return YearFromText(yearCombo_->currentText()); }

QString ReportWindow::yearText() const { return yearCombo_->currentText(); }

std::vector<MonthAmount> ReportWindow::readActuals(const QDate& date1, const QDate& date2) {
  return ReadMovements(*QMovementsRep, date1, date2, owners());
}

const std::vector<MonthAmount>& ReportWindow::yearBudget(int year) { return budget_.of(year); }

void ReportWindow::gridClickCell(int col, int row) {
  // list_ is null until the first show; the subclass decides which cells can be drilled into.
  if (!list_ || !gridCanClickCell(col, row)) return;
  QDate d1, d2;
  drillDown(col, row, d1, d2);
  const OwnerRange owners = this->owners();
  try {
    // On a database error only the message shows and the list stays as it was.
    list_->showEntries(d1, d2, owners.low, owners.high, layout_.row(row).id);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  list_->show();
  list_->raise();
  list_->activateWindow();
}

QString ReportWindow::periodLine() const {
  return QString("%1: %2, %3").arg(caption(), periodText(), ownerCombo()->currentText());
}

void ReportWindow::layOutRows() {
  // With unchanged categories a refresh keeps the rows, the cells_ cache and the measurements.
  if (!rowsStale_) return;
  CategoryRows layout = CategoryRows::fromTree(module().categories(), "Kokku");
  QStringList heading;
  // clearAll wipes row 0 too, so the headings are saved first and written back.
  for (int c = 0; c < grid()->numCols(); ++c) heading << grid()->cell(c, 0);
  grid()->clearAll();
  for (int c = 0; c < grid()->numCols(); ++c) grid()->setCell(c, 0, heading[c]);
  layout_ = std::move(layout);
  FillExpenseGrid(layout_, grid());
  expenseRootRow_ = layout_.expenseRoot();
  totalRow_ = layout_.total();
  grid()->setColumnHidden(3, true);
  grid()->setRowHidden(0, true);  // shown by the frozen header instead
  // All cells become unknown, so each first setFigure after a rebuild writes its text.
  cells_.assign(static_cast<size_t>(grid()->numRows()) * static_cast<size_t>(grid()->numCols()), Shown{});
  measureAll();
  rowsStale_ = false;
}

size_t ReportWindow::at(int col, int row) const {
  // Row-major: with 6 columns, column 2 of row 3 is 3 * 6 + 2 = 20.
  return static_cast<size_t>(row) * static_cast<size_t>(grid()->numCols()) + static_cast<size_t>(col);
}

void ReportWindow::setHeading(int col, const QString& text) {
  if (grid()->cell(col, 0) == text) return;
  grid()->setCell(col, 0, text);
  // need_ is empty before the first measureAll, which later measures every cell anyway.
  if (!need_.empty()) need_[at(col, 0)] = cellNeed(0, text);
}

void ReportWindow::setFigure(int col, int row, const std::optional<Figure>& v) {
  std::optional<Money> figure;
  if (v) figure = RoundToMoney(*v);
  Shown& shown = cells_[at(col, row)];
  // Compared in rounded cents, so a change below one cent rewrites nothing.
  if (shown.known && shown.figure == figure) return;
  shown.known = true;
  shown.figure = figure;
  const QString text = figure ? figure->toText() : QString();
  grid()->setCell(col, row, text);
  // The width need follows the new text, so the next finishGrid sizes by it.
  need_[at(col, row)] = cellNeed(row, text);
}

int ReportWindow::cellNeed(int row, const QString& text) const {
  if (text.isEmpty()) return 0;
  const bool own = fit_ == ColumnFit::Own;
  const QFontMetrics& fm = rowMetrics_[static_cast<size_t>(row)];
  // With Own fit the heading may break at spaces, so only its widest word counts, and the tighter
  // padding applies.
  return textWidth(fm, text, own && row == 0) + (own ? kTightPadding : kCellPadding);
}

void ReportWindow::measureAll() {
  // Remembered so finishGrid can tell that the font changed and measure again.
  measuredWith_ = grid()->font();
  const int rows = grid()->numRows();
  const int cols = grid()->numCols();
  // A row's cells share the row's font; only their colours differ.
  rowMetrics_.clear();
  for (int r = 0; r < rows; ++r) {
    QFont f = grid()->styleOf(cols - 1, r).font;
    // Bold in row 0, matching the header's label font.
    if (r == 0) f.setBold(true);
    rowMetrics_.emplace_back(f);
  }
  need_.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0);
  merged_.clear();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const QString text = grid()->cell(c, r);
      if (text.isEmpty()) continue;
      const int need = cellNeed(r, text);
      const int span = grid()->mergedWidth(c, r);
      if (span <= 1) need_[at(c, r)] = need;
      else merged_.emplace_back(c, span, need);
    }
  }
}

void ReportWindow::finishGrid() {
  if (grid()->font() != measuredWith_) measureAll();
  header()->syncFromGrid();
  // Each column as wide as its widest text; merged names widen the last
  // column they cover, so deeper levels stand indented under their group.
  const int cols = grid()->numCols();
  const int rows = grid()->numRows();
  std::vector<int> width(static_cast<size_t>(cols), 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      width[static_cast<size_t>(c)] = std::max(width[static_cast<size_t>(c)], need_[at(c, r)]);
  // Empty columns get kIndent, the width a deeper level leaves empty.
  for (int& w : width)
    if (w == 0) w = kIndent;
  for (const auto& [first, span, need] : merged_) {
    int have = 0;
    int last = -1;
    for (int c = first; c < first + span && c < cols; ++c) {
      if (grid()->isColumnHidden(c)) continue;
      have += width[static_cast<size_t>(c)];
      last = c;
    }
    // The shortfall goes to the last visible covered column: a name needing 120 over widths 14, 14
    // and 60 adds 32 to the third.
    if (last >= 0 && need > have) width[static_cast<size_t>(last)] += need - have;
  }
  // Figures line up in columns of one width, unless each keeps its own.
  const bool own = fit_ == ColumnFit::Own;
  int money = 0;
  // Figure columns start at 4; their common width is the widest visible one, at least kMoneyWidth.
  for (int c = 4; c < cols; ++c)
    if (!grid()->isColumnHidden(c)) money = std::max(money, width[static_cast<size_t>(c)]);
  money = std::max(money, kMoneyWidth);
  for (int c = 0; c < cols; ++c) {
    if (grid()->isColumnHidden(c)) continue;
    const int w = c >= 4 && !own ? money : width[static_cast<size_t>(c)];
    // Set only where it differs, so an unchanged grid does not lay itself out again.
    if (grid()->columnWidth(c) != w) grid()->setColumnWidth(c, w);
  }
  // Colours follow the new figures also where the texts stayed.
  grid()->viewport()->update();
}

int ReportWindow::textWidth(const QFontMetrics& fm, const QString& text, bool breakable) {
  // A breakable text needs only its widest word.
  if (!breakable) return fm.horizontalAdvance(text);
  int widest = 0;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) widest = std::max(widest, fm.horizontalAdvance(word));
  return widest;
}

void ReportWindow::commonStyle(int col, int row, CellStyle& st) const {
  if (row == 0) {
    st.alignment = Qt::AlignCenter;
    return;
  }
  if (col >= 3) st.alignment = Qt::AlignRight | Qt::AlignVCenter;
  // Rows outside the layout keep just the alignment.
  if (row >= layout_.numRows()) return;
  const GridRow& r = layout_.row(row);
  // Categories that are not summary rows are set in italics.
  if (r.kind == GridRow::Category && !layout_.isSummary(row)) st.font.setItalic(true);
  if (layout_.isSummary(row) && r.id == -1) {
    st.font.setBold(true);
    st.font.setUnderline(true);
    st.background = palette().color(QPalette::ToolTipBase);
    st.foreground = palette().color(QPalette::ToolTipText);
  }
}

void ReportWindow::showEvent(QShowEvent* e) {
  // The base handler runs first, then the one-time loading.
  QWidget::showEvent(e);
  loadContents();
}

}  // namespace sentor
