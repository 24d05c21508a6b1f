#include "register/RegisterWindow.h"

#include "common/Common.h"
#include "common/Formats.h"
#include "common/Log.h"
#include "core/DModule.h"
#include "core/CategoryTree.h"
#include "core/Notifications.h"
#include "register/CategoryCombo.h"
#include "register/CorrespEdit.h"
#include "register/DateEdit.h"
#include "register/FilterDialog.h"
#include "register/MoneyEdit.h"
#include "register/RegisterModel.h"
#include "register/RegisterView.h"
#include "register/SplitDialog.h"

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

RegisterWindow::SplitRunner& splitRunner() {
  static RegisterWindow::SplitRunner r;
  return r;
}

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
      if (sameTab) w_->PagesMouseUp();
    }
    return QObject::eventFilter(o, e);
  }

 private:
  RegisterWindow* w_;
  QTabBar* bar_;
  int pressed_ = -1;
  int current_ = -1;
};

}  // namespace

void RegisterWindow::SetSplitRunner(SplitRunner runner) { splitRunner() = std::move(runner); }

RegisterWindow::RegisterWindow(TDModule& dm, QWidget* parent) : RegisterWindow(dm, RegisterSetup(), parent) {}

RegisterWindow::RegisterWindow(TDModule& dm, RegisterSetup setup, QWidget* parent)
    : QWidget(parent), dm_(dm),
      editor_(std::make_unique<RegisterEditor>(dm.IBConn, setup.tables, setup.periods)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(setup.caption);
  helpContext_ = setup.helpContext;
  // Named as the choosers show them: from the shared tree, in the kind's branch.
  editor_->SetCategoryNames([&dm](int kind, int id) {
    const CategoryTree& tree = dm.Categories();
    const int at = tree.IndexOf(id);
    const int direction = kind == kindIncome ? 1 : -1;
    return at >= 0 && tree.Node(at).direction == direction ? tree.Node(at).label : QString();
  });
  build(setup);
}

// The list's model belongs to the editor, which goes before the child widgets.
RegisterWindow::~RegisterWindow() { Grid->setModel(nullptr); }

