/*
 * Shows the entries of one account in a list with a balance line under it, and edits one entry at
 * a time in a tabbed editor for income, expense and transfer. The first show runs FormShow, which
 * reads the accounts and calls AccountComboChange; that reloads the list, moves to its last row,
 * and QTransfersAfterScroll loads that row into the editor with Loading set, so the field signals
 * do not mark it Modified. Any edit goes through Date1Change, which sets Modified, locks the
 * account chooser and enables OK and cancel. A modified entry is left only through SaveIfEntered:
 * on a tab change, a filter change, a move in the list or an account change, it either saves the
 * entry through BOK1Click or drops an empty new one. The flags accountGuard_ and tabGuard_ keep
 * handlers from running while the code itself sets the account chooser or the tab. Every database
 * call goes through writer_ and list_ on one read-committed transaction, which is committed when
 * the window closes.
 */
#include "register/Transfers.h"

#include "common/Common.h"
#include "common/Formats.h"
#include "core/DModule.h"
#include "core/Notifications.h"
#include "register/CategoryCombo.h"
#include "register/CorrespEdit.h"
#include "register/DateEdit.h"
#include "register/EntryList.h"
#include "register/Filter.h"
#include "register/MoneyEdit.h"
#include "register/RegisterModel.h"
#include "register/RegisterView.h"
#include "register/Split.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace sentor {

namespace {

// One runner held in a function-local static and shared by every window. While it is empty,
// BJaotaClick shows the split editor with exec().
TFTransfers::SplitRunner& splitRunner() {
  static TFTransfers::SplitRunner r;
  return r;
}

// Any kind other than income or expense, for example 0, maps to the transfer tab.
int tabOfKind(int kind) {
  if (kind == kindIncome) return TFTransfers::tabIncome;
  if (kind == kindExpense) return TFTransfers::tabExpense;
  return TFTransfers::tabTransfer;
}

// Watches the tab strip: a click on the tab already active begins a new entry
// of its kind (a click on another tab is handled by the tab change itself).
class TabClickFilter : public QObject {
 public:
  // The filter is parented to the window, so it is deleted with it. w_ and bar_ are not owned.
  TabClickFilter(TFTransfers* w, QTabBar* bar) : QObject(w), w_(w), bar_(bar) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      const auto* me = static_cast<QMouseEvent*>(e);
      // Records a tab only for a left-button press; tabAt gives -1 off any tab. It also records
      // the tab that is current at press time, so a press that switches tabs is not taken as a
      // click on the active one.
      pressed_ = me->button() == Qt::LeftButton ? bar_->tabAt(me->position().toPoint()) : -1;
      current_ = bar_->currentIndex();
    } else if (e->type() == QEvent::MouseButtonRelease && pressed_ >= 0) {
      const auto* me = static_cast<QMouseEvent*>(e);
      const int released = bar_->tabAt(me->position().toPoint());
      // Example: tab 1 is active, pressed and released on tab 1, and still current, so a new entry
      // starts. A press on tab 2 while tab 1 is active fails pressed_ == current_. A tab change
      // between press and release fails the last test.
      const bool sameTab = released == pressed_ && pressed_ == current_ && bar_->currentIndex() == current_;
      pressed_ = -1;
      if (sameTab) w_->PagesMouseUp();
    }
    // The event is always passed on, so the tab bar still handles the press itself.
    return QObject::eventFilter(o, e);
  }

 private:
  TFTransfers* w_;
  QTabBar* bar_;
  int pressed_ = -1;
  int current_ = -1;
};

}  // namespace

// Replaces the runner for all windows at once, since there is only one static runner.
void TFTransfers::SetSplitRunner(SplitRunner runner) { splitRunner() = std::move(runner); }

TFTransfers::TFTransfers(QWidget* parent) : TFTransfers(EntryTables::Movements(), parent) {}

TFTransfers::TFTransfers(EntryTables tables, QWidget* parent) : QWidget(parent), tables_(std::move(tables)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Rahavoogude liikumine");
  // Without a database module, Trans, writer_ and list_ stay null. FormShow then reports the error
  // and closes the window, and the methods that check writer_ return early.
  if (DModule) {
    // The writer and the list share this one transaction, which closeEvent commits.
    Trans = std::make_unique<db::Transaction>(DModule->IBConn, db::Transaction::Isolation::ReadCommitted);
    writer_ = std::make_unique<EntryWriter>(DModule->IBConn, *Trans, tables_);
    list_ = std::make_unique<EntryList>(DModule->IBConn, *Trans, tables_);
  }
  build();
}

TFTransfers::~TFTransfers() = default;

