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
    connect(d, &DateEdit::dateChanged, this, &PayeeListWindow::Refresh);
    connect(d, &QLineEdit::editingFinished, this, [this, d] { RefuseUnreadable(d); });
    return d;
  };
  date1Label_ = new QLabel("Al&gus:", this);
  date1_ = dateEdit("Date1");
  AddControl(date1Label_, date1_);
  date2Label_ = new QLabel("&Lõpp:", this);
  date2_ = dateEdit("Date2");
  AddControl(date2Label_, date2_);

  Grid()->SetCell(kPayeeName, 0, "Firma");
  Grid()->SetCell(kPayeeTotal, 0, "Summa");
  Grid()->setColumnWidth(kPayeeName, kNameWidth);
  Grid()->setColumnWidth(kPayeeTotal, kTotalWidth);
  Grid()->onCellStyle = [](int col, int row, CellStyle& st) {
    if (row == 0) st.alignment = Qt::AlignCenter;
    else if (col == kPayeeTotal) st.alignment = Qt::AlignRight | Qt::AlignVCenter;
  };
  Grid()->hide();  // until its first filling
  Header()->setSectionsClickable(true);
  Header()->setSortIndicatorShown(true);
  connect(Header(), &QHeaderView::sectionClicked, this, &PayeeListWindow::SortBy);

  SetPrintTitle(QStringList{def_.printTitle, ""});

  connect(OwnerCombo(), &QComboBox::currentIndexChanged, this, &PayeeListWindow::Refresh);
}

PayeeListWindow::~PayeeListWindow() = default;

void PayeeListWindow::loadContents() {
  if (ready_) return;
  const QDate today = CurrentDate();
  date1_->setDate(QDate(today.year(), today.month(), 1));
  date2_->setDate(today);
  LoadOwners();
  LoadPrintSettings();
  ready_ = true;
  Refresh();
}

void PayeeListWindow::Refresh() {
  if (!ready_) return;
  try {
    totals_.Read(*QMovementsRep, date1_->date(), date2_->date(), Owners());
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    CloseWindow();
    return;
  }
  FillGrid();
  Grid()->show();
}

void PayeeListWindow::RefuseUnreadable(DateEdit* field) {
  if (field->date().isValid()) return;
  // The list keeps the period it shows; the field shows that period again.
  ErrorMsg(QString("Palun sisestage kuupäev õigel kujul (PP.KK.AA)."));
  field->setDate(field->settledDate());
}

void PayeeListWindow::SortBy(int column) {
  Qt::SortOrder order = column == kPayeeName ? Qt::AscendingOrder : Qt::DescendingOrder;
  if (column == totals_.SortColumn())
    order = totals_.SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  totals_.Sort(column, order);
  FillGrid();
}

QString PayeeListWindow::PeriodLine() const { return date1_->text() + " - " + date2_->text(); }

void PayeeListWindow::FillGrid() {
  const std::vector<PayeeRow>& rows = totals_.Rows();
  Grid()->ClearAll();
  Grid()->SetRowCount(static_cast<int>(rows.size()) + 1);
  Grid()->SetCell(kPayeeName, 0, "Firma");
  Grid()->SetCell(kPayeeTotal, 0, "Summa");
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    Grid()->SetCell(kPayeeName, r, rows[i].name);
    Grid()->SetCell(kPayeeTotal, r, rows[i].total.toText());
  }
  Grid()->setRowHidden(0, true);  // shown by the frozen header instead
  Header()->SyncFromGrid();
  Header()->setSortIndicator(totals_.SortColumn(), totals_.SortOrder());
  SizeColumns();
}

void PayeeListWindow::SizeColumns() {
  // The built-in widths, wider where a name or an amount needs it.
  int name = kNameWidth;
  int total = kTotalWidth;
  const QFontMetrics fm(Grid()->font());
  for (int r = 1; r < Grid()->RowCount(); ++r) {
    name = std::max(name, fm.horizontalAdvance(Grid()->Cell(kPayeeName, r)) + kCellPadding);
    total = std::max(total, fm.horizontalAdvance(Grid()->Cell(kPayeeTotal, r)) + kCellPadding);
  }
  Grid()->setColumnWidth(kPayeeName, name);
  Grid()->setColumnWidth(kPayeeTotal, total);
}

void PayeeListWindow::showEvent(QShowEvent* e) {
  GridReportWindow::showEvent(e);
  loadContents();
}

PayerListWindow::PayerListWindow(TDModule& dm, QWidget* parent) : PayeeListWindow(dm, PayeeListKind::Payers, parent) {}

}  // namespace sentor
