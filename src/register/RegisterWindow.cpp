/*
 * The register window builds the widgets and hands every user edit to a RegisterEditor, which
 * holds the entry being edited, the list model and the database work. After each editor call,
 * refresh copies the editor's fields back into the widgets with refreshing_ set, so the change
 * signals those writes raise are not sent back to the editor. Editor results come back as outcomes
 * that showOutcome turns into a refresh, optionally a new balance, and a message. Loading waits
 * for the first show, and database change announcements reload categories, accounts or entries.
 * Leaving a modified entry by a row move or a tab change saves it first, and a refused save keeps
 * the user where they were.
 */
#include "register/RegisterWindow.h"

#include "common/Common.h"
#include "common/Formats.h"
#include "common/Log.h"
#include "core/DModule.h"
#include "core/CategoryTree.h"
#include "register/CategoryCombo.h"
#include "register/CorrespEdit.h"
#include "register/DateEdit.h"
#include "register/FilterDialog.h"
#include "register/MoneyEdit.h"
#include "register/RegisterModel.h"
#include "register/RegisterView.h"
#include "register/SplitDialog.h"
#include "register/StandardIcon.h"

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
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace sentor {

namespace {

// One runner shared by every window; while it is empty editSplit runs the dialog with exec.
RegisterWindow::SplitRunner& splitRunner() {
  static RegisterWindow::SplitRunner r;
  return r;
}

// Any kind other than income and expense, transfer included, maps to the transfer tab.
int tabOfKind(int kind) {
  if (kind == kindIncome) return RegisterWindow::tabIncome;
  if (kind == kindExpense) return RegisterWindow::tabExpense;
  return RegisterWindow::tabTransfer;
}

// Watches the tab strip: a click on the tab already active begins a new entry
// of its kind (a click on another tab is handled by the tab change itself).
class TabClickFilter : public QObject {
 public:
  TabClickFilter(RegisterWindow* w, QTabBar* bar) : QObject(w), w_(w), bar_(bar) {}
  // A press records the tab under the pointer (left button only, otherwise -1) and the tab current
  // at that moment; the release counts only when it lands on that same tab, which was already
  // current and still is, so a press that switched tabs through currentChanged does not also start
  // a new entry.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      const auto* me = static_cast<QMouseEvent*>(e);
      pressed_ = me->button() == Qt::LeftButton ? bar_->tabAt(me->position().toPoint()) : -1;
      current_ = bar_->currentIndex();
    } else if (e->type() == QEvent::MouseButtonRelease && pressed_ >= 0) {
      const auto* me = static_cast<QMouseEvent*>(e);
      const int released = bar_->tabAt(me->position().toPoint());
      const bool sameTab = released == pressed_ && pressed_ == current_ && bar_->currentIndex() == current_;
      pressed_ = -1;
      if (sameTab) w_->tabClicked();
    }
    // Events are never consumed: the tab bar still handles every press and release itself.
    return QObject::eventFilter(o, e);
  }

 private:
  RegisterWindow* w_;
  QTabBar* bar_;
  int pressed_ = -1;
  int current_ = -1;
};

}  // namespace

void RegisterWindow::setSplitRunner(SplitRunner runner) { splitRunner() = std::move(runner); }

RegisterWindow::RegisterWindow(TDModule& dm, QWidget* parent) : RegisterWindow(dm, RegisterSetup(), parent) {}

RegisterWindow::RegisterWindow(TDModule& dm, const RegisterSetup& setup, QWidget* parent)
    : QWidget(parent), dm_(dm), editor_(std::make_unique<RegisterEditor>(dm.connection, setup.tables, setup.periods)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(setup.caption);
  helpContext_ = setup.helpContext;
  // Named as the choosers show them: from the shared tree, in the kind's branch.
  editor_->setCategoryNames([&dm](int kind, int id) {
    const CategoryTree& tree = dm.categories();
    const int at = tree.indexOf(id);
    const int direction = kind == kindIncome ? 1 : -1;
    return at >= 0 && tree.node(at).direction == direction ? tree.node(at).label : QString();
  });
  build(setup);
  const bool orders = setup.tables.standingOrders;
  // A standing-orders window follows changes to standing orders; any other window follows changes
  // to the entries of its account (see follow).
  connect(&dm.connection.announcer(), &db::BookAnnouncer::changed, this,
          [this, orders](const db::BookChanges& changes) { follow(changes, orders); });
}

