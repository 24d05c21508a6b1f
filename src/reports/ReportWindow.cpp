#include "reports/ReportWindow.h"

#include "common/Common.h"
#include "common/Formats.h"
#include "core/DModule.h"
#include "core/ExpenseTree.h"
#include "core/ReportGrid.h"
#include "reports/Expenselist.h"
#include "reports/GridPrinter.h"
#include "reports/PrintPreview.h"
#include "reports/PrintSettingsDialog.h"
#include "reports/ReportHeaderView.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QShortcut>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace sentor {

namespace {

constexpr int kCellPadding = 14;   // pixels beside a cell's text
constexpr int kTightPadding = 10;  // the item view's own text margins and a little air
constexpr int kIndent = 14;        // width of the name columns a deeper level leaves empty
constexpr int kMoneyWidth = 96;    // figure columns at least this wide

}  // namespace

TReportWindow::TReportWindow(const QString& caption, int helpContext, const QString& printSection, int columns,
                             QWidget* parent)
    : QWidget(parent), caption_(caption), helpContext_(helpContext), printSection_(printSection) {
  setWindowTitle(caption);
  setAttribute(Qt::WA_DeleteOnClose);

  YearLabel = new QLabel("&Aasta:", this);
  YearCombo = new QComboBox(this);
  YearCombo->setObjectName("YearCombo");
  YearLabel->setBuddy(YearCombo);
  AccountLabel = new QLabel("&Kontode omanik:", this);
  AccountCombo = new QComboBox(this);
  AccountCombo->setObjectName("AccountCombo");
  AccountCombo->setMinimumContentsLength(14);
  AccountLabel->setBuddy(AccountCombo);
  BPrint = new QToolButton(this);
  BPrint->setObjectName("BPrint");
  BPrint->setText("Prindi...");
  BPrint->setToolTip("Päringu väljatrükk");
  BPrint->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BSetup = new QToolButton(this);
  BSetup->setObjectName("BSetup");
  BSetup->setText("Häälesta...");
  BSetup->setToolTip("Väljatrüki kujundamine");
  BSetup->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BHelp = new QPushButton("&Spikker", this);
  BHelp->setObjectName("BHelp");

  controls_ = new QHBoxLayout;
  controls_->setSpacing(6);
  controls_->addWidget(YearLabel);
  controls_->addWidget(YearCombo);
  controls_->addSpacing(12);
  controls_->addWidget(AccountLabel);
  controls_->addWidget(AccountCombo);
  controls_->addStretch(1);
  controls_->addWidget(BPrint);
  controls_->addWidget(BSetup);
  controls_->addSpacing(12);
  controls_->addWidget(BHelp);

  Grid = new TReportGrid(this);
  Grid->setObjectName("Grid");
  Grid->SetColCount(columns);
  Grid->SetRowCount(1);
  Grid->SetFixedRows(1);
  header_ = new ReportHeaderView(Grid);
  Grid->setHorizontalHeader(header_);
  header_->show();
  Grid->setShowGrid(true);
  Grid->setGridStyle(Qt::DotLine);
  Grid->setWordWrap(false);
  Grid->onCellStyle = [this](int col, int row, CellStyle& st) {
    CommonStyle(col, row, st);
    if (row >= 1 && row < layout_.RowCount()) CellStyleOf(col, row, st);
  };
  connect(BPrint, &QToolButton::clicked, this, &TReportWindow::BPrintClick);
  connect(BSetup, &QToolButton::clicked, this, &TReportWindow::BSetupClick);
  auto help = [this] { RunHelp(kHelpBaseName, HELP_CONTEXT, static_cast<unsigned long>(helpContext_)); };
  connect(BHelp, &QPushButton::clicked, this, help);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f1, &QShortcut::activated, this, help);
  connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int col) { GridClickCell(col, row); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(controls_);
  layout->addWidget(Grid, 1);

  printSettings = PrintSettings::Defaults(Grid->font());
  resize(900, 600);
}

TReportWindow::~TReportWindow() = default;

