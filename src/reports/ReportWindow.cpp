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
      QMovementsRep(std::make_unique<db::Query>(dm.connection, dm.reader, kMovementsRepSql)) {
  // Every letter of "Aasta" opens a menu of the main window: no access key.
  yearLabel_ = new QLabel("Aasta:", this);
  yearCombo_ = new QComboBox(this);
  yearCombo_->setObjectName("YearCombo");
  addControl(yearLabel_, yearCombo_);

  grid()->setCell(0, 0, "Tulu/kulu");
  grid()->setCell(3, 0, "hidden");
  grid()->mergeCells(0, 0, 3);
  grid()->setColumnHidden(3, true);
  grid()->onCellStyle = [this](int col, int row, CellStyle& st) {
    commonStyle(col, row, st);
    if (row >= 1 && row < layout_.numRows()) cellStyleOf(col, row, st);
  };
  connect(grid(), &QTableWidget::cellClicked, this, [this](int row, int col) { gridClickCell(col, row); });
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::loadContents() {
  if (shown_) return;
  shown_ = true;
  list_ = new DrillDownList(module().connection, this, helpContext());
  FillYearCombo(yearCombo_);
  loadOwners();
  loadPrintSettings();
  refresh();
  connect(yearCombo_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
  connect(ownerCombo(), &QComboBox::currentIndexChanged, this, [this] { refresh(); });
}

int ReportWindow::year() const { return YearFromText(yearCombo_->currentText()); }

QString ReportWindow::yearText() const { return yearCombo_->currentText(); }

std::vector<MonthAmount> ReportWindow::readActuals(const QDate& date1, const QDate& date2) {
  return ReadMovements(*QMovementsRep, date1, date2, owners());
}

void ReportWindow::gridClickCell(int col, int row) {
  if (!list_ || !gridCanClickCell(col, row)) return;
  QDate d1, d2;
  drillDown(col, row, d1, d2);
  const OwnerRange owners = this->owners();
  try {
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

void ReportWindow::clearBody() {
  QStringList heading;
  for (int c = 0; c < grid()->numCols(); ++c) heading << grid()->cell(c, 0);
  grid()->clearAll();
  for (int c = 0; c < grid()->numCols(); ++c) grid()->setCell(c, 0, heading[c]);
}

void ReportWindow::layOutRows() {
  layout_ = CategoryRows::fromTree(module().categories(), "Kokku");
  FillExpenseGrid(layout_, grid());
  expenseRootRow_ = layout_.expenseRoot();
  totalRow_ = layout_.total();
  grid()->setColumnHidden(3, true);
}

void ReportWindow::finishGrid(ColumnFit fit) {
  grid()->setRowHidden(0, true);  // shown by the frozen header instead
  header()->syncFromGrid();
  const bool own = fit == ColumnFit::Own;
  const int padding = own ? kTightPadding : kCellPadding;
  // Each column as wide as its widest text; merged names widen the last
  // column they cover, so deeper levels stand indented under their group.
  const int cols = grid()->numCols();
  std::vector<int> width(static_cast<size_t>(cols), 0);
  std::vector<std::tuple<int, int, int>> merged;  // first column, columns, width needed
  for (int r = 0; r < grid()->numRows(); ++r) {
    for (int c = 0; c < cols; ++c) {
      const QString text = grid()->cell(c, r);
      if (text.isEmpty()) continue;
      const CellStyle st = grid()->styleOf(c, r);
      QFont f = st.font;
      if (r == 0) f.setBold(true);
      const int need = textWidth(QFontMetrics(f), text, own && r == 0) + padding;
      const int span = grid()->mergedWidth(c, r);
      if (span <= 1) width[static_cast<size_t>(c)] = std::max(width[static_cast<size_t>(c)], need);
      else merged.emplace_back(c, span, need);
    }
  }
  for (int& w : width)
    if (w == 0) w = kIndent;
  for (const auto& [first, span, need] : merged) {
    int have = 0;
    int last = -1;
    for (int c = first; c < first + span && c < cols; ++c) {
      if (grid()->isColumnHidden(c)) continue;
      have += width[static_cast<size_t>(c)];
      last = c;
    }
    if (last >= 0 && need > have) width[static_cast<size_t>(last)] += need - have;
  }
  // Figures line up in columns of one width, unless each keeps its own.
  int money = 0;
  for (int c = 4; c < cols; ++c)
    if (!grid()->isColumnHidden(c)) money = std::max(money, width[static_cast<size_t>(c)]);
  money = std::max(money, kMoneyWidth);
  for (int c = 0; c < cols; ++c) {
    if (grid()->isColumnHidden(c)) continue;
    grid()->setColumnWidth(c, c >= 4 && !own ? money : width[static_cast<size_t>(c)]);
  }
}

int ReportWindow::textWidth(const QFontMetrics& fm, const QString& text, bool breakable) {
  if (!breakable) return fm.horizontalAdvance(text);
  int widest = 0;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) widest = std::max(widest, fm.horizontalAdvance(word));
  return widest;
}

QString ReportWindow::money(const std::optional<Figure>& v) { return FigureText(v); }

void ReportWindow::commonStyle(int col, int row, CellStyle& st) const {
  if (row == 0) {
    st.alignment = Qt::AlignCenter;
    return;
  }
  if (col >= 3) st.alignment = Qt::AlignRight | Qt::AlignVCenter;
  if (row >= layout_.numRows()) return;
  const GridRow& r = layout_.row(row);
  if (r.kind == GridRow::Category && !layout_.isSummary(row)) st.font.setItalic(true);
  if (layout_.isSummary(row) && r.id == -1) {
    st.font.setBold(true);
    st.font.setUnderline(true);
    st.background = palette().color(QPalette::ToolTipBase);
    st.foreground = palette().color(QPalette::ToolTipText);
  }
}

void ReportWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  loadContents();
}

}  // namespace sentor