void RegisterWindow::build(const RegisterSetup& setup) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(6, 6, 6, 6);
  lay->setSpacing(6);

  // Top panel: account chooser and tool buttons.
  auto* top = new QHBoxLayout;
  KontoLabel = new QLabel("Konto: ", this);
  KontoLabel->setObjectName("KontoLabel");
  QFont bold = KontoLabel->font();
  bold.setBold(true);
  KontoLabel->setFont(bold);
  AccountCombo = new QComboBox(this);
  AccountCombo->setObjectName("AccountCombo");
  AccountCombo->setMinimumWidth(240);
  KontoLabel->setBuddy(AccountCombo);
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
  connect(BFilter, &QToolButton::clicked, this, &RegisterWindow::BFilterClick);
  connect(BExport, &QToolButton::clicked, this, &RegisterWindow::BExportClick);
  BFilter->setVisible(setup.filterAndExport);
  BExport->setVisible(setup.filterAndExport);
  top->addWidget(KontoLabel);
  top->addWidget(AccountCombo);
  top->addSpacing(12);
  top->addWidget(BFilter);
  top->addWidget(BExport);
  top->addWidget(BHelp);
  top->addStretch(1);
  lay->addLayout(top);

  // The list.
  Model = &editor_->list();
  Grid = new RegisterView(this);
  Grid->setObjectName("Grid");
  Grid->setRegisterModel(Model);
  QHeaderView* h = Grid->horizontalHeader();
  const QFontMetrics fm = Grid->fontMetrics();
  h->setSectionResizeMode(RegisterModel::colDate, QHeaderView::Fixed);
  h->resizeSection(RegisterModel::colDate, fm.horizontalAdvance("00.00.00000") + 16);
  h->setSectionResizeMode(RegisterModel::colName, QHeaderView::Interactive);
  h->resizeSection(RegisterModel::colName, fm.horizontalAdvance("M") * 20);
  h->setSectionResizeMode(RegisterModel::colDetails, QHeaderView::Stretch);
  h->setSectionResizeMode(RegisterModel::colAmount, QHeaderView::Fixed);
  h->resizeSection(RegisterModel::colAmount, fm.horizontalAdvance("-000 000 000,00") + 20);
  Grid->beforeLeave = [this] { return SaveIfEntered(); };
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!refreshing_ && current.isValid()) QTransfersAfterScroll();
          });
  PopupMenu1 = new QMenu(this);
  Kustuta1 = PopupMenu1->addAction("&Kustuta");
  Kustuta1->setObjectName("Kustuta1");
  Kustuta1->setShortcut(QKeySequence(Qt::Key_Delete));
  Kustuta1->setStatusTip("Kustuta valitud read");
  Kustuta1->setToolTip("Kustuta valitud read");
  Teisalda = PopupMenu1->addAction("&Teisalda teise konto alla");
  Teisalda->setObjectName("Teisalda");
  Teisalda->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  Teisalda->setStatusTip("Vaheta valitud ridade konto");
  Teisalda->setToolTip("Vaheta valitud ridade konto");
  // Del and Ctrl+T act on the list only, never while typing in the editor.
  Kustuta1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Teisalda->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Teisalda->setEnabled(false);  // until a second account is known
  connect(Kustuta1, &QAction::triggered, this, &RegisterWindow::Kustuta1Click);
  connect(Teisalda, &QAction::triggered, this, &RegisterWindow::TeisaldaClick);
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
  acLabel1->setObjectName("acLabel1");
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
  balance->addSpacing(style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
  lay->addLayout(balance);
  balanceShown_ = setup.balance;
  acLabel1->setVisible(balanceShown_);
  Total->setVisible(balanceShown_);

  // The editor: a tab strip over one set of fields.
  Pages = new QTabBar(this);
  Pages->setObjectName("Pages");
  Pages->setExpanding(false);
  Pages->setDrawBase(false);
  Pages->addTab(style()->standardIcon(QStyle::SP_ArrowRight), "Sissetulek");
  Pages->setTabData(tabIncome, kindIncome);
  Pages->addTab(style()->standardIcon(QStyle::SP_ArrowLeft), "Väljaminek");
  Pages->setTabData(tabExpense, kindExpense);
  Pages->addTab(style()->standardIcon(QStyle::SP_BrowserReload), "Ülekanne");
  Pages->setTabData(tabTransfer, kindTransfer);
  Pages->installEventFilter(new TabClickFilter(this, Pages));
  connect(Pages, &QTabBar::currentChanged, this, &RegisterWindow::onTabChanged);
  lay->addWidget(Pages);

  Editor = new QFrame(this);
  Editor->setObjectName("Editor");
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
  PeriodLabel = label("Pe&riood:");
  PeriodLabel->setObjectName("PeriodLabel");
  Period = new QComboBox(Editor);
  Period->setObjectName("Period");
  PeriodLabel->setBuddy(Period);
  for (const auto& [text, code] : setup.periods) Period->addItem(text, code);
  PeriodLabel->setVisible(!setup.periods.empty());
  Period->setVisible(!setup.periods.empty());

  CorrespLabel = label("&Maksja:");
  CorrespLabel->setObjectName("CorrespLabel");
  Corresp1 = new CorrespEdit(Editor);
  Corresp1->setObjectName("Corresp1");
  Corresp1->setToolTip("Maksja nimi");
  Corresp1->setMaxLength(100);
  CorrespLabel->setBuddy(Corresp1);
  Konto2Label = label("Ko&nto:");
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
  BJaota = new QPushButton("Ja&ota", Editor);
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
  g->setColumnMinimumWidth(2, 24);
  g->setColumnStretch(4, 3);
  lay->addWidget(Editor);

  setTabOrder(Date1, Period);
  setTabOrder(Period, Corresp1);
  setTabOrder(Corresp1, Konto2);
  setTabOrder(Konto2, Amount1);
  setTabOrder(Amount1, Tree1);
  setTabOrder(Tree1, Tree2);
  setTabOrder(Tree2, BJaota);
  setTabOrder(BJaota, Details1);
  setTabOrder(Details1, BOK1);
  setTabOrder(BOK1, BCancel1);

  // The user's changes go to the editor; the window's own filling does not.
  auto edited = [this](auto&& apply) {
    return [this, apply] {
      if (refreshing_) return;
      apply();
      UpdateEditButtons();
    };
  };
  connect(AccountCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (!refreshing_) AccountComboChange();
  });
  connect(Date1, &QLineEdit::textChanged, this, edited([this] { editor_->SetDate(Date1->text()); }));
  connect(Corresp1, &QLineEdit::textChanged, this, edited([this] { editor_->SetCorresp(Corresp1->text()); }));
  connect(Details1, &QLineEdit::textChanged, this, edited([this] { editor_->SetDetails(Details1->text()); }));
  connect(Amount1, &MoneyEdit::changed, this, edited([this] { editor_->SetAmount(Amount1->text()); }));
  for (CategoryCombo* tree : {Tree1, Tree2})
    connect(tree, &CategoryCombo::changed, this, edited([this, tree] {
              if (tree == chooser()) editor_->SetCategory(tree->categoryId(), tree->text());
            }));
  connect(Period, qOverload<int>(&QComboBox::currentIndexChanged), this,
          edited([this] { editor_->SetPeriod(Period->currentIndex()); }));
  // The other account of a transfer is as much a part of it as its amount.
  connect(Konto2, qOverload<int>(&QComboBox::currentIndexChanged), this,
          edited([this] { editor_->SetOtherAccount(Konto2->currentIndex()); }));
  connect(Corresp1, &CorrespEdit::suggestionAccepted, this, &RegisterWindow::Corresp1Accept);
  connect(BOK1, &QPushButton::clicked, this, [this] { BOK1Click(); });
  connect(BCancel1, &QPushButton::clicked, this, &RegisterWindow::BCancel1Click);
  connect(BJaota, &QPushButton::clicked, this, &RegisterWindow::BJaotaClick);
  connect(BHelp, &QToolButton::clicked, this, &RegisterWindow::BHelpClick);

  PagesChange();
  UpdateEditButtons();
}