// The list's model belongs to the editor, which goes before the child widgets.
RegisterWindow::~RegisterWindow() { Grid->setModel(nullptr); }

void RegisterWindow::build(const RegisterSetup& setup) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(6, 6, 6, 6);
  lay->setSpacing(6);
  lay->addLayout(buildTopPanel(setup));
  lay->addWidget(buildList(), 1);
  lay->addLayout(buildBalanceLine(setup));
  lay->addWidget(buildTabs());
  lay->addWidget(buildEditor(setup));
  // Connected only after every widget exists; the visibility and the buttons then follow the
  // editor's state before any account is opened.
  connectEditor();
  showKindFields();
  updateEditButtons();
}

// The account chooser and the tool buttons.
QHBoxLayout* RegisterWindow::buildTopPanel(const RegisterSetup& setup) {
  auto* top = new QHBoxLayout;
  accountLabel = new QLabel("Konto: ", this);
  accountLabel->setObjectName("KontoLabel");
  QFont bold = accountLabel->font();
  bold.setBold(true);
  accountLabel->setFont(bold);
  AccountCombo = new QComboBox(this);
  AccountCombo->setObjectName("AccountCombo");
  AccountCombo->setMinimumWidth(240);
  accountLabel->setBuddy(AccountCombo);
  // Each tool button shows its icon with the text beside it and is flat until hovered.
  auto tool = [this](const QString& name, const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(StandardIcon(style(), icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
  };
  filterButton = tool("BFilter", "Filter", "Andmete valiku määramine", QStyle::SP_FileDialogContentsView);
  exportButton = tool("BExport", "Eksport", "Andmete eksport Excelisse", QStyle::SP_DialogSaveButton);
  helpButton = tool("BHelp", "Spikker", "Abiteave", QStyle::SP_DialogHelpButton);
  connect(filterButton, &QToolButton::clicked, this, &RegisterWindow::editFilter);
  connect(exportButton, &QToolButton::clicked, this, &RegisterWindow::exportRows);
  // Filter and export are shown or hidden together as the setup says; help is always shown.
  filterButton->setVisible(setup.filterAndExport);
  exportButton->setVisible(setup.filterAndExport);
  top->addWidget(accountLabel);
  top->addWidget(AccountCombo);
  top->addSpacing(12);
  top->addWidget(filterButton);
  top->addWidget(exportButton);
  top->addWidget(helpButton);
  top->addStretch(1);
  return top;
}

QWidget* RegisterWindow::buildList() {
  // The model belongs to the editor; the window only points to it, which is why the destructor
  // detaches it from the view.
  Model = &editor_->list();
  Grid = new RegisterView(this);
  Grid->setObjectName("Grid");
  Grid->setAccessibleName("Kanded");
  Grid->setRegisterModel(Model);
  QHeaderView* h = Grid->horizontalHeader();
  const QFontMetrics fm = Grid->fontMetrics();
  h->setSectionResizeMode(RegisterModel::colDate, QHeaderView::Fixed);
  // Date and amount columns have fixed widths measured on sample texts plus padding; the details
  // column takes the rest of the width.
  h->resizeSection(RegisterModel::colDate, fm.horizontalAdvance("00.00.00000") + 16);
  h->setSectionResizeMode(RegisterModel::colName, QHeaderView::Interactive);
  h->resizeSection(RegisterModel::colName, fm.horizontalAdvance("M") * 20);
  h->setSectionResizeMode(RegisterModel::colDetails, QHeaderView::Stretch);
  h->setSectionResizeMode(RegisterModel::colAmount, QHeaderView::Fixed);
  h->resizeSection(RegisterModel::colAmount, fm.horizontalAdvance("-000 000 000,00") + 20);
  // Moving to another row first saves a modified entry; a false return keeps the current row.
  Grid->beforeLeave = [this] { return saveIfEntered(); };
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    // refresh sets refreshing_ while it moves the list, so its own goTo does not make the editor
    // show the row again.
    if (!refreshing_ && current.isValid()) showCurrentRow();
  });
  rowMenu = new QMenu(this);
  deleteAction = rowMenu->addAction("&Kustuta");
  deleteAction->setObjectName("Kustuta1");
  deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
  deleteAction->setStatusTip("Kustuta valitud read");
  deleteAction->setToolTip("Kustuta valitud read");
  moveAction = rowMenu->addAction("&Teisalda teise konto alla");
  moveAction->setObjectName("Teisalda");
  moveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  moveAction->setStatusTip("Vaheta valitud ridade konto");
  moveAction->setToolTip("Vaheta valitud ridade konto");
  // Del and Ctrl+T act on the list only, never while typing in the editor.
  deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  moveAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  moveAction->setEnabled(false);  // until a second account is known
  connect(deleteAction, &QAction::triggered, this, &RegisterWindow::deleteRows);
  connect(moveAction, &QAction::triggered, this, &RegisterWindow::moveRows);
  // The actions are added to the list so that their shortcuts work with the
  // WidgetWithChildrenShortcut context while the list has focus.
  Grid->addAction(deleteAction);
  Grid->addAction(moveAction);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position comes in viewport coordinates, so it is mapped from the viewport, not from the
  // view.
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { rowMenu->popup(Grid->viewport()->mapToGlobal(p)); });
  return Grid;
}