void TFTransfers::build() {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(6, 6, 6, 6);
  lay->setSpacing(6);

  // Top panel: account chooser and tool buttons.
  auto* top = new QHBoxLayout;
  KontoLabel = new QLabel("Konto: ", this);
  QFont bold = KontoLabel->font();
  bold.setBold(true);
  KontoLabel->setFont(bold);
  AccountCombo = new QComboBox(this);
  AccountCombo->setObjectName("AccountCombo");
  AccountCombo->setMinimumWidth(240);
  KontoLabel->setBuddy(AccountCombo);
  // Builds an auto-raised tool button that shows a standard style icon with the text beside it.
  auto tool = [this](const QString& name, const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
  };
  BFilter = tool("BFilter", "Filter", "Andmete valiku määramine", QStyle::SP_FileDialogContentsView);
  BExport = tool("BExport", "Eksport", "Andmete eksport Excelisse", QStyle::SP_DialogSaveButton);
  BHelp = tool("BHelp", "Spikker", "Abiteave", QStyle::SP_DialogHelpButton);
  connect(BFilter, &QToolButton::clicked, this, &TFTransfers::BFilterClick);
  connect(BExport, &QToolButton::clicked, this, &TFTransfers::BExportClick);
  top->addWidget(KontoLabel);
  top->addWidget(AccountCombo);
  top->addSpacing(12);
  top->addWidget(BFilter);
  top->addWidget(BExport);
  top->addWidget(BHelp);
  top->addStretch(1);
  lay->addLayout(top);

  // The list.
  Model = new RegisterModel(this);
  Grid = new RegisterView(this);
  Grid->setObjectName("Grid");
  Grid->setRegisterModel(Model);
  QHeaderView* h = Grid->horizontalHeader();
  const QFontMetrics fm = Grid->fontMetrics();
  h->setSectionResizeMode(RegisterModel::colDate, QHeaderView::Fixed);
  // The date column is fixed to the width of sample date text plus 16 pixels.
  h->resizeSection(RegisterModel::colDate, fm.horizontalAdvance("00.00.00000") + 16);
  h->setSectionResizeMode(RegisterModel::colName, QHeaderView::Interactive);
  // The name column starts 20 'M' widths wide, and the user may resize it.
  h->resizeSection(RegisterModel::colName, fm.horizontalAdvance("M") * 20);
  h->setSectionResizeMode(RegisterModel::colDetails, QHeaderView::Stretch);
  h->setSectionResizeMode(RegisterModel::colAmount, QHeaderView::Fixed);
  // The amount column fits a sample amount. Total copies this width further down, so the balance
  // sits under the amounts.
  h->resizeSection(RegisterModel::colAmount, fm.horizontalAdvance("-000 000 000,00") + 20);
  // The view gets SaveIfEntered as its beforeLeave hook. The hook's result is true when the
  // current entry may be left.
  Grid->beforeLeave = [this] { return SaveIfEntered(); };
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The current index becomes invalid when BUusClick clears the selection. The check
            // keeps that from reloading the editor over the new entry.
            if (current.isValid()) QTransfersAfterScroll();
          });
  PopupMenu1 = new QMenu(this);
  Kustuta1 = PopupMenu1->addAction("&Kustuta");
  Kustuta1->setShortcut(QKeySequence(Qt::Key_Delete));
  Kustuta1->setStatusTip("Kustuta valitud read");
  Kustuta1->setToolTip("Kustuta valitud read");
  Teisalda = PopupMenu1->addAction("&Teisalda teise konto alla");
  Teisalda->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  Teisalda->setStatusTip("Vaheta valitud ridade konto");
  Teisalda->setToolTip("Vaheta valitud ridade konto");
  // Del and Ctrl+T act on the list only, never while typing in the editor.
  Kustuta1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Teisalda->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Teisalda->setEnabled(false);  // until a second account is known
  connect(Kustuta1, &QAction::triggered, this, &TFTransfers::Kustuta1Click);
  connect(Teisalda, &QAction::triggered, this, &TFTransfers::TeisaldaClick);
  // The actions are added to Grid so their shortcuts work while the list, or a child of it, has
  // focus.
  Grid->addAction(Kustuta1);
  Grid->addAction(Teisalda);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(Grid->viewport()->mapToGlobal(p)); });
  lay->addWidget(Grid, 1);

  // Balance line, right under the amounts.
  auto* balance = new QHBoxLayout;
  balance->addStretch(1);
  acLabel1 = new QLabel("Jääk:", this);
  acLabel1->setFont(bold);
  Total = new QLineEdit(this);
  Total->setObjectName("Total");
  Total->setReadOnly(true);
  Total->setFocusPolicy(Qt::NoFocus);
  Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Total->setFont(bold);
  Total->setFixedWidth(h->sectionSize(RegisterModel::colAmount));
  balance->addWidget(acLabel1);
  balance->addWidget(Total);
  // Reserves the width of the list's vertical scroll bar plus 2 pixels on the right, so Total
  // lines up with the amount column.
  balance->addSpacing(style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
  lay->addLayout(balance);

  // The editor: a tab strip over one set of fields.
  Pages = new QTabBar(this);
  Pages->setObjectName("Pages");
  Pages->setExpanding(false);
  Pages->setDrawBase(false);
  Pages->addTab(style()->standardIcon(QStyle::SP_ArrowRight), "Sissetulek");
  // Each tab's data holds its kind, and CurrentKind reads the kind from there.
  Pages->setTabData(tabIncome, kindIncome);
  Pages->addTab(style()->standardIcon(QStyle::SP_ArrowLeft), "Väljaminek");
  Pages->setTabData(tabExpense, kindExpense);
  Pages->addTab(style()->standardIcon(QStyle::SP_BrowserReload), "Ülekanne");
  Pages->setTabData(tabTransfer, kindTransfer);
  Pages->installEventFilter(new TabClickFilter(this, Pages));
  connect(Pages, &QTabBar::currentChanged, this, &TFTransfers::onTabChanged);
  lay->addWidget(Pages);

  Editor = new QFrame(this);
  Editor->setObjectName("Editor");
  // Editor is declared as a QWidget, so a cast is needed to set its frame.
  static_cast<QFrame*>(Editor)->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(Editor);
  g->setContentsMargins(10, 10, 10, 10);
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(6);
  auto label = [this](const QString& text) { return new QLabel(text, Editor); };

  DateLabel = label("&Kuupäev:");
  Date1 = new DateEdit(Editor);
  Date1->setObjectName("Date1");
  Date1->setToolTip("Sissetuleku kuupäev");
  Date1->setFixedWidth(130);
  DateLabel->setBuddy(Date1);
  PeriodLabel = label("&Periood:");
  Period = new QComboBox(Editor);
  Period->setObjectName("Period");
  PeriodLabel->setBuddy(Period);
  // The period chooser stays hidden until SetPeriods gives it at least one period.
  PeriodLabel->hide();
  Period->hide();

  CorrespLabel = label("&Maksja:");
  Corresp1 = new CorrespEdit(Editor);
  Corresp1->setObjectName("Corresp1");
  Corresp1->setToolTip("Maksja nimi");
  Corresp1->setMaxLength(100);
  CorrespLabel->setBuddy(Corresp1);
  Konto2Label = label("&Konto:");
  Konto2 = new QComboBox(Editor);
  Konto2->setObjectName("Konto2");
  Konto2Label->setBuddy(Konto2);

  AmountLabel = label("S&umma:");
  Amount1 = new MoneyEdit(Editor);
  Amount1->setObjectName("Amount1");
  Amount1->setToolTip("Sissetuleku suurus");
  Amount1->setFixedWidth(160);
  AmountLabel->setBuddy(Amount1);

  Label1 = label("&Liigitus:");
  Tree1 = new CategoryCombo(Editor);
  Tree1->setObjectName("Tree1");
  Tree1->setToolTip("Sissetuleku liigitus");
  Tree2 = new CategoryCombo(Editor);
  Tree2->setObjectName("Tree2");
  Tree2->setToolTip("Väljamineku liigitus");
  BJaota = new QPushButton("&Jaota", Editor);
  BJaota->setObjectName("BJaota");
  BJaota->setToolTip("Jaota summa erinevate liikide vahel ära");
  BJaota->setAutoDefault(false);

  DetailsLabel = label("S&elgitus:");
  Details1 = new QLineEdit(Editor);
  Details1->setObjectName("Details1");
  Details1->setToolTip("Makse selgitus");
  Details1->setMaxLength(250);
  DetailsLabel->setBuddy(Details1);

  BOK1 = new QPushButton("OK", Editor);
  BOK1->setObjectName("BOK1");
  BOK1->setToolTip("Salvesta muudatused");
  BOK1->setDefault(true);
  BCancel1 = new QPushButton("Katkesta", Editor);
  BCancel1->setObjectName("BCancel1");
  BCancel1->setToolTip("Tühista muudatused");
  BCancel1->setAutoDefault(false);

  // Two columns: who and how much on the left, what for on the right.
  g->addWidget(DateLabel, 0, 0);
  g->addWidget(Date1, 0, 1, Qt::AlignLeft);
  g->addWidget(PeriodLabel, 0, 3);
  g->addWidget(Period, 0, 4);
  g->addWidget(CorrespLabel, 1, 0);
  g->addWidget(Corresp1, 1, 1);
  // Konto2 shares the grid cell of Corresp1, and Tree2 shares the cell of Tree1. PagesChange shows
  // only the widget that fits the current kind.
  g->addWidget(Konto2Label, 1, 0);
  g->addWidget(Konto2, 1, 1);
  g->addWidget(AmountLabel, 2, 0);
  g->addWidget(Amount1, 2, 1, Qt::AlignLeft);
  g->addWidget(Label1, 1, 3);
  g->addWidget(Tree1, 1, 4);
  g->addWidget(Tree2, 1, 4);
  g->addWidget(BJaota, 1, 5);
  g->addWidget(DetailsLabel, 2, 3);
  g->addWidget(Details1, 2, 4, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BOK1);
  buttons->addWidget(BCancel1);
  g->addLayout(buttons, 3, 0, 1, 6);
  g->setColumnStretch(1, 2);
  // Column 2 is an empty gap between the left and right halves of the editor.
  g->setColumnMinimumWidth(2, 24);
  g->setColumnStretch(4, 3);
  lay->addWidget(Editor);

  setTabOrder(Date1, Corresp1);
  setTabOrder(Corresp1, Konto2);
  setTabOrder(Konto2, Amount1);
  setTabOrder(Amount1, Tree1);
  setTabOrder(Tree1, Tree2);
  setTabOrder(Tree2, BJaota);
  setTabOrder(BJaota, Details1);
  setTabOrder(Details1, BOK1);
  setTabOrder(BOK1, BCancel1);

  // accountGuard_ keeps index changes made by the code from running AccountComboChange. These come
  // from readAccounts, FormShow and ReloadAccounts.
  connect(AccountCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (!accountGuard_) AccountComboChange();
  });
  // Every editor field reports its changes to Date1Change, which marks the entry Modified unless
  // Loading is set.
  connect(Date1, &QDateEdit::dateChanged, this, &TFTransfers::Date1Change);
  connect(Corresp1, &QLineEdit::textChanged, this, &TFTransfers::Date1Change);
  connect(Details1, &QLineEdit::textChanged, this, &TFTransfers::Date1Change);
  connect(Amount1, &MoneyEdit::changed, this, &TFTransfers::Date1Change);
  connect(Tree1, &CategoryCombo::changed, this, &TFTransfers::Date1Change);
  connect(Tree2, &CategoryCombo::changed, this, &TFTransfers::Date1Change);
  connect(Period, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFTransfers::Date1Change);
  // The other account of a transfer is as much a part of it as its amount.
  connect(Konto2, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFTransfers::Date1Change);
  connect(Corresp1, &CorrespEdit::suggestionAccepted, this, &TFTransfers::Corresp1Accept);
  connect(BOK1, &QPushButton::clicked, this, [this] { BOK1Click(); });
  connect(BCancel1, &QPushButton::clicked, this, &TFTransfers::BCancel1Click);
  connect(BJaota, &QPushButton::clicked, this, &TFTransfers::BJaotaClick);
  connect(BHelp, &QToolButton::clicked, this, &TFTransfers::BHelpClick);

  // Sets up the fields for the first tab (income) and disables OK and cancel, since Modified
  // starts false.
  PagesChange();
  UpdateEditButtons();
}