// ---- Opening and accounts ------------------------------------------------------

void RegisterWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

bool RegisterWindow::MayOpen(TDModule& dm) {
  if (!dm.IBConn.isOpen() || !RegisterEditor::ReadAccounts(dm.IBConn, dm.Trans).empty()) return true;
  ErrorMsg(RegisterEditor::kNoAccounts);
  return false;
}

void RegisterWindow::FormShow() {
  if (!dm_.IBConn.isOpen()) {
    ErrorMsg("Andmebaas ei ole avatud");
    closeWindow();
    return;
  }
  reloadChoosers();
  std::vector<RegisterAccount> accounts;
  if (!readAccounts(accounts)) return;
  const RegisterEditor::Outcome opened = editor_->Open(std::move(accounts));
  if (editor_->account() < 0) {
    ErrorMsg(opened.message);
    closeWindow();
    return;
  }
  opened_ = true;
  showOutcome(opened, true);
  if (!filter_) filter_ = new FilterDialog(dm_.SortedCategories(), this);
}

// Accounts in the database's order, into both choosers.
bool RegisterWindow::readAccounts(std::vector<RegisterAccount>& accounts) {
  try {
    accounts = RegisterEditor::ReadAccounts(dm_.IBConn, dm_.Trans);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  refreshing_ = true;
  AccountCombo->clear();
  Konto2->clear();
  for (const RegisterAccount& a : accounts) {
    AccountCombo->addItem(a.name, a.id);
    Konto2->addItem(a.name, a.id);
  }
  refreshing_ = false;
  moveAllowed_ = accounts.size() > 1;
  Teisalda->setEnabled(moveAllowed_);
  return true;
}

void RegisterWindow::closeWindow() {
  opened_ = false;
  QTimer::singleShot(0, this, [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
  });
}

void RegisterWindow::AccountComboChange() { showOutcome(editor_->ChooseAccount(AccountCombo->currentIndex()), true); }

void RegisterWindow::ReloadAccounts() {
  if (!dm_.IBConn.isOpen()) return;
  std::vector<RegisterAccount> accounts;
  if (!readAccounts(accounts)) return;
  const RegisterEditor::Outcome changed = editor_->AccountsChanged(std::move(accounts));
  if (editor_->account() < 0) {
    ErrorMsg(changed.message);
    closeWindow();
    return;
  }
  showOutcome(changed, true);  // the opening balance may have changed
}

void RegisterWindow::ReloadEntries() {
  if (!opened_) return;
  showOutcome(editor_->EntriesChanged(), true);
}

void RegisterWindow::reloadChoosers() {
  QSortFilterProxyModel& categories = dm_.SortedCategories();
  Tree1->Reload(categories, kindIncome);
  Tree2->Reload(categories, kindExpense);
}

void RegisterWindow::ReloadExpenseTrees() {
  if (!opened_) return;
  reloadChoosers();
  editor_->CategoriesChanged();
  refresh();
}

bool RegisterWindow::event(QEvent* event) {
  if (event->type() == NotifyEvent::eventType()) {
    const int message = static_cast<NotifyEvent*>(event)->message();
    if (message == ExpenseTypesChanged) ReloadExpenseTrees();
    else if (message == AccountsChanged) ReloadAccounts();
    else if (message == EntriesChanged) ReloadEntries();
    return true;
  }
  return QWidget::event(event);
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
  try {
    editor_->Close();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  }
  Corresp1->clearSuggestions();
  QWidget::closeEvent(event);
}

void RegisterWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    BHelpClick();
    return;
  }
  // Enter saves and Escape discards, as OK and Katkesta of a dialog do.
  const bool inEditor = Editor->isAncestorOf(focusWidget());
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

