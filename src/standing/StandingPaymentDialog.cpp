/*
 * Shows the due standing orders in a six-column table and passes each edit to StandingPayment,
 * which does the writing; the dialog only redraws rows from payoff_->rows(). The constructor opens
 * the payment, so a failed open leaves the constructor by an exception, and run turns only the
 * kBusy failure into a message. OK closes the dialog only after a successful confirm, while
 * Cancel, Escape and the close box all go through reject, which cancels. The filling_ flag keeps
 * the itemChanged signals that the table raises while rows are rebuilt from being taken for user
 * edits.
 */
#include "standing/StandingPaymentDialog.h"

#include "common/Clock.h"
#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "common/Formats.h"
#include "common/Log.h"
#include "core/DModule.h"
#include "widgets/FormPlacement.h"
#include "widgets/WindowRegistry.h"
#include "register/SplitDialog.h"
#include "standing/StandingOrdersWindow.h"

#include <QBrush>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sentor {

namespace {

// The settings section under which the dialog's placement is restored and saved.
const char* const kSection = "TFRepeatPayoff";

QTableWidgetItem* readOnly(const QString& text) {
  auto* i = new QTableWidgetItem(text);
  // Enabled only, so the cell can be neither selected nor edited.
  i->setFlags(Qt::ItemIsEnabled);
  return i;
}

}  // namespace