// Item i of Period and PeriodCodes[i] always describe the same period, and draft and
// QTransfersAfterScroll rely on this. An empty list hides both the chooser and its label.
void TFTransfers::SetPeriods(const std::vector<std::pair<QString, int>>& periods) {
  Period->clear();
  PeriodCodes.clear();
  for (const auto& [text, code] : periods) {
    Period->addItem(text, code);
    PeriodCodes.push_back(code);
  }
  const bool any = !periods.empty();
  Period->setVisible(any);
  PeriodLabel->setVisible(any);
}

// ---- Opening and accounts ------------------------------------------------------

void TFTransfers::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // shown_ makes FormShow run on the first show only, not after each hide and show.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TFTransfers::FormShow() {
  if (!DModule || !writer_) {
    ErrorMsg("Andmebaas ei ole avatud");
    closeWindow();
    return;
  }
  try {
    Tree1->Reload(kindIncome);
    Tree2->Reload(kindExpense);
    Amount1->clear();
    if (!readAccounts()) {
      ErrorMsg("Palun sisestage enne oma kontod");
      closeWindow();
      return;
    }
    // Selects the first account without running the change handler. AccountComboChange is called
    // below, once Modified and Loading are reset and opened_ is set.
    accountGuard_ = true;
    AccountCombo->setCurrentIndex(0);
    accountGuard_ = false;
    Konto2->setCurrentIndex(-1);
    PagesChange();
    Modified = false;
    Loading = false;
    opened_ = true;
    AccountComboChange();
    // The filter dialog is created once and then kept.
    if (!Filter) Filter = new TFFilter(this);
  } catch (const db::DbError& e) {
    // Clears the guard in case the exception was thrown while the guard was set.
    accountGuard_ = false;
    ErrorMsg(e.text());
  }
}