void RegisterWindow::BHelpClick() { RunHelp(kHelpBaseName, HELP_CONTEXT, helpContext_); }

// ---- Showing the editor's state ---------------------------------------------------------

void RegisterWindow::showOutcome(const RegisterEditor::Outcome& outcome, bool total) {
  refresh();
  if (total) ShowTotal();
  if (!outcome.message.isEmpty()) ErrorMsg(outcome.message);
}

namespace {
void setText(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}
}  // namespace

void RegisterWindow::refresh() {
  const RegisterEditor& e = *editor_;
  const EditorFields& f = e.fields();
  refreshing_ = true;
  AccountCombo->setCurrentIndex(e.account());
  Konto2->setCurrentIndex(f.otherAccount);
  Pages->setCurrentIndex(tabOfKind(e.kind()));
  PagesChange();
  setText(Date1, f.date);
  setText(Corresp1, f.corresp);
  setText(Details1, f.details);
  if (Amount1->text() != f.amount) Amount1->setText(f.amount);
  if (e.kind() != kindTransfer) {
    CategoryCombo* c = chooser();
    if (f.categoryId > 0) {
      if (c->categoryId() != f.categoryId) c->selectId(f.categoryId);
    } else if (c->hasCategory() || c->text() != f.category) {
      c->setText(f.category);
    }
  }
  if (f.period != Period->currentIndex() && f.period < Period->count()) Period->setCurrentIndex(f.period);
  // The suggestions change only with a new entry, a save or a discard.
  if (Corresp1->suggestions() != e.suggestions()) Corresp1->setSuggestions(e.suggestions());
  // The list follows the row the editor shows; a new entry is no row of it yet.
  if (e.row() >= 0) {
    if (Grid->currentRow() != e.row()) Grid->goTo(e.row());
  } else if (Grid->currentIndex().isValid()) {
    Grid->selectionModel()->clear();
  }
  refreshing_ = false;
  UpdateEditButtons();
}

void RegisterWindow::focusNewEntry() {
  if (!editor_->isNew()) return;
  if (editor_->kind() == kindTransfer) Konto2->setFocus();
  else Corresp1->setFocus();
}

// ---- Balance ----------------------------------------------------------------------