StandingPaymentDialog::StandingPaymentDialog(TDModule& dm, const QDate& today, QWidget* owner)
    : QDialog(owner), dm_(dm), payoff_(std::make_unique<StandingPayment>(dm.connection, today)) {
  setObjectName("FRepeatPayoff");
  setWindowTitle("Püsimaksete tasumine");
  // By default the split editor runs modally; tests replace ExecSplit to answer it.
  ExecSplit = [](SplitDialog& s) { return s.exec(); };

  Grid = new QTableWidget(this);
  Grid->setObjectName("Grid");
  Grid->setAccessibleName("Tasumata püsimaksed");
  Grid->setColumnCount(6);
  Grid->setHorizontalHeaderLabels({"Maksta", "Kuupäev", "Kellele/Kellelt", "Selgitus", "Summa", "Maksan hiljem"});
  Grid->verticalHeader()->hide();
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  QHeaderView* h = Grid->horizontalHeader();
  h->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The details column takes the remaining width; the others fit their contents.
  h->setSectionResizeMode(cDetails, QHeaderView::Stretch);

  const DialogButtons buttons = MakeDialogButtons(this, "BHelp", [this] { showHelp(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grid);
  layout->addLayout(buttons.row);

  connect(buttons.ok, &QPushButton::clicked, this, &StandingPaymentDialog::confirmPayment);
  connect(buttons.cancel, &QPushButton::clicked, this, &StandingPaymentDialog::cancelPayment);
  connect(Grid, &QTableWidget::itemChanged, this, &StandingPaymentDialog::cellChanged);
  connect(Grid, &QTableWidget::cellClicked, this, &StandingPaymentDialog::cellClicked);

  resize(760, 360);
  RestorePlacement(this, kSection);

  // open runs before fill, so the rows exist; if it throws, the half-built dialog is destroyed and
  // run sees the error.
  payoff_->open();
  fill();
}

StandingPaymentDialog::~StandingPaymentDialog() = default;

bool StandingPaymentDialog::run(TDModule& dm, QWidget* owner) {
  std::unique_ptr<StandingPaymentDialog> dlg;
  try {
    dlg = std::make_unique<StandingPaymentDialog>(dm, CurrentDate(), owner);
  } catch (const db::DbError& e) {
    // The busy case is recognised by its text, since open rethrows it with kBusy; every other
    // error goes on to the caller.
    if (e.text() != StandingPayment::kBusy) throw;
    ErrorMsg(e.text());
    return false;
  }
  const bool paid = dlg->exec() == QDialog::Accepted;
  // The placement is saved whether the payment was confirmed or not.
  SavePlacement(dlg.get(), kSection);
  return paid;
}

void StandingPaymentDialog::fill() {
  filling_ = true;
  Grid->setRowCount(static_cast<int>(payoff_->rows().size()));
  filling_ = false;
  for (int r = 0; r < Grid->rowCount(); ++r) fillRow(r);
}

// Rebuilds every cell of the row from its PayoffRow, so a refused edit is put back by redrawing
// the row.
void StandingPaymentDialog::fillRow(int row) {
  const PayoffRow& p = payoff_->rows().at(row);
  // setItem raises itemChanged, which cellChanged must ignore here.
  filling_ = true;
  auto* pay = new QTableWidgetItem;
  pay->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  pay->setCheckState(p.pay ? Qt::Checked : Qt::Unchecked);
  Grid->setItem(row, cPay, pay);
  Grid->setItem(row, cDate, readOnly(FormatDate(p.due)));
  Grid->setItem(row, cName, readOnly(p.benName));
  Grid->setItem(row, cDetails, readOnly(p.details));
  auto* amount = new QTableWidgetItem(p.amount.toText());
  amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Income and expense amounts are split, not typed: a click opens the split editor.
  amount->setFlags(p.isTransfer() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  amount->setToolTip(p.isTransfer() ? QString() : QString("Summa muutmiseks klõpsake, avaneb jaotus"));
  Grid->setItem(row, cAmount, amount);
  auto* later = new QTableWidgetItem(p.putOff ? FormatDate(*p.putOff) : QString());
  // The put-off cell can be edited only while the row is not being paid, and a paid row shows it
  // on the tooltip background.
  later->setFlags(p.pay ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  later->setBackground(palette().brush(p.pay ? QPalette::ToolTipBase : QPalette::Base));
  Grid->setItem(row, cLater, later);
  filling_ = false;
}

void StandingPaymentDialog::cellChanged(QTableWidgetItem* item) {
  if (filling_ || !item) return;
  const int row = item->row();
  switch (item->column()) {
    case cPay: setPayCell(row, item->checkState() == Qt::Checked); break;
    case cLater: editLaterCell(row, item->text()); break;
    case cAmount: editAmountCell(row, item->text()); break;
    default: break;
  }
}

void StandingPaymentDialog::cellClicked(int row, int column) {
  // Clicks outside the amount column, or outside the rows, are ignored.
  if (column != cAmount || row < 0 || row >= Grid->rowCount()) return;
  if (!payoff_->rows().at(row).isTransfer()) splitAmount(row);
}

void StandingPaymentDialog::setPayCell(int row, bool pay) {
  payoff_->setPay(row, pay);
  fillRow(row);
}

void StandingPaymentDialog::editLaterCell(int row, const QString& text) {
  QDate date;
  // A text that is not a date gets the same message as a past date.
  const QString message = ParseDate(text.trimmed(), date) ? payoff_->setPutOff(row, date) : StandingPayment::kPastDate;
  if (!message.isEmpty()) ErrorMsg(message);
  fillRow(row);
}

// DbError is caught because setTransferAmount writes both legs; the row is then redrawn from what
// the payment kept.
void StandingPaymentDialog::editAmountCell(int row, const QString& text) {
  try {
    const QString message = payoff_->setTransferAmount(row, text);
    if (!message.isEmpty()) ErrorMsg(message);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  }
  fillRow(row);
}

void StandingPaymentDialog::splitAmount(int row) {
  const PayoffRow p = payoff_->rows().at(row);
  try {
    SplitDialog split(dm_.sortedCategories(), this);
    // The editor gets the unsigned total, and the kind comes through setInOut.
    split.setTotalAmount(p.amount.abs());
    split.setInOut(p.ttype);
    for (const SplitLine& l : payoff_->entryLines(row)) split.addRow(l.expense, l.amount);
    // A cancelled editor leaves the entry as it was, with no redraw.
    if (ExecSplit(split) != QDialog::Accepted) return;
    payoff_->resplit(row, split.totalAmount(), split.chosenRows());
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  }
  fillRow(row);
}

void StandingPaymentDialog::confirmPayment() {
  try {
    payoff_->confirm();
  } catch (const db::DbError& e) {
    // The payment stays open: Katkesta still takes everything back.
    ErrorMsg(e.text());
    // Without accept the dialog stays open, so the user can try again or cancel.
    return;
  }
  accept();
}

void StandingPaymentDialog::cancelPayment() { reject(); }

void StandingPaymentDialog::showHelp() { RunHelp(kHelpBaseName, HELP_CONTEXT, kHelpContext); }

// Cancel, Escape and the close box all end here, so each of them cancels the payment.
void StandingPaymentDialog::reject() {
  try {
    payoff_->cancel();
  } catch (const db::DbError& e) {
    // A lost connection has taken the transaction with it.
    LogError(QStringLiteral("cancelling the payment"), e);
  }
  // The dialog closes even when cancelling failed.
  QDialog::reject();
}

void RegisterStandingWindows() {
  RegisterChild<StandingOrdersWindow>(
      [](TDModule& dm) -> QWidget* { return RegisterWindow::make<StandingOrdersWindow>(dm); });
  // The registry ignores run's result; only the dialog itself reports a busy payment.
  RegisterDialog(StandingPaymentDialog::staticMetaObject,
                 [](TDModule& dm, QWidget* owner) { StandingPaymentDialog::run(dm, owner); });
}

}  // namespace sentor