// Accounts in the database's order, into both choosers; false when there are none.
bool TFTransfers::readAccounts() {
  // The guard and the signal blocker keep clear and addItem from running AccountComboChange or
  // Date1Change.
  accountGuard_ = true;
  const QSignalBlocker blockOther(Konto2);
  AccountCombo->clear();
  Konto2->clear();
  Balances_.clear();
  db::Query& q = DModule->QAccounts;
  // The shared query is closed before it is opened, so it always starts at its first row.
  q.close();
  try {
    for (q.open(); !q.eof(); q.next()) {
      const QString name = q.field("NAME").asString();
      const int id = static_cast<int>(q.field("ID").asInt());
      // Balances_[i] belongs to combo item i, and ShowTotal depends on this order.
      Balances_.push_back(q.field("BALANCE").asDouble());
      AccountCombo->addItem(name, id);
      Konto2->addItem(name, id);
    }
  } catch (...) {
    q.close();
    accountGuard_ = false;
    throw;
  }
  q.close();
  accountGuard_ = false;
  // With one account, moving rows is disabled. With none, the method returns false.
  moveAllowed_ = AccountCombo->count() > 1;
  Teisalda->setEnabled(moveAllowed_);
  return AccountCombo->count() > 0;
}

void TFTransfers::closeWindow() {
  opened_ = false;
  // The close is deferred to the event loop, so it does not run inside FormShow or its caller.
  // When the window sits in an MDI sub-window, that frame is closed too.
  QTimer::singleShot(0, this, [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
  });
}