void RegisterWindow::ShowTotal() {
  std::optional<BalanceLine> b;
  try {
    b = editor_->ReadBalance();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  if (!b) return;
  acLabel1->setText(b->filtered ? "Kokku:" : "Jääk:");
  Total->setText(b->value.toText());
  // Split-line conditions leave no total that could be told correctly.
  acLabel1->setVisible(b->shown && balanceShown_);
  Total->setVisible(b->shown && balanceShown_);
}

void RegisterWindow::ApplyFilter(const RegisterFilter& filter) { showOutcome(editor_->ApplyFilter(filter), true); }

const RegisterFilter& RegisterWindow::CurrentFilter() const { return editor_->filter(); }

// ---- Following the list ------------------------------------------------------------

int RegisterWindow::CurrentRow() const { return editor_->row(); }
bool RegisterWindow::IsNewEntry() const { return editor_->isNew(); }
qint64 RegisterWindow::EditedRowId() const { return editor_->editedRowId(); }
bool RegisterWindow::Modified() const { return editor_->modified(); }
int RegisterWindow::CurrentKind() const { return editor_->kind(); }
int RegisterWindow::CurrentAccountId() const { return editor_->accountId(); }

CategoryCombo* RegisterWindow::chooser() const { return CurrentKind() == kindIncome ? Tree1 : Tree2; }

void RegisterWindow::QTransfersAfterScroll() { showOutcome(editor_->ShowRow(Grid->currentRow())); }

void RegisterWindow::UpdateEditButtons() {
  const bool modified = Modified();
  BOK1->setEnabled(modified);
  BCancel1->setEnabled(modified);
  AccountCombo->setEnabled(!modified);
}

bool RegisterWindow::SaveIfEntered() {
  if (!editor_->modified()) return true;  // nothing to save: moving on costs nothing
  const RegisterEditor::Outcome left = editor_->LeaveEntry();
  showOutcome(left, true);
  return left.ok;
}

// ---- Tabs ---------------------------------------------------------------------------

void RegisterWindow::onTabChanged(int tab) {
  if (refreshing_ || tab < 0) return;
  // A refused save keeps the tab of the entry being left.
  showOutcome(editor_->ChooseKind(Pages->tabData(tab).toInt()), true);
  focusNewEntry();
}

void RegisterWindow::PagesMouseUp() {
  showOutcome(editor_->ClickKind(), true);
  focusNewEntry();
}

void RegisterWindow::ClickTab(int tab) {
  if (tab != Pages->currentIndex()) Pages->setCurrentIndex(tab);
  else PagesMouseUp();
}

void RegisterWindow::PagesChange() {
  const int kind = CurrentKind();
  const bool transfer = kind == kindTransfer;
  CorrespLabel->setText(kind == kindIncome ? "&Maksja:" : "Saa&ja:");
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

void RegisterWindow::Corresp1Accept(const Suggestion& s) {
  editor_->AcceptSuggestion({s.name, s.expense, s.amount, s.details});
  refresh();
}

bool RegisterWindow::BOK1Click() {
  BOK1->setEnabled(false);  // no second save of the same entry
  const RegisterEditor::Outcome saved = editor_->Save();
  showOutcome(saved, true);
  return saved.ok;
}

void RegisterWindow::BCancel1Click() { showOutcome(editor_->Discard()); }

void RegisterWindow::BJaotaClick() {
  try {
    SplitDialog split(dm_.SortedCategories(), this);
    split.SetTotalAmount(ReadAmount(editor_->fields().amount).value_or(Money()));
    split.SetInOut(CurrentKind() == kindIncome ? kindIncome : kindExpense);
    for (const SplitLine& l : editor_->SplitToEdit()) split.AddRow(l.expense, l.amount);
    const int rc = splitRunner() ? splitRunner()(split) : split.exec();
    if (rc != QDialog::Accepted) return;
    editor_->TakeSplit(split.TotalAmount(), split.ChosenRows());
    refresh();
  } catch (const std::exception& e) {
    // A failure inside the split editor leaves the entry as it was.
    LogError(QStringLiteral("split editor"), e);
  }
}

void RegisterWindow::UserMoveTo(int row) { Grid->userMoveTo(row); }

}  // namespace sentor