// Right under the amounts.
QHBoxLayout* RegisterWindow::buildBalanceLine(const RegisterSetup& setup) {
  auto* balance = new QHBoxLayout;
  balance->addStretch(1);
  balanceLabel = new QLabel("Jääk:", this);
  balanceLabel->setObjectName("acLabel1");
  balanceLabel->setFont(accountLabel->font());
  Total = new QLineEdit(this);
  Total->setObjectName("Total");
  Total->setReadOnly(true);
  Total->setFocusPolicy(Qt::NoFocus);
  Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Total->setFont(accountLabel->font());
  // As wide as the amount column, with spacing for the scroll bar after it, so the total lines up
  // under the amounts.
  Total->setFixedWidth(Grid->horizontalHeader()->sectionSize(RegisterModel::colAmount));
  balanceLabel->setBuddy(Total);
  balance->addWidget(balanceLabel);
  balance->addWidget(Total);
  balance->addSpacing(style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
  // The setup flag; showTotal also hides the total when the editor says none can be shown.
  balanceShown_ = setup.balance;
  balanceLabel->setVisible(balanceShown_);
  Total->setVisible(balanceShown_);
  return balance;
}

// The editor is a tab strip over one set of fields.
QWidget* RegisterWindow::buildTabs() {
  Pages = new QTabBar(this);
  Pages->setObjectName("Pages");
  Pages->setExpanding(false);
  Pages->setDrawBase(false);
  Pages->addTab(StandardIcon(style(), QStyle::SP_ArrowRight), "Sissetulek");
  // The tab data holds the kind that onTabChanged passes on; tabIncome, tabExpense and tabTransfer
  // must match the order the tabs are added in.
  Pages->setTabData(tabIncome, kindIncome);
  Pages->addTab(StandardIcon(style(), QStyle::SP_ArrowLeft), "Väljaminek");
  Pages->setTabData(tabExpense, kindExpense);
  Pages->addTab(StandardIcon(style(), QStyle::SP_BrowserReload), "Ülekanne");
  Pages->setTabData(tabTransfer, kindTransfer);
  // The filter is parented to the window, so it lives as long as the window does.
  Pages->installEventFilter(new TabClickFilter(this, Pages));
  connect(Pages, &QTabBar::currentChanged, this, &RegisterWindow::onTabChanged);
  return Pages;
}

QWidget* RegisterWindow::buildEditor(const RegisterSetup& setup) {
  Editor = new QFrame(this);
  Editor->setObjectName("Editor");
  static_cast<QFrame*>(Editor)->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(Editor);
  g->setContentsMargins(10, 10, 10, 10);
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(6);
  auto label = [this](const QString& text) { return new QLabel(text, Editor); };

  DateLabel = label("&Kuupäev:");
  dateEdit = new DateEdit(Editor);
  dateEdit->setObjectName("Date1");
  dateEdit->setToolTip("Sissetuleku kuupäev");
  dateEdit->setFixedWidth(130);
  DateLabel->setBuddy(dateEdit);
  PeriodLabel = label("Pe&riood:");
  PeriodLabel->setObjectName("PeriodLabel");
  Period = new QComboBox(Editor);
  Period->setObjectName("Period");
  PeriodLabel->setBuddy(Period);
  // Each period's text is shown and its code kept as item data; with no periods both the label and
  // the chooser are hidden.
  for (const auto& [text, code] : setup.periods) Period->addItem(text, code);
  PeriodLabel->setVisible(!setup.periods.empty());
  Period->setVisible(!setup.periods.empty());

  CorrespLabel = label("&Maksja:");
  CorrespLabel->setObjectName("CorrespLabel");
  correspondentEdit = new CorrespEdit(Editor);
  correspondentEdit->setObjectName("Corresp1");
  correspondentEdit->setToolTip("Maksja nimi");
  correspondentEdit->setMaxLength(100);
  CorrespLabel->setBuddy(correspondentEdit);
  otherAccountLabel = label("Ko&nto:");
  otherAccountCombo = new QComboBox(Editor);
  otherAccountCombo->setObjectName("Konto2");
  otherAccountLabel->setBuddy(otherAccountCombo);

  AmountLabel = label("S&umma:");
  amountEdit = new MoneyEdit(Editor);
  amountEdit->setObjectName("Amount1");
  amountEdit->setToolTip("Sissetuleku suurus");
  amountEdit->setFixedWidth(160);
  AmountLabel->setBuddy(amountEdit);

  categoryLabel = label("&Liigitus:");
  incomeCategory = new CategoryCombo(Editor);
  incomeCategory->setObjectName("Tree1");
  incomeCategory->setToolTip("Sissetuleku liigitus");
  expenseCategory = new CategoryCombo(Editor);
  expenseCategory->setObjectName("Tree2");
  expenseCategory->setToolTip("Väljamineku liigitus");
  // The label leads to the chooser of the tab shown; each is named anyway.
  incomeCategory->setAccessibleName("Sissetuleku liigitus");
  expenseCategory->setAccessibleName("Väljamineku liigitus");
  // Not an auto-default, so Enter inside the editor never presses split; OK is the default button.
  splitButton = new QPushButton("Ja&ota", Editor);
  splitButton->setObjectName("BJaota");
  splitButton->setToolTip("Jaota summa erinevate liikide vahel ära");
  splitButton->setAutoDefault(false);

  DetailsLabel = label("S&elgitus:");
  detailsEdit = new QLineEdit(Editor);
  detailsEdit->setObjectName("Details1");
  detailsEdit->setToolTip("Makse selgitus");
  detailsEdit->setMaxLength(250);
  DetailsLabel->setBuddy(detailsEdit);

  okButton = new QPushButton("OK", Editor);
  okButton->setObjectName("BOK1");
  okButton->setToolTip("Salvesta muudatused");
  okButton->setDefault(true);
  cancelButton = new QPushButton("Katkesta", Editor);
  cancelButton->setObjectName("BCancel1");
  cancelButton->setToolTip("Tühista muudatused");
  cancelButton->setAutoDefault(false);

  layOutEditor(g);
  return Editor;
}

// Two columns: who and how much on the left, what for on the right.
void RegisterWindow::layOutEditor(QGridLayout* g) {
  g->addWidget(DateLabel, 0, 0);
  g->addWidget(dateEdit, 0, 1, Qt::AlignLeft);
  g->addWidget(PeriodLabel, 0, 3);
  g->addWidget(Period, 0, 4);
  // The payee and the other account share row 1, and the two category choosers share one cell;
  // showKindFields shows only one of each pair.
  g->addWidget(CorrespLabel, 1, 0);
  g->addWidget(correspondentEdit, 1, 1);
  g->addWidget(otherAccountLabel, 1, 0);
  g->addWidget(otherAccountCombo, 1, 1);
  g->addWidget(AmountLabel, 2, 0);
  g->addWidget(amountEdit, 2, 1, Qt::AlignLeft);
  g->addWidget(categoryLabel, 1, 3);
  g->addWidget(incomeCategory, 1, 4);
  g->addWidget(expenseCategory, 1, 4);
  g->addWidget(splitButton, 1, 5);
  g->addWidget(DetailsLabel, 2, 3);
  g->addWidget(detailsEdit, 2, 4, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  g->addLayout(buttons, 3, 0, 1, 6);
  g->setColumnStretch(1, 2);
  g->setColumnMinimumWidth(2, 24);
  g->setColumnStretch(4, 3);

  // The chain includes the widgets of every kind; Qt skips the hidden ones when the user tabs
  // through the editor.
  setTabOrder(dateEdit, Period);
  setTabOrder(Period, correspondentEdit);
  setTabOrder(correspondentEdit, otherAccountCombo);
  setTabOrder(otherAccountCombo, amountEdit);
  setTabOrder(amountEdit, incomeCategory);
  setTabOrder(incomeCategory, expenseCategory);
  setTabOrder(expenseCategory, splitButton);
  setTabOrder(splitButton, detailsEdit);
  setTabOrder(detailsEdit, okButton);
  setTabOrder(okButton, cancelButton);
}

// The user's changes go to the editor; the window's own filling does not.
void RegisterWindow::connectEditor() {
  // Wraps an action so that it is skipped during refresh, and otherwise is applied and followed by
  // a button update.
  auto edited = [this](auto&& apply) {
    return [this, apply] {
      if (refreshing_) return;
      apply();
      updateEditButtons();
    };
  };
  // Choosing an account is not an edit of the entry, so it goes to accountChosen rather than
  // through edited.
  connect(AccountCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (!refreshing_) accountChosen();
  });
  connect(dateEdit, &QLineEdit::textChanged, this, edited([this] { editor_->setDate(dateEdit->text()); }));
  connect(correspondentEdit, &QLineEdit::textChanged, this,
          edited([this] { editor_->setCorresp(correspondentEdit->text()); }));
  connect(detailsEdit, &QLineEdit::textChanged, this, edited([this] { editor_->setDetails(detailsEdit->text()); }));
  connect(amountEdit, &MoneyEdit::changed, this, edited([this] { editor_->setAmount(amountEdit->text()); }));
  for (CategoryCombo* tree : {incomeCategory, expenseCategory})
    connect(tree, &CategoryCombo::changed, this, edited([this, tree] {
              // Only the chooser of the current kind passes its change on; the hidden one is
              // ignored.
              if (tree == chooser()) editor_->setCategory(tree->categoryId(), tree->text());
            }));
  connect(Period, qOverload<int>(&QComboBox::currentIndexChanged), this,
          edited([this] { editor_->setPeriod(Period->currentIndex()); }));
  // The other account of a transfer is as much a part of it as its amount.
  connect(otherAccountCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          edited([this] { editor_->setOtherAccount(otherAccountCombo->currentIndex()); }));
  connect(correspondentEdit, &CorrespEdit::suggestionAccepted, this, &RegisterWindow::takeSuggestion);
  // The lambda drops saveEntry's result, which only saveIfEntered-like callers need.
  connect(okButton, &QPushButton::clicked, this, [this] { saveEntry(); });
  connect(cancelButton, &QPushButton::clicked, this, &RegisterWindow::discardEntry);
  connect(splitButton, &QPushButton::clicked, this, &RegisterWindow::editSplit);
  connect(helpButton, &QToolButton::clicked, this, &RegisterWindow::showHelp);
}

// ---- Opening and accounts ------------------------------------------------------

void RegisterWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show loads the window; later shows, such as restoring a minimised one, do
  // nothing more.
  if (shown_) return;
  shown_ = true;
  loadContents();
}