void TReportWindow::FormShow() {
  if (shown_) return;
  shown_ = true;
  list_ = new TFExpenseList(this, helpContext_);
  {
    const QSignalBlocker block(YearCombo);
    YearCombo->clear();
    YearCombo->addItems(ReportYears(QDate::currentDate().year()));
    YearCombo->setCurrentIndex(0);
  }
  try {
    if (DModule) owners_ = OwnerFilter::Load(*DModule);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    owners_ = OwnerFilter::FromOwners({});
  }
  owners_.FillCombo(AccountCombo, AccountLabel);
  printSettings.Load(PrintIniFile(), printSection_);
  Refresh();
  connect(YearCombo, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(AccountCombo, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
}

int TReportWindow::Year() const { return YearFromText(YearCombo->currentText()); }

OwnerRange TReportWindow::Owners() const { return owners_.Range(AccountCombo->currentIndex()); }

void TReportWindow::GridClickCell(int col, int row) {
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

GridPrinter TReportWindow::MakePrinter() const { return MakePrinter(printSettings); }

GridPrinter TReportWindow::MakePrinter(const PrintSettings& settings) const {
  PrintSettings s = settings;
  // Which period and owners the sheet shows, after the stored title lines;
  // rebuilt at every print and never stored.
  int at = static_cast<int>(s.titleLines.size());
  while (at > 0 && s.titleLines[at - 1].trimmed().isEmpty()) --at;
  s.titleLines.insert(at, PeriodLine());
  GridPrinter p(Grid, s);
  p.SetRepeatColumns(3);
  return p;
}

QString TReportWindow::PeriodLine() const {
  return QString("%1: %2, %3").arg(caption_, PeriodText(), AccountCombo->currentText());
}

void TReportWindow::BSetupClick() {
  PrintSettingsDialog dlg(printSettings, [this](const PrintSettings& s) { return MakePrinter(s); }, helpContext_, this);
  if (dlg.exec() != QDialog::Accepted) return;
  printSettings = dlg.Settings();
  printSettings.Save(PrintIniFile(), printSection_);
}

void TReportWindow::BPrintClick() {
  TPrintPreview dlg(MakePrinter(), helpContext_, this);
  dlg.exec();
}

void TReportWindow::ClearBody() {
  QStringList heading;
  for (int c = 0; c < Grid->ColCount(); ++c) heading << Grid->Cell(c, 0);
  Grid->ClearAll();
  for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCell(c, 0, heading[c]);
}

void TReportWindow::LayOutRows() {
  const CategoryTree& tree = DModule->Categories();
  FillExpenseGrid(tree, Grid, expenseRootRow_, totalRow_);
  Grid->setColumnHidden(3, true);
  layout_ = ReportLayout::FromTree(tree);
}

void TReportWindow::FinishGrid(ColumnFit fit) {
  Grid->setRowHidden(0, true);  // shown by the frozen header instead
  header_->SyncFromGrid();
  const bool own = fit == ColumnFit::Own;
  const int padding = own ? kTightPadding : kCellPadding;
  // Each column as wide as its widest text; merged names widen the last
  // column they cover, so deeper levels stand indented under their group.
  const int cols = Grid->ColCount();
  std::vector<int> width(static_cast<size_t>(cols), 0);
  std::vector<std::tuple<int, int, int>> merged;  // first column, columns, width needed
  for (int r = 0; r < Grid->RowCount(); ++r) {
    for (int c = 0; c < cols; ++c) {
      const QString text = Grid->Cell(c, r);
      if (text.isEmpty()) continue;
      const CellStyle st = Grid->StyleOf(c, r);
      QFont f = st.font;
      if (r == 0) f.setBold(true);
      const int need = TextWidth(QFontMetrics(f), text, own && r == 0) + padding;
      const int span = Grid->MergedWidth(c, r);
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
      if (Grid->isColumnHidden(c)) continue;
      have += width[static_cast<size_t>(c)];
      last = c;
    }
    if (last >= 0 && need > have) width[static_cast<size_t>(last)] += need - have;
  }
  // Figures line up in columns of one width, unless each keeps its own.
  int money = 0;
  for (int c = 4; c < cols; ++c)
    if (!Grid->isColumnHidden(c)) money = std::max(money, width[static_cast<size_t>(c)]);
  money = std::max(money, kMoneyWidth);
  for (int c = 0; c < cols; ++c) {
    if (Grid->isColumnHidden(c)) continue;
    Grid->setColumnWidth(c, c >= 4 && !own ? money : width[static_cast<size_t>(c)]);
  }
}

int TReportWindow::TextWidth(const QFontMetrics& fm, const QString& text, bool breakable) {
  if (!breakable) return fm.horizontalAdvance(text);
  int widest = 0;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) widest = std::max(widest, fm.horizontalAdvance(word));
  return widest;
}

QString TReportWindow::Money(const std::optional<double>& v) { return v ? FormatMoney(*v) : QString(); }

void TReportWindow::CloseWindow() {
  QWidget* target = this;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) target = sub;
  QMetaObject::invokeMethod(target, "close", Qt::QueuedConnection);
}

void TReportWindow::CommonStyle(int col, int row, CellStyle& st) const {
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

void TReportWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FormShow();
}

}  // namespace sentor
