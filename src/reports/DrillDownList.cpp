/*
 * Shows, in a stay-on-top window, the split lines that one report figure stands for. A query runs
 * in a read-only, read-committed transaction of the list's own and fills lines_, which then fills
 * a four-column grid and a count-and-total label. The constructor builds the grid and places the
 * window. showEntries binds the period, owner range and category, reads every row, commits the
 * reader and redraws. Hiding saves the window's place, Escape hides it and F1 opens its help
 * topic.
 */
#include "reports/DrillDownList.h"

#include "common/Common.h"
#include "common/Formats.h"
#include "common/Log.h"
#include "widgets/FormPlacement.h"
#include "widgets/WindowRegistry.h"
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

// reader_ is declared before QTransfers, so it already exists when the query is built on it here.
DrillDownList::DrillDownList(db::Connection& conn, QWidget* owner, int helpContext)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint),
      helpContext_(helpContext),
      reader_(std::make_unique<db::Transaction>(conn, db::Transaction::Isolation::ReadCommitted,
                                                db::Transaction::Access::ReadOnly)),
      QTransfers(std::make_unique<db::Query>(conn, *reader_, kTransfersSql)) {
  setObjectName("FExpenseList");
  setWindowTitle("Ülevaade");
  grid_ = new QTableWidget(0, 4, this);
  grid_->setObjectName("Grid");
  grid_->setAccessibleName("Kanded");
  grid_->setHorizontalHeaderLabels({"Kuupäev", "Kellele/Kellelt", "Selgitus", "Summa"});
  grid_->horizontalHeaderItem(3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid_->verticalHeader()->hide();
  // Rows are six units taller than one line of the window's font.
  grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setAlternatingRowColors(true);
  grid_->horizontalHeader()->setStretchLastSection(false);
  // Only the "Selgitus" column grows with the window; the other three keep the fixed widths set
  // below.
  grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  grid_->setColumnWidth(0, 90);
  grid_->setColumnWidth(1, 200);
  grid_->setColumnWidth(3, 100);
  totalLabel_ = new QLabel(this);
  totalLabel_->setObjectName("TotalLabel");
  totalLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(grid_);
  layout->addWidget(totalLabel_);

  // Centred on the screen the first time, then where the user left it.
  resize(640, 360);
  // With no primary screen, the window keeps Qt's default position before any saved place is
  // applied.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = geometry();
    r.moveCenter(s->availableGeometry().center());
    setGeometry(r);
  }
  // The key comes from the class's meta-object, the same key hideEvent saves under.
  RestorePlacement(this, WindowKey(*metaObject()));
}

// The query runs inside reader_, so it is dropped first. The reader is committed only if still
// active, because showEntries commits after each read. An error is logged rather than thrown,
// since a destructor must not throw.
DrillDownList::~DrillDownList() {
  QTransfers.reset();
  if (reader_ && reader_->active()) {
    try {
      reader_->commit();
    } catch (const db::DbError& e) {
      // Nothing was written; the connection may already be gone.
      LogError(QStringLiteral("ending the list's transaction"), e);
    }
  }
}

// DATE1 is date1 at midnight and DATE2 runs to the end of date2, so 01.03 to 31.03 also takes a
// line booked late on the 31st. A failed read closes the query and rethrows; lines_ may then hold
// the rows read so far while the grid keeps its old contents.
void DrillDownList::showEntries(const QDate& date1, const QDate& date2, int a1, int a2, int exp) {
  lines_.clear();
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
  reader_->commit();  // only read; no reason to keep it open
  // setRowCount drops surplus rows and setItem replaces the items in kept rows, so no line from an
  // earlier call stays visible.
  grid_->setRowCount(static_cast<int>(lines_.size()));
  Money total;
  for (int r = 0; r < static_cast<int>(lines_.size()); ++r) {
    const ExpenseLine& l = lines_[static_cast<size_t>(r)];
    auto* amount = new QTableWidgetItem(l.amount.toText());
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->setItem(r, 0, new QTableWidgetItem(FormatDate(l.date)));
    grid_->setItem(r, 1, new QTableWidgetItem(l.name));
    grid_->setItem(r, 2, new QTableWidgetItem(l.details));
    grid_->setItem(r, 3, amount);
    total += l.amount;
  }
  // With three lines this reads "Ridu: 3" followed by the total's money text.
  totalLabel_->setText(QString("Ridu: %1    Kokku: %2").arg(lines_.size()).arg(total.toText()));
}

// The place is saved on every hide, and closing only hides the window, so Escape and the close
// button both store it.
void DrillDownList::hideEvent(QHideEvent* e) {
  SavePlacement(this, WindowKey(*metaObject()));
  QWidget::hideEvent(e);
}

// Escape hides the window rather than destroying it, so the owner can show it again. Keys other
// than F1 and Escape go to QWidget.
void DrillDownList::keyPressEvent(QKeyEvent* e) {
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

}  // namespace sentor