bool RegisterWindow::mayOpen(TDModule& dm) {
  // Opening is refused only when the database is open and holds no accounts; with a closed
  // database loadContents reports it instead.
  if (!dm.connection.isOpen() || !RegisterEditor::readAccounts(dm.connection, dm.reader).empty()) return true;
  ErrorMsg(QString::fromUtf8(RegisterEditor::kNoAccounts));
  return false;
}

void RegisterWindow::loadContents() {
  if (!dm_.connection.isOpen()) {
    ErrorMsg("Andmebaas ei ole avatud");
    // The close is deferred (see closeWindow), since this runs inside showEvent.
    closeWindow();
    return;
  }
  reloadChoosers();
  std::vector<RegisterAccount> accounts;
  // After a failed read the message is already shown and opened_ stays false, so reloadEntries and
  // reloadExpenseTrees do nothing.
  if (!readAccounts(accounts)) return;
  const RegisterEditor::Outcome opened = editor_->open(std::move(accounts));
  // A negative account means the editor found no account to open, and its message says why.
  if (editor_->account() < 0) {
    ErrorMsg(opened.message);
    closeWindow();
    return;
  }
  opened_ = true;
  // true reads the balance as well, since the first account has just been shown.
  showOutcome(opened, true);
}

// Accounts in the database's order, into both choosers.
bool RegisterWindow::readAccounts(std::vector<RegisterAccount>& accounts) {
  try {
    accounts = RegisterEditor::readAccounts(dm_.connection, dm_.reader);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  // Clearing and filling the choosers raises currentIndexChanged; the guard keeps those from
  // reaching accountChosen and setOtherAccount.
  refreshing_ = true;
  AccountCombo->clear();
  otherAccountCombo->clear();
  for (const RegisterAccount& a : accounts) {
    AccountCombo->addItem(a.name, a.id);
    otherAccountCombo->addItem(a.name, a.id);
  }
  refreshing_ = false;
  // Moving rows needs a second account to move them to.
  moveAllowed_ = accounts.size() > 1;
  moveAction->setEnabled(moveAllowed_);
  return true;
}

void RegisterWindow::closeWindow() {
  opened_ = false;
  // The close runs from the event loop after the current call has returned, and the timer is
  // dropped if the window is gone first; inside an MDI area the sub-window around the window is
  // closed.
  QTimer::singleShot(0, this, [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
  });
}

// The combo's index is handed over as it is; the combo holds the accounts in the order
// readAccounts gave them.
void RegisterWindow::accountChosen() { showOutcome(editor_->chooseAccount(AccountCombo->currentIndex()), true); }

void RegisterWindow::reloadAccounts() {
  if (!dm_.connection.isOpen()) return;
  std::vector<RegisterAccount> accounts;
  if (!readAccounts(accounts)) return;
  const RegisterEditor::Outcome changed = editor_->accountsChanged(std::move(accounts));
  // After the accounts changed the open account may be gone, with none left to show.
  if (editor_->account() < 0) {
    ErrorMsg(changed.message);
    closeWindow();
    return;
  }
  showOutcome(changed, true);  // the opening balance may have changed
}

void RegisterWindow::reloadEntries() {
  // Before a successful open there is no list to read again.
  if (!opened_) return;
  showOutcome(editor_->entriesChanged(), true);
}

void RegisterWindow::reloadChoosers() {
  QSortFilterProxyModel& categories = dm_.sortedCategories();
  incomeCategory->reload(categories, kindIncome);
  expenseCategory->reload(categories, kindExpense);
}

void RegisterWindow::reloadExpenseTrees() {
  if (!opened_) return;
  // The choosers are reloaded before the editor hears of the change, so refresh's selectId finds
  // the category in the new tree.
  reloadChoosers();
  editor_->categoriesChanged();
  refresh();
}

void RegisterWindow::follow(const db::BookChanges& changes, bool standingOrders) {
  // Heard in the middle of somebody's commit: a failure to read stays here.
  try {
    if (changes.has(db::BookPart::Categories)) reloadExpenseTrees();
    if (changes.has(db::BookPart::Accounts)) {
      reloadAccounts();  // reads the rows again as well
      return;
    }
    // A standing-orders window reloads on standing-order changes only; any other window only when
    // the change touches its own account's entries.
    if (standingOrders ? changes.has(db::BookPart::StandingOrders) : changes.touchesEntriesOf(currentAccountId()))
      reloadEntries();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  }
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
  try {
    // A failure is shown, but the window still closes: the event is passed on unchanged.
    editor_->close();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  }
  correspondentEdit->clearSuggestions();
  QWidget::closeEvent(event);
}

void RegisterWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    showHelp();
    return;
  }
  // Enter saves and Escape discards, as OK and Katkesta of a dialog do.
  const bool inEditor = Editor->isAncestorOf(focusWidget());
  // Enter saves only while OK is enabled, that is while the entry is modified; otherwise it goes
  // on to the base class.
  if (inEditor && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && okButton->isEnabled()) {
    saveEntry();
    return;
  }
  if (inEditor && event->key() == Qt::Key_Escape && cancelButton->isEnabled()) {
    discardEntry();
    return;
  }
  // Other keys, and Enter or Escape outside the editor, go on to QWidget.
  QWidget::keyPressEvent(event);
}