int TFTransfers::CurrentAccountId() const {
  return AccountCombo->currentIndex() >= 0 ? AccountCombo->currentData().toInt() : -1;
}

void TFTransfers::AccountComboChange() {
  // Modified is normally false here, because UpdateEditButtons disables the chooser while an entry
  // is modified.
  if (Modified) BOK1Click();
  // Reloads with no row to select, then moves to the last row, which loads that row into the
  // editor. An empty list clears the editor instead.
  reloadList(0);
  if (Model->size() > 0) goToRow(Model->size() - 1);
  else clearEditor();
  Modified = false;
  UpdateEditButtons();
  ShowTotal();
}

void TFTransfers::reloadList(qint64 selectId) {
  // Without a database or an account, the list is left as it is.
  if (!writer_ || CurrentAccountId() < 0) return;
  try {
    Model->load(*list_, CurrentAccountId(), filter_);
  } catch (const db::DbError& e) {
    Model->setRows({});
    ErrorMsg(e.text());
  }
  // A selectId of 0 selects nothing. An id that is not found gives -1, which goToRow ignores.
  if (selectId) goToRow(Model->findId(selectId));
}

void TFTransfers::goToRow(int row) {
  if (row < 0) return;
  // Moving to the row that is already current fires no currentRowChanged, so the editor is
  // reloaded directly.
  if (Grid->currentRow() == row) QTransfersAfterScroll();  // same place, fresh contents
  else Grid->goTo(row);
}

