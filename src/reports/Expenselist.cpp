/*
 * Shows, in a stay-on-top window, the split lines that one report figure stands for, read in a
 * read-only, read-committed transaction of the list's own. The constructor builds the grid and
 * places the window, and it creates the transaction and query only when DModule is set.
 * ShowEntries binds the period, owner range and category, reads every row, commits and redraws the
 * grid and the count-and-total label. Hiding saves the place under "TFExpenseList", Escape hides
 * and F1 opens the help topic. Grid and TotalLabel are public.
 */
#include "reports/Expenselist.h"

#include "common/Common.h"
#include "common/Formats.h"
#include "common/Log.h"
#include "core/DModule.h"
#include "core/FormPlacement.h"
#include "reports/ReportData.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sentor {

namespace {

// Split lines of deleted accounts carry the account's negated id, which the
// join still matches; the reports leave them out, so the list does too.
const char* const kTransfersSql =
    "SELECT mdate,benname,details,amount from movements join movement_details on movements.id=master_id "
    "join accounts on accid=accounts.id where mdate between :DATE1 and :DATE2 and groupid between :A1 and :A2 "
    "and expense = :EXP and accid>-1 order by mdate";

}  // namespace

}  // namespace sentor

using namespace sentor;

// Columns are, in order, date, payee or payer, details and a right-aligned amount.
TFExpenseList::TFExpenseList(QWidget* owner, int helpContext)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), helpContext_(helpContext) {
  setObjectName("FExpenseList");
  setWindowTitle("Ülevaade");
  Grid = new QTableWidget(0, 4, this);
  Grid->setObjectName("Grid");
  Grid->setHorizontalHeaderLabels({"Kuupäev", "Kellele/Kellelt", "Selgitus", "Summa"});
  Grid->horizontalHeaderItem(3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Grid->verticalHeader()->hide();
  // Rows are six units taller than one line of the window's font; only the details column
  // stretches.
  Grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setAlternatingRowColors(true);
  Grid->horizontalHeader()->setStretchLastSection(false);
  Grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  Grid->setColumnWidth(0, 90);
  Grid->setColumnWidth(1, 200);
  Grid->setColumnWidth(3, 100);
  TotalLabel = new QLabel(this);
  TotalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Grid);
  layout->addWidget(TotalLabel);

  // Centred on the screen the first time, then where the user left it.
  resize(640, 360);
  // With no primary screen, the window keeps Qt's default position before any saved place is
  // applied.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = geometry();
    r.moveCenter(s->availableGeometry().center());
    setGeometry(r);
  }
  RestorePlacement(this, "TFExpenseList");

  // Without DModule there is no transaction or query, and ShowEntries then shows an empty list.
  if (DModule) {
    Trans = std::make_unique<db::Transaction>(DModule->IBConn, db::Transaction::Isolation::ReadCommitted,
                                                db::Transaction::Access::ReadOnly);
    QTransfers = std::make_unique<db::Query>(DModule->IBConn, *Trans, kTransfersSql);
  }
}

// The query runs inside Trans and is dropped first. The transaction is committed only if it exists
// and is still active. An error is logged rather than thrown, since a destructor must not throw.
TFExpenseList::~TFExpenseList() {
  QTransfers.reset();
  if (Trans && Trans->active()) {
    try {
      Trans->commit();
    } catch (const db::DbError& e) {
      // Nothing was written; the connection may already be gone.
      LogError(QStringLiteral("ending the list's transaction"), e);
    }
  }
}

// DATE1 is date1 at midnight and DATE2 runs to the end of date2, so 01.03 to 31.03 also takes a
// line booked late on the 31st. A failed read closes the query and rethrows, leaving the grid as
// it was.
void TFExpenseList::ShowEntries(const QDate& date1, const QDate& date2, int a1, int a2, int exp) {
  lines_.clear();
  if (QTransfers) {
    db::Query& q = *QTransfers;
    q.close();
    q.setParam("DATE1", QDateTime(date1, QTime(0, 0)));
    q.setParam("DATE2", EndOfDay(date2));
    q.setParam("A1", a1);
    q.setParam("A2", a2);
    q.setParam("EXP", exp);
    try {
      for (q.open(); !q.eof(); q.next())
        lines_.push_back({q.field(0).asDate(), q.field(1).asString(), q.field(2).asString(), q.field(3).asMoney()});
    } catch (...) {
      q.close();
      throw;
    }
    q.close();
    Trans->commit();  // only read; no reason to keep it open
  }
  // setRowCount drops surplus rows and setItem replaces the items in kept rows. With no query,
  // this yields zero rows and "Ridu: 0".
  Grid->setRowCount(static_cast<int>(lines_.size()));
  Money total;
  for (int r = 0; r < static_cast<int>(lines_.size()); ++r) {
    const ExpenseLine& l = lines_[static_cast<size_t>(r)];
    auto* amount = new QTableWidgetItem(l.amount.toText());
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Grid->setItem(r, 0, new QTableWidgetItem(FormatDate(l.date)));
    Grid->setItem(r, 1, new QTableWidgetItem(l.name));
    Grid->setItem(r, 2, new QTableWidgetItem(l.details));
    Grid->setItem(r, 3, amount);
    total += l.amount;
  }
  TotalLabel->setText(QString("Ridu: %1    Kokku: %2").arg(lines_.size()).arg(total.toText()));
}

// Closing only hides the window, so the place is saved here for Escape and the close button alike.
void TFExpenseList::hideEvent(QHideEvent* e) {
  SavePlacement(this, "TFExpenseList");
  QWidget::hideEvent(e);
}

// Escape hides the window so the owning report can show it again. Keys other than F1 and Escape go
// to QWidget.
void TFExpenseList::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    RunHelp(kHelpBaseName, HELP_CONTEXT, static_cast<unsigned long>(helpContext_));
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(e);
}