void RegisterWindow::showHelp() { RunHelp(kHelpBaseName, HELP_CONTEXT, helpContext_); }

// ---- Showing the editor's state ---------------------------------------------------------

void RegisterWindow::showOutcome(const RegisterEditor::Outcome& outcome, bool total) {
  // Refresh first, then the balance, then the message, so a message box opens over a window that
  // already shows the outcome.
  refresh();
  if (total) showTotal();
  if (!outcome.message.isEmpty()) ErrorMsg(outcome.message);
}

namespace {
void setText(QLineEdit* edit, const QString& text) {
  // An unchanged text is not set again, so the field keeps its cursor position and raises no
  // textChanged.
  if (edit->text() != text) edit->setText(text);
}
}  // namespace

void RegisterWindow::refresh() {
  const RegisterEditor& e = *editor_;
  const EditorFields& f = e.fields();
  // Everything written below raises change signals; the guard keeps them all from the editor,
  // onTabChanged included.
  refreshing_ = true;
  AccountCombo->setCurrentIndex(e.account());
  otherAccountCombo->setCurrentIndex(f.otherAccount);
  Pages->setCurrentIndex(tabOfKind(e.kind()));
  showKindFields();
  setText(dateEdit, f.date);
  setText(correspondentEdit, f.corresp);
  setText(detailsEdit, f.details);
  if (amountEdit->text() != f.amount) amountEdit->setText(f.amount);
  if (e.kind() != kindTransfer) {
    CategoryCombo* c = chooser();
    // A category with an id is selected by id; without one the free text is set when the chooser
    // still holds a category or shows other text, so a cleared category (id 0, empty text) clears
    // the chooser.
    if (f.categoryId > 0) {
      if (c->categoryId() != f.categoryId) c->selectId(f.categoryId);
    } else if (c->hasCategory() || c->text() != f.category) {
      c->setText(f.category);
    }
  }
  // A period index beyond the chooser's items is left unshown.
  if (f.period != Period->currentIndex() && f.period < Period->count()) Period->setCurrentIndex(f.period);
  // The suggestions change only with a new entry, a save or a discard.
  if (correspondentEdit->suggestions() != e.suggestions()) correspondentEdit->setSuggestions(e.suggestions());
  // The list follows the row the editor shows; a new entry is no row of it yet.
  if (e.row() >= 0) {
    // goTo changes the current row, which the guard keeps from calling showCurrentRow again.
    if (Grid->currentRow() != e.row()) Grid->goTo(e.row());
  } else if (Grid->currentIndex().isValid()) {
    // The selection is cleared so that no row looks as if it were the entry being edited.
    Grid->selectionModel()->clear();
  }
  refreshing_ = false;
  // After the guard is lifted, the buttons follow whether the entry is modified.
  updateEditButtons();
}