void TFTransfers::ReloadAccounts() {
  if (!DModule) return;
  const int keepId = CurrentAccountId();
  // readAccounts clears both combos, so both selected ids are kept here and restored afterwards.
  const QVariant keepOther = Konto2->currentIndex() >= 0 ? Konto2->currentData() : QVariant();
  try {
    if (!readAccounts()) {
      ErrorMsg("Palun sisestage enne oma kontod");
      closeWindow();
      return;
    }
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  {
    const QSignalBlocker block(Konto2);
    // Signals are blocked so the restored choice does not mark the entry Modified. When the other
    // account is gone, findData gives -1 and nothing is selected.
    Konto2->setCurrentIndex(keepOther.isValid() ? Konto2->findData(keepOther) : -1);
  }
  const int pos = AccountCombo->findData(keepId);
  if (pos >= 0) {
    accountGuard_ = true;
    // The guard keeps the list from reloading when the same account is still there.
    AccountCombo->setCurrentIndex(pos);
    accountGuard_ = false;
    ShowTotal();  // the opening balance may have changed
  } else {
    // The account shown is gone: its rows must not stay under another name.
    accountGuard_ = true;
    AccountCombo->setCurrentIndex(0);
    accountGuard_ = false;
    AccountComboChange();
  }
}

void TFTransfers::ReloadExpenseTrees() {
  Tree1->Reload(kindIncome);
  Tree2->Reload(kindExpense);
}

// Any NotifyEvent is consumed here, even one with a message this window does not handle.
bool TFTransfers::event(QEvent* event) {
  if (event->type() == NotifyEvent::eventType()) {
    const int message = static_cast<NotifyEvent*>(event)->message();
    if (message == ExpenseTypesChanged) ReloadExpenseTrees();
    else if (message == AccountsChanged) ReloadAccounts();
    return true;
  }
  return QWidget::event(event);
}

void TFTransfers::closeEvent(QCloseEvent* event) {
  // Commits the window's transaction on close. A commit error is shown, and the close still goes
  // ahead.
  if (Trans && Trans->active()) {
    try {
      Trans->commit();
    } catch (const db::DbError& e) {
      ErrorMsg(e.text());
    }
  }
  Corresp1->clearSuggestions();
  QWidget::closeEvent(event);
}

void TFTransfers::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    BHelpClick();
    return;
  }
  // Enter saves and Escape discards, as OK and Katkesta of a dialog do.
  const bool inEditor = Editor->isAncestorOf(focusWidget());
  // The button is enabled only while the entry is Modified, so an unmodified editor lets Enter
  // through.
  if (inEditor && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && BOK1->isEnabled()) {
    BOK1Click();
    return;
  }
  if (inEditor && event->key() == Qt::Key_Escape && BCancel1->isEnabled()) {
    BCancel1Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFTransfers::BHelpClick() { RunHelp(kHelpBaseName, HELP_CONTEXT, kHelpContext); }

// ---- Balance ----------------------------------------------------------------------

void TFTransfers::ShowTotal() {
  const int pos = AccountCombo->currentIndex();
  if (!writer_ || pos < 0) return;
  Money sum;
  try {
    sum = list_->Total(CurrentAccountId(), filter_);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  // With a filter, only the sum of the listed rows is shown. Without one, the opening balance is
  // added: an opening balance of 100.00 with rows summing to -30.00 shows 70.00.
  const bool filtered = !filter_.isEmpty();
  acLabel1->setText(filtered ? "Kokku:" : "Jääk:");
  // A position beyond Balances_ gives an opening balance of 0.
  const double opening = pos < static_cast<int>(Balances_.size()) ? Balances_[static_cast<size_t>(pos)] : 0;
  // When the conversion from double fails, an empty Money is used instead.
  Total->setText((filtered ? sum : Money::fromDouble(opening).value_or(Money()) + sum).toText());
  // Split-line conditions leave no total that could be told correctly.
  acLabel1->setVisible(!filter_.hasLineConditions());
  Total->setVisible(!filter_.hasLineConditions());
}

void TFTransfers::ApplyFilter(const RegisterFilter& filter) {
  // When a pending entry cannot be saved, the new filter is not applied.
  if (Modified && !SaveIfEntered()) return;
  filter_ = filter;
  reloadList(0);
  if (Model->size() > 0) goToRow(Model->size() - 1);
  else clearEditor();  // no row of the list, so none in the editor
  ShowTotal();
}

// ---- Following the list ------------------------------------------------------------

int TFTransfers::CurrentRow() const { return isNew_ ? -1 : Grid->currentRow(); }

// The income tab uses Tree1. Both expense and transfer use Tree2.
CategoryCombo* TFTransfers::chooser() const { return CurrentKind() == kindIncome ? Tree1 : Tree2; }

// Reads activeTab_, not the bar's current index. While onTabChanged runs, the bar already shows
// the new tab, but the entry being saved still has the old tab's kind.
int TFTransfers::CurrentKind() const { return Pages->tabData(activeTab_).toInt(); }

void TFTransfers::QTransfersAfterScroll() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= Model->size()) return;
  const EntryRow r = Model->entry(row);
  // A row without a valid date leaves the editor's contents as they are.
  if (!r.date.isValid()) return;
  Loading = true;
  try {
    isNew_ = false;
    editRowId_ = r.id;
    editPair_ = r.pair;
    // A loaded row starts with no pending split of its own: the split editor
    // must offer this entry's lines, not those of the entry seen before.
    PendingSplit.clear();
    // Any ttype other than income or expense is treated as a transfer.
    const int kind = r.ttype == kindIncome ? kindIncome : r.ttype == kindExpense ? kindExpense : kindTransfer;
    // setTab runs under tabGuard_, so loading a row does not trigger a save or a new entry.
    setTab(tabOfKind(kind));
    // For a transfer, the other account is found by matching its name to benName. No match gives
    // -1, which selects nothing.
    Konto2->setCurrentIndex(kind == kindTransfer ? Konto2->findText(r.benName, Qt::MatchExactly) : -1);
    PagesChange();
    Date1->setDate(r.date);
    Corresp1->setText(r.benName);
    Details1->setText(r.details);
    // The amount is shown without its sign.
    Amount1->setValue(std::fabs(r.income));
    // The period is chosen by matching its code. When no code matches, the earlier choice stays.
    if (r.period && !PeriodCodes.empty()) {
      for (size_t i = 0; i < PeriodCodes.size(); ++i)
        if (PeriodCodes[i] == *r.period) {
          Period->setCurrentIndex(static_cast<int>(i));
          break;
        }
    }
    UpdateEditButtons();
    // One split line selects its category, several lines show kSplitText, and none clears the
    // chooser.
    const std::vector<SplitLine> lines = writer_->ReadLines(r.id);
    CategoryCombo* c = kind == kindIncome ? Tree1 : Tree2;
    if (lines.size() == 1) c->selectId(lines.front().expense);
    else if (lines.size() > 1) c->setText(kSplitText);
    else if (kind != kindTransfer) c->clearChoice();  // no stale category from the row before
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  }
  // These are reset after the catch as well, so an error still leaves the editor unmodified.
  Loading = false;
  Modified = false;
  UpdateEditButtons();
}

