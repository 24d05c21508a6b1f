/*
 * Lists payees (or payers, in the income variant) with their totals over a period. The two dates
 * and the owner list each trigger Refresh, which reads totals_ through QMovementsRep and rewrites
 * the grid. A click on a header column sorts totals_ and refills the grid without reading again.
 * Row 0 of the grid is hidden; a header view copies its texts instead. The columns widen to the
 * longest name or amount.
 */
#include "reports/Companyraport.h"

#include "common/Clock.h"
#include "common/Common.h"
#include "core/DModule.h"
#include "core/ReportGrid.h"
#include "reports/ReportHeaderView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

using namespace sentor;

namespace {
constexpr int kNameWidth = 356;
constexpr int kTotalWidth = 120;
constexpr int kCellPadding = 14;  // pixels beside a cell's text
}  // namespace

// Without a kind, the window lists payees.
TFCompanyRaport::TFCompanyRaport(QWidget* parent) : TFCompanyRaport(PayeeListKind::Payees, parent) {}

TFCompanyRaport::TFCompanyRaport(PayeeListKind kind, QWidget* parent)
    : TGridReport(PayeeList(kind).caption, 160, PayeeList(kind).printSection, 2, parent), def_(PayeeList(kind)) {
  setObjectName(kind == PayeeListKind::Payees ? "FCompanyRaport" : "FCompanyIncomeRaport");
  auto dateEdit = [this](const char* name) {
    auto* d = new QDateEdit(this);
    d->setObjectName(name);
    d->setDisplayFormat("dd.MM.yyyy");
    d->setLocale(QLocale(QLocale::Estonian, QLocale::Estonia));
    return d;
  };
  Date1Label = new QLabel("&Algus:", this);
  Date1 = dateEdit("Date1");
  AddControl(Date1Label, Date1);
  Date2Label = new QLabel("&Lõpp:", this);
  Date2 = dateEdit("Date2");
  AddControl(Date2Label, Date2);

  Grid->SetCell(kPayeeName, 0, "Firma");
  Grid->SetCell(kPayeeTotal, 0, "Summa");
  Grid->setColumnWidth(kPayeeName, kNameWidth);
  Grid->setColumnWidth(kPayeeTotal, kTotalWidth);
  Grid->onCellStyle = [](int col, int row, CellStyle& st) {
    if (row == 0) st.alignment = Qt::AlignCenter;
    else if (col == kPayeeTotal) st.alignment = Qt::AlignRight | Qt::AlignVCenter;
  };
  // Hidden so that an empty grid is never shown before the first successful read.
  Grid->hide();  // until its first filling
  Header()->setSectionsClickable(true);
  Header()->setSortIndicatorShown(true);
  connect(Header(), &QHeaderView::sectionClicked, this, &TFCompanyRaport::SortBy);

  printSettings.titleLines = QStringList{def_.printTitle, ""};
  // Without a data module there is no query, and Refresh then does nothing.
  if (DModule) QMovementsRep = std::make_unique<db::Query>(DModule->IBConn, DModule->Trans, def_.sql);

  // Refresh returns early until FormShow sets ready_, so the dates FormShow sets cause no reads of
  // their own.
  connect(Date1, &QDateEdit::dateChanged, this, &TFCompanyRaport::Refresh);
  connect(Date2, &QDateEdit::dateChanged, this, &TFCompanyRaport::Refresh);
  connect(AccountCombo, &QComboBox::currentIndexChanged, this, &TFCompanyRaport::Refresh);
}

TFCompanyRaport::~TFCompanyRaport() = default;

void TFCompanyRaport::FormShow() {
  if (ready_) return;
  const QDate today = CurrentDate();
  Date1->setDate(QDate(today.year(), today.month(), 1));
  Date2->setDate(today);
  LoadOwners();
  LoadPrintSettings();
  // Set before the call, or Refresh's guard would return at once.
  ready_ = true;
  Refresh();
}

void TFCompanyRaport::Refresh() {
  if (!ready_ || !QMovementsRep) return;
  try {
    totals_.Read(*QMovementsRep, Date1->date(), Date2->date(), Owners());
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    // A read that fails closes the window.
    CloseWindow();
    return;
  }
  FillGrid();
  Grid->show();
}

void TFCompanyRaport::SortBy(int column) {
  // The first click on the name column sorts A to Z, the first on the total largest first. A click
  // on the current sort column flips its order: totals largest first, clicked again, become
  // smallest first.
  Qt::SortOrder order = column == kPayeeName ? Qt::AscendingOrder : Qt::DescendingOrder;
  if (column == totals_.SortColumn())
    order = totals_.SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  totals_.Sort(column, order);
  FillGrid();
}

QString TFCompanyRaport::PeriodLine() const { return Date1->text() + " - " + Date2->text(); }

void TFCompanyRaport::FillGrid() {
  const std::vector<PayeeRow>& rows = totals_.Rows();
  Grid->ClearAll();
  // One row more than the totals, for the header texts that ClearAll removed and SyncFromGrid
  // copies from row 0.
  Grid->SetRowCount(static_cast<int>(rows.size()) + 1);
  Grid->SetCell(kPayeeName, 0, "Firma");
  Grid->SetCell(kPayeeTotal, 0, "Summa");
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    Grid->SetCell(kPayeeName, r, rows[i].name);
    Grid->SetCell(kPayeeTotal, r, rows[i].total.toText());
  }
  Grid->setRowHidden(0, true);  // shown by the frozen header instead
  Header()->SyncFromGrid();
  Header()->setSortIndicator(totals_.SortColumn(), totals_.SortOrder());
  SizeColumns();
}

void TFCompanyRaport::SizeColumns() {
  // The built-in widths, wider where a name or an amount needs it.
  int name = kNameWidth;
  int total = kTotalWidth;
  const QFontMetrics fm(Grid->font());
  // Row 0 is left out, and the widths never fall below the built-in ones: a name 400 pixels wide
  // makes the column 414.
  for (int r = 1; r < Grid->RowCount(); ++r) {
    name = std::max(name, fm.horizontalAdvance(Grid->Cell(kPayeeName, r)) + kCellPadding);
    total = std::max(total, fm.horizontalAdvance(Grid->Cell(kPayeeTotal, r)) + kCellPadding);
  }
  Grid->setColumnWidth(kPayeeName, name);
  Grid->setColumnWidth(kPayeeTotal, total);
}

void TFCompanyRaport::showEvent(QShowEvent* e) {
  TGridReport::showEvent(e);
  FormShow();
}

// The same window, over the payers' list.
TFCompanyIncomeRaport::TFCompanyIncomeRaport(QWidget* parent) : TFCompanyRaport(PayeeListKind::Payers, parent) {}