void RegisterWindow::focusNewEntry() {
  if (!editor_->isNew()) return;
  // A new transfer begins at the other account, any other kind at the payee.
  if (editor_->kind() == kindTransfer) otherAccountCombo->setFocus();
  else correspondentEdit->setFocus();
}

// ---- Balance ----------------------------------------------------------------------

void RegisterWindow::showTotal() {
  std::optional<BalanceLine> b;
  try {
    b = editor_->readBalance();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  // No balance line: the labels keep their previous text.
  if (!b) return;
  // Kokku names the total of a filtered list; Jääk names the account's balance.
  balanceLabel->setText(b->filtered ? "Kokku:" : "Jääk:");
  Total->setText(b->value.toText());
  // Split-line conditions leave no total that could be told correctly.
  balanceLabel->setVisible(b->shown && balanceShown_);
  Total->setVisible(b->shown && balanceShown_);
}

void RegisterWindow::applyFilter(const RegisterFilter& filter) { showOutcome(editor_->applyFilter(filter), true); }

const RegisterFilter& RegisterWindow::currentFilter() const { return editor_->filter(); }

// ---- Following the list ------------------------------------------------------------

int RegisterWindow::currentRow() const { return editor_->row(); }
// The window keeps no entry state of its own: each of these asks the editor.
bool RegisterWindow::isNewEntry() const { return editor_->isNew(); }
qint64 RegisterWindow::editedRowId() const { return editor_->editedRowId(); }
bool RegisterWindow::modified() const { return editor_->modified(); }
int RegisterWindow::currentKind() const { return editor_->kind(); }
int RegisterWindow::currentAccountId() const { return editor_->accountId(); }

CategoryCombo* RegisterWindow::chooser() const {
  // Any kind other than income, transfer included, gets the expense chooser.
  return currentKind() == kindIncome ? incomeCategory : expenseCategory;
}

// The editor decides what the row shows; the window only shows the outcome.
void RegisterWindow::showCurrentRow() { showOutcome(editor_->showRow(Grid->currentRow())); }

void RegisterWindow::updateEditButtons() {
  // The account cannot be changed while an entry has unsaved changes.
  const bool modified = this->modified();
  okButton->setEnabled(modified);
  cancelButton->setEnabled(modified);
  AccountCombo->setEnabled(!modified);
}

bool RegisterWindow::saveIfEntered() {
  if (!editor_->modified()) return true;  // nothing to save: moving on costs nothing
  // Leaving saves the entry, which may change the balance, so it is read again; left.ok false
  // keeps the user on the row or tab.
  const RegisterEditor::Outcome left = editor_->leaveEntry();
  showOutcome(left, true);
  return left.ok;
}

// ---- Tabs ---------------------------------------------------------------------------

void RegisterWindow::onTabChanged(int tab) {
  // Tab changes made by refresh are ignored, and -1 is what the bar reports when it has no current
  // tab.
  if (refreshing_ || tab < 0) return;
  // A refused save keeps the tab of the entry being left.
  showOutcome(editor_->chooseKind(Pages->tabData(tab).toInt()), true);
  // Focus moves only when the editor began a new entry.
  focusNewEntry();
}

void RegisterWindow::tabClicked() {
  // A click on the tab already active starts a new entry of its kind.
  showOutcome(editor_->clickKind(), true);
  focusNewEntry();
}

void RegisterWindow::clickTab(int tab) {
  // A change of tab goes through currentChanged and onTabChanged, and the active tab through
  // tabClicked, as a mouse click would.
  if (tab != Pages->currentIndex()) Pages->setCurrentIndex(tab);
  else tabClicked();
}

void RegisterWindow::showKindFields() {
  const int kind = currentKind();
  const bool transfer = kind == kindTransfer;
  // The label and its mnemonic follow the kind: the payer for income, the payee otherwise.
  CorrespLabel->setText(kind == kindIncome ? "&Maksja:" : "Saa&ja:");
  CorrespLabel->setVisible(!transfer);
  correspondentEdit->setVisible(!transfer);
  otherAccountLabel->setVisible(transfer);
  otherAccountCombo->setVisible(transfer);
  categoryLabel->setVisible(!transfer);
  splitButton->setVisible(!transfer);
  incomeCategory->setVisible(kind == kindIncome);
  expenseCategory->setVisible(kind == kindExpense);
  // The label's buddy is the one chooser shown.
  categoryLabel->setBuddy(kind == kindIncome ? static_cast<QWidget*>(incomeCategory) : expenseCategory);
}

// ---- Editing --------------------------------------------------------------------------

void RegisterWindow::takeSuggestion(const Suggestion& s) {
  // The editor fills the entry from the suggestion; refresh then shows the new fields without
  // reading the balance.
  editor_->acceptSuggestion({s.name, s.expense, s.amount, s.details});
  refresh();
}

bool RegisterWindow::saveEntry() {
  // Disabled at once against a second press; the closing updateEditButtons in refresh enables it
  // again when the entry is still modified after a failed save.
  okButton->setEnabled(false);  // no second save of the same entry
  const RegisterEditor::Outcome saved = editor_->save();
  showOutcome(saved, true);
  return saved.ok;
}

void RegisterWindow::discardEntry() { showOutcome(editor_->discard()); }

void RegisterWindow::editSplit() {
  try {
    SplitDialog split(dm_.sortedCategories(), this);
    // An amount that cannot be read gives the split editor a zero total.
    split.setTotalAmount(ReadAmount(editor_->fields().amount).value_or(Money()));
    // The split button is hidden for transfers, so any kind but income is split as an expense.
    split.setInOut(currentKind() == kindIncome ? kindIncome : kindExpense);
    for (const SplitLine& l : editor_->splitToEdit()) split.addRow(l.expense, l.amount);
    // A set runner replaces exec, and its result is read the same way.
    const int rc = splitRunner() ? splitRunner()(split) : split.exec();
    if (rc != QDialog::Accepted) return;
    // The editor takes the split's total and lines; refresh shows them without reading the
    // balance.
    editor_->takeSplit(split.totalAmount(), split.chosenRows());
    refresh();
  } catch (const std::exception& e) {
    // A failure inside the split editor leaves the entry as it was.
    LogError(QStringLiteral("split editor"), e);
  }
}

// The same path as a click on the row, the question about leaving included.
void RegisterWindow::userMoveTo(int row) { Grid->userMoveTo(row); }

}  // namespace sentor