// An account without rows leaves nothing of another account's row in the editor.
void TFTransfers::clearEditor() {
  Loading = true;
  isNew_ = false;
  editRowId_ = 0;
  editPair_ = 0;
  PendingSplit.clear();
  Date1->setDate(QDate::currentDate());
  Corresp1->clear();
  Details1->clear();
  Tree1->clearChoice();
  Tree2->clearChoice();
  Amount1->clear();
  Konto2->setCurrentIndex(-1);
  Loading = false;
}

void TFTransfers::Date1Change() {
  if (Loading) return;
  Modified = true;
  UpdateEditButtons();
}

void TFTransfers::UpdateEditButtons() {
  // The account chooser is locked while an entry is modified, so an account switch cannot leave a
  // pending entry behind.
  BOK1->setEnabled(Modified);
  BCancel1->setEnabled(Modified);
  AccountCombo->setEnabled(!Modified);
}

bool TFTransfers::SaveIfEntered() {
  if (!Modified) return true;
  // The entry counts as entered when the amount is above 0.001 or any text field is non-empty.
  const bool entered = std::fabs(Amount1->value()) > 0.001 || !Tree1->text().isEmpty() ||
                       !Tree2->text().isEmpty() || !Corresp1->text().isEmpty() || !Details1->text().isEmpty();
  if (entered) return BOK1Click();
  // A begun entry with nothing in it is simply let go.
  isNew_ = false;
  Modified = false;
  UpdateEditButtons();
  Corresp1->clearSuggestions();
  return true;
}

// ---- Tabs ---------------------------------------------------------------------------

void TFTransfers::setTab(int tab) {
  // The guard keeps onTabChanged from running for this change. activeTab_ follows the bar only
  // through this method.
  tabGuard_ = true;
  Pages->setCurrentIndex(tab);
  tabGuard_ = false;
  activeTab_ = tab;
}

void TFTransfers::onTabChanged(int tab) {
  // The tab is -1 when the bar is empty.
  if (tabGuard_ || tab < 0) return;
  // The editor still holds the entry of the tab being left.
  if (!SaveIfEntered()) {
    setTab(activeTab_);
    return;
  }
  setTab(tab);  // a save re-reads the list, and the saved row brings its own tab
  PagesChange();
  BUusClick();  // a new entry of the kind chosen
}

void TFTransfers::PagesMouseUp() {
  if (!SaveIfEntered()) return;
  if (Modified) return;
  PagesChange();
  BUusClick();
}

// A different tab goes through onTabChanged. The active tab starts a new entry, just as a click on
// it does through TabClickFilter.
void TFTransfers::ClickTab(int tab) {
  if (tab != Pages->currentIndex()) Pages->setCurrentIndex(tab);
  else PagesMouseUp();
}

// A transfer shows Konto2 in place of the payer field and has no category or split. Income shows
// Tree1 and expense shows Tree2.
void TFTransfers::PagesChange() {
  const int kind = CurrentKind();
  const bool transfer = kind == kindTransfer;
  CorrespLabel->setText(kind == kindIncome ? "&Maksja:" : "&Saaja:");
  CorrespLabel->setVisible(!transfer);
  Corresp1->setVisible(!transfer);
  Konto2Label->setVisible(transfer);
  Konto2->setVisible(transfer);
  Label1->setVisible(!transfer);
  BJaota->setVisible(!transfer);
  Tree1->setVisible(kind == kindIncome);
  Tree2->setVisible(kind == kindExpense);
  Label1->setBuddy(kind == kindIncome ? static_cast<QWidget*>(Tree1) : Tree2);
}

// ---- Editing --------------------------------------------------------------------------

void TFTransfers::BUusClick() {
  // rowBeforeNew_ is set only when leaving a saved row. A second new entry keeps the same row, so
  // cancel returns to where the user started.
  if (!isNew_) rowBeforeNew_ = Grid->currentRow() >= 0 ? Model->entry(Grid->currentRow()).id : 0;
  isNew_ = true;
  editRowId_ = 0;
  editPair_ = 0;
  // Clearing the selection makes the current index invalid, and the row-change handler ignores an
  // invalid index.
  Grid->selectionModel()->clear();  // the new entry is no row of the list yet
  Loading = true;
  Date1->setDate(QDate::currentDate());
  Corresp1->clear();
  Details1->clear();
  Tree1->clearChoice();
  Tree2->clearChoice();
  Amount1->clear();
  if (Period->count() > 0) Period->setCurrentIndex(0);
  Konto2->setCurrentIndex(-1);
  Loading = false;
  // A new entry starts out modified, so OK and cancel are enabled and leaving it goes through
  // SaveIfEntered. An untouched new entry is then dropped there.
  Modified = true;
  UpdateEditButtons();
  if (CurrentKind() == kindTransfer) {
    Konto2->setFocus();
  } else {
    LoadCorrespondents(CurrentKind());
    Corresp1->setFocus();
  }
}

