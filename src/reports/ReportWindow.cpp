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
  AddControl(yearLabel_, yearCombo_);

  Grid()->SetCell(0, 0, "Tulu/kulu");
  Grid()->SetCell(3, 0, "hidden");
  Grid()->MergeCells(0, 0, 3);
  Grid()->setColumnHidden(3, true);
  Grid()->onCellStyle = [this](int col, int row, CellStyle& st) {
    CommonStyle(col, row, st);
    if (row >= 1 && row < layout_.RowCount()) CellStyleOf(col, row, st);
  };
  connect(Grid(), &QTableWidget::cellClicked, this, [this](int row, int col) { GridClickCell(col, row); });
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::loadContents() {
  if (shown_) return;
  shown_ = true;
  list_ = new DrillDownList(Module().connection, this, HelpContext());
  FillYearCombo(yearCombo_);
  LoadOwners();
  LoadPrintSettings();
  Refresh();
  connect(yearCombo_, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(OwnerCombo(), &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
}

int ReportWindow::Year() const { return YearFromText(yearCombo_->currentText()); }

QString ReportWindow::YearText() const { return yearCombo_->currentText(); }

std::vector<MonthAmount> ReportWindow::ReadActuals(const QDate& date1, const QDate& date2) {
  return ReadMovements(*QMovementsRep, date1, date2, Owners());
}

void ReportWindow::GridClickCell(int col, int row) {
  if (!list_ || !GridCanClickCell(col, row)) return;
  QDate d1, d2;
  DrillDown(col, row, d1, d2);
  const OwnerRange owners = Owners();
  try {
    list_->ShowEntries(d1, d2, owners.low, owners.high, layout_.Row(row).id);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  list_->show();
  list_->raise();
  list_->activateWindow();
}

QString ReportWindow::PeriodLine() const {
  return QString("%1: %2, %3").arg(Caption(), PeriodText(), OwnerCombo()->currentText());
}

void ReportWindow::ClearBody() {
  QStringList heading;
  for (int c = 0; c < Grid()->ColCount(); ++c) heading << Grid()->Cell(c, 0);
  Grid()->ClearAll();
  for (int c = 0; c < Grid()->ColCount(); ++c) Grid()->SetCell(c, 0, heading[c]);
}

void ReportWindow::LayOutRows() {
  const CategoryTree& tree = Module().Categories();
  FillExpenseGrid(tree, Grid(), expenseRootRow_, totalRow_);
  Grid()->setColumnHidden(3, true);
  layout_ = ReportLayout::FromTree(tree);
}

void ReportWindow::FinishGrid(ColumnFit fit) {
  Grid()->setRowHidden(0, true);  // shown by the frozen header instead
  Header()->SyncFromGrid();
  const bool own = fit == ColumnFit::Own;
  const int padding = own ? kTightPadding : kCellPadding;
  // Each column as wide as its widest text; merged names widen the last
  // column they cover, so deeper levels stand indented under their group.
  const int cols = Grid()->ColCount();
  std::vector<int> width(static_cast<size_t>(cols), 0);
  std::vector<std::tuple<int, int, int>> merged;  // first column, columns, width needed
  for (int r = 0; r < Grid()->RowCount(); ++r) {
    for (int c = 0; c < cols; ++c) {
      const QString text = Grid()->Cell(c, r);
      if (text.isEmpty()) continue;
      const CellStyle st = Grid()->StyleOf(c, r);
      QFont f = st.font;
      if (r == 0) f.setBold(true);
      const int need = TextWidth(QFontMetrics(f), text, own && r == 0) + padding;
      const int span = Grid()->MergedWidth(c, r);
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
      if (Grid()->isColumnHidden(c)) continue;
      have += width[static_cast<size_t>(c)];
      last = c;
    }
    if (last >= 0 && need > have) width[static_cast<size_t>(last)] += need - have;
  }
  // Figures line up in columns of one width, unless each keeps its own.
  int money = 0;
  for (int c = 4; c < cols; ++c)
    if (!Grid()->isColumnHidden(c)) money = std::max(money, width[static_cast<size_t>(c)]);
  money = std::max(money, kMoneyWidth);
  for (int c = 0; c < cols; ++c) {
    if (Grid()->isColumnHidden(c)) continue;
    Grid()->setColumnWidth(c, c >= 4 && !own ? money : width[static_cast<size_t>(c)]);
  }
}

int ReportWindow::TextWidth(const QFontMetrics& fm, const QString& text, bool breakable) {
  if (!breakable) return fm.horizontalAdvance(text);
  int widest = 0;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) widest = std::max(widest, fm.horizontalAdvance(word));
  return widest;
}

QString ReportWindow::Money(const std::optional<Figure>& v) { return FigureText(v); }

void ReportWindow::CommonStyle(int col, int row, CellStyle& st) const {
  if (row == 0) {
    st.alignment = Qt::AlignCenter;
    return;
  }
  if (col >= 3) st.alignment = Qt::AlignRight | Qt::AlignVCenter;
  if (row >= layout_.RowCount()) return;
  const ReportRow& r = layout_.Row(row);
  if (r.kind == ReportRow::Category && !layout_.IsSummary(row)) st.font.setItalic(true);
  if (layout_.IsSummary(row) && r.id == -1) {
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