void TFTransfers::LoadCorrespondents(int kind) {
  std::vector<Suggestion> list;
  try {
    for (const auto& c : writer_->ReadCorrespondents(kind)) list.push_back({c.name, c.expense, c.amount, c.details});
  } catch (const db::DbError& e) {
    // After an error, the suggestions are set from whatever was read before it, which may be
    // nothing.
    ErrorMsg(e.text());
  }
  Corresp1->setSuggestions(std::move(list));
}

void TFTransfers::Corresp1Accept(const Suggestion& s) {
  // A suggestion fills only empty fields: the details, an amount below 0.01, and the category when
  // the chooser's text is empty.
  if (Details1->text().isEmpty()) Details1->setText(s.details);
  if (std::fabs(Amount1->value()) < 0.01) Amount1->setValue(s.amount);
  CategoryCombo* c = chooser();
  if (c->text().isEmpty()) c->selectId(s.expense);
}

EntryDraft TFTransfers::draft() const {
  EntryDraft d;
  d.kind = CurrentKind();
  d.rowId = isNew_ ? 0 : editRowId_;
  d.rowPair = isNew_ ? 0 : editPair_;
  d.accountId = CurrentAccountId();
  d.accountName = AccountCombo->currentText();
  if (Konto2->currentIndex() >= 0) {
    d.otherAccountId = Konto2->currentData().toInt();
    d.otherAccountName = Konto2->currentText();
  }
  d.amountText = Amount1->text();
  d.dateText = Date1->text();
  const CategoryCombo* c = chooser();
  d.categoryText = c->text();
  d.categoryId = c->categoryId();
  d.corresp = Corresp1->text();
  d.details = Details1->text();
  // A period is set only when the tables have one and the chosen index lies within PeriodCodes.
  if (tables_.hasPeriod && Period->currentIndex() >= 0 && Period->currentIndex() < static_cast<int>(PeriodCodes.size()))
    d.period = PeriodCodes[static_cast<size_t>(Period->currentIndex())];
  d.split = PendingSplit;
  return d;
}

bool TFTransfers::BOK1Click() {
  if (!writer_) return false;
  // After a save, UpdateEditButtons sets OK from Modified. It stays disabled after a success and
  // is enabled again after a failure.
  BOK1->setEnabled(false);  // no second save of the same entry
  EntryDraft d = draft();
  const SaveResult r = writer_->Save(d);
  if (r.ok) {
    PendingSplit = d.split;
    isNew_ = false;
    Modified = false;
    // Re-read: a new row gets its place, a transfer's receiving leg leaves the list.
    reloadList(r.id);
  } else {
    ErrorMsg(r.message);
  }
  UpdateEditButtons();
  ShowTotal();
  Corresp1->clearSuggestions();
  return r.ok;
}

void TFTransfers::BCancel1Click() {
  const bool wasNew = isNew_;
  isNew_ = false;
  Modified = false;
  UpdateEditButtons();
  Corresp1->clearSuggestions();
  if (wasNew) {
    // Cancelling a new entry goes back to the row it began from, or to the last row when that row
    // is gone.
    const int row = rowBeforeNew_ ? Model->findId(rowBeforeNew_) : -1;
    if (row >= 0) goToRow(row);
    else if (Model->size() > 0) goToRow(Model->size() - 1);
  } else {
    // Cancelling an edit reloads the row from the list.
    QTransfersAfterScroll();
  }
}

void TFTransfers::BJaotaClick() {
  try {
    TFSplit split(this);
    split.SetTotalAmount(Amount1->value());
    split.SetInOut(CurrentKind() == kindIncome ? kindIncome : kindExpense);
    // A saved entry with no pending split starts the split editor from its stored lines.
    if (PendingSplit.empty() && !isNew_ && editRowId_ > 0) PendingSplit = writer_->ReadLines(editRowId_);
    for (const SplitLine& l : PendingSplit) split.AddRow(l.expense, l.amount);
    // A runner set with SetSplitRunner replaces the dialog's own exec().
    const int rc = splitRunner() ? splitRunner()(split) : split.exec();
    if (rc != QDialog::Accepted) return;
    // Both choosers show kSplitText, and the chosen rows become the split that the next OK writes.
    Tree1->setText(kSplitText);
    Tree2->setText(kSplitText);
    Modified = true;
    UpdateEditButtons();
    Amount1->setValue(split.TotalAmount());
    PendingSplit = split.ChosenRows();
  } catch (...) {
    // A failure inside the split editor leaves the entry as it was.
  }
}

void TFTransfers::UserMoveTo(int row) { Grid->userMoveTo(row); }

}  // namespace sentor
