/*
 * Divides one total over several category rows, with amounts kept as doubles and compared in whole
 * cents. Each row is a category chooser, an amount field and a delete button, placed by hand
 * inside a scrolled content widget. A deleted row is only hidden, so row indexes never shift and
 * every loop skips hidden rows. recalculate sums the visible rows into RowSum_, compares them with
 * TotalAmount_ and shows the difference in a LeftoverLine, whose number can be clicked and retyped
 * to change the total. OK needs the rows to match the total, or the total to follow them, and a
 * category on every row that has an amount.
 */
#include "register/Split.h"

#include "common/Common.h"
#include "common/Formats.h"
#include "register/CategoryCombo.h"
#include "register/MoneyEdit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

namespace sentor {

namespace {
// RoundMoney is applied first and the result is then rounded to the nearest whole cent, so the
// comparisons in this file work on integers: 12.5 becomes 1250.
long long cents(double v) { return std::llround(RoundMoney(v) * 100); }
const char* const kGreen = "#008000";
const char* const kRed = "#d00000";
}  // namespace

// The whole euros are written first, and the cents only when there are any, with one trailing zero
// dropped. For example, 12.50 gives 1250 cents, then "12" plus ".50", then "12.5". -20.05 keeps
// both digits as "-20.05", and 40 stays "40". The sign is taken from the rounded cents, so a value
// that rounds to 0 gets no minus.
QString ShortAmount(double v) {
  const long long c = cents(v);
  const long long a = std::llabs(c);
  QString s = QString::number(a / 100);
  if (a % 100 != 0) {
    s += '.' + QString::number(a % 100).rightJustified(2, '0');
    if (s.endsWith('0')) s.chop(1);
  }
  return c < 0 ? "-" + s : s;
}

// ---- Leftover line -------------------------------------------------------------

LeftoverLine::LeftoverLine(QWidget* parent)
    : QWidget(parent), link_(new QLabel(this)), edit_(new QLineEdit(this)) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(4);
  auto* before = new QLabel("Jagamata on veel", this);
  auto* after = new QLabel("eurot", this);
  link_->setTextFormat(Qt::RichText);
  link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  link_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit_->setAlignment(Qt::AlignRight);
  edit_->setFixedWidth(80);
  // The filter lets Escape cancel the edit and a loss of focus commit it; see eventFilter.
  edit_->installEventFilter(this);
  edit_->hide();
  // The link and the editor sit in the same slot between the two labels, and only one of them is
  // shown at a time.
  lay->addWidget(before);
  lay->addWidget(link_);
  lay->addWidget(edit_);
  lay->addWidget(after);
  setToolTip("Kui soovite summat muuta, siis klikake allajoonitud numbril");
  QFont f = font();
  f.setBold(true);
  setFont(f);
  connect(link_, &QLabel::linkActivated, this, [this] { startEdit(); });
  connect(edit_, &QLineEdit::returnPressed, this, [this] { finishEdit(true); });
  // number_ and the link text are set before the first recalculation.
  setValue(0);
}

// The number is a rich-text link so that a click on it raises linkActivated. It turns red only
// when it is below zero in whole cents, so -0.001 shows a green "0". The minimum width follows the
// width of the number's text plus a small margin, so the layout cannot squeeze it.
void LeftoverLine::setValue(double v) {
  number_ = ShortAmount(v);
  negative_ = cents(v) < 0;
  link_->setText(QString("<a href=\"summa\" style=\"color:%1\">%2</a>").arg(negative_ ? kRed : kGreen, number_));
  link_->setMinimumWidth(link_->fontMetrics().horizontalAdvance(number_) + 6);
  adjustSize();
}

QString LeftoverLine::number() const { return number_; }
QString LeftoverLine::text() const { return "Jagamata on veel " + number_ + " eurot"; }

// The guard keeps a second click from restarting an edit. The dialog is asked to lay out again
// because the line changes width while it stays right-aligned under the amounts.
void LeftoverLine::startEdit() {
  if (editing_) return;
  editing_ = true;
  edit_->setText(number_);
  link_->hide();
  edit_->show();
  adjustSize();
  if (auto* split = qobject_cast<TFSplit*>(window())) split->relayout();
  edit_->selectAll();
  edit_->setFocus();
}

// editing_ is cleared first. If the editor then loses focus while being hidden after Return, the
// FocusOut that follows returns early and editDone is emitted only once. Escape passes keep as
// false and drops the text.
void LeftoverLine::finishEdit(bool keep) {
  if (!editing_) return;
  editing_ = false;
  edit_->hide();
  link_->show();
  adjustSize();
  if (auto* split = qobject_cast<TFSplit*>(window())) split->relayout();
  if (keep) emit editDone(edit_->text());
}

bool LeftoverLine::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    // Escape is consumed here. Otherwise it would reach the dialog and reject the whole split
    // instead of only this edit.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      finishEdit(false);
      return true;
    }
    if (event->type() == QEvent::FocusOut) finishEdit(true);
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Split editor ---------------------------------------------------------------

TFSplit::TFSplit(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Summa jagamine");
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(8, 8, 8, 8);

  // The column titles are placed by hand at the x positions that layoutRows uses, because the rows
  // have no layout of their own.
  auto* header = new QWidget(this);
  header->setFixedHeight(20);
  auto* h1 = new QLabel("Liigitus", header);
  auto* h2 = new QLabel("Summa", header);
  QFont bold = h1->font();
  bold.setBold(true);
  h1->setFont(bold);
  h2->setFont(bold);
  h1->move(kTreeLeft + 2, 2);
  h2->setFixedWidth(kAmountWidth);
  h2->setAlignment(Qt::AlignRight);
  h2->move(kAmountLeft + 2 - 24, 2);  // over the amounts, clear of their calculator buttons
  lay->addWidget(header);

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  // The content keeps the size that layoutRows gives it, so the scroll area shows scroll bars once
  // the rows outgrow the view.
  ScrollBox->setWidgetResizable(false);
  content_ = new QWidget;
  ScrollBox->setWidget(content_);
  lay->addWidget(ScrollBox, 1);

  // The leftover line lives inside the scrolled content so that it can sit directly under the
  // lowest row.
  Leftover = new LeftoverLine(content_);
  Leftover->setObjectName("Leftover");
  connect(Leftover, &LeftoverLine::editDone, this, &TFSplit::LeftoverParamEditDone);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  BOK = new QPushButton("OK", this);
  BOK->setObjectName("BOK");
  BOK->setToolTip("Salvesta muudatused");
  // Only OK is the default button. The other buttons lose autoDefault so that focusing them does
  // not make them take Return.
  BOK->setDefault(true);
  BCancel = new QPushButton("Katkesta", this);
  BCancel->setObjectName("BCancel");
  BCancel->setToolTip("Tühista muudatused");
  BCancel->setAutoDefault(false);
  Button3 = new QPushButton("Spikker", this);
  Button3->setObjectName("Button3");
  Button3->setToolTip("Abiteave");
  Button3->setAutoDefault(false);
  bottom->addWidget(BOK);
  bottom->addWidget(BCancel);
  bottom->addWidget(Button3);
  lay->addLayout(bottom);
  connect(BOK, &QPushButton::clicked, this, &TFSplit::BOKClick);
  connect(BCancel, &QPushButton::clicked, this, &TFSplit::BCancelClick);
  connect(Button3, &QPushButton::clicked, this, &TFSplit::Button3Click);

  resize(kButtonLeft + kButtonSize + 50, 280);
  layoutRows();
}

void TFSplit::AddRow(int categoryId, double amount) {
  // n stays this row's index for the row's whole life, because rows are only hidden and never
  // removed. The delete button can therefore capture n directly.
  const int n = RowCount();
  auto* tree = new CategoryCombo(content_);
  tree->setObjectName(QString("Trees%1").arg(n));
  tree->setProperty("tag", n);
  tree->setPopupSize(QSize(kTreeWidth, 300));
  tree->setFixedSize(kTreeWidth, kRowHeight);
  // The chooser loads with the InOut_ set at this moment, so a later change does not reach rows
  // that already exist.
  tree->Reload(InOut_);
  auto* amountField = new MoneyEdit(content_);
  amountField->setObjectName(QString("Amounts%1").arg(n));
  amountField->setProperty("tag", n);
  amountField->setFixedSize(kAmountWidth, kRowHeight);
  auto* button = new QToolButton(content_);
  button->setObjectName(QString("Buttons%1").arg(n));
  button->setProperty("tag", n);
  button->setText("-");
  button->setToolTip("Kustuta rida");
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(kButtonSize, kButtonSize);
  Trees.push_back(tree);
  Amounts.push_back(amountField);
  Buttons.push_back(button);

  connect(tree, &CategoryCombo::left, this, [this, tree] { Amount1Exit(tree); });
  connect(amountField, &MoneyEdit::left, this, [this, amountField] { Amount1Exit(amountField); });
  connect(tree, &CategoryCombo::changed, this, &TFSplit::Tree1Change);
  connect(amountField, &MoneyEdit::changed, this, &TFSplit::Tree1Change);
  connect(button, &QToolButton::clicked, this, [this, n] { DeleteRowClick(n); });

  tree->show();
  amountField->show();
  button->show();
  layoutRows();
  // Focus and scrolling happen only once the dialog is showing; rows added before exec are just
  // placed.
  if (isVisible()) {
    tree->setFocus();
    ScrollBox->ensureWidgetVisible(amountField);
  }
  // A category id of 0 or less, or an amount of 0, leaves the field empty.
  if (categoryId > 0) tree->selectId(categoryId);
  if (amount != 0) amountField->setValue(amount);
}

// Visible rows one under another, the leftover line under the lowest amount.
// Every control of a row keeps the same pitch, so the delete buttons stay
// beside their rows however many there are.
void TFSplit::layoutRows() {
  int top = kTop;
  // Starting one gap above kTop puts the leftover line at kTop when no row is visible.
  int lastBottom = kTop - kGap;
  for (int i = 0; i < RowCount(); ++i) {
    if (!RowVisible(i)) continue;
    Trees[i]->move(kTreeLeft, top);
    Amounts[i]->move(kAmountLeft, top);
    // Centres the smaller button vertically within the row height.
    Buttons[i]->move(kButtonLeft, top + (kRowHeight - kButtonSize) / 2);
    lastBottom = top + kRowHeight;
    top += kRowHeight + kGap;
  }
  Leftover->adjustSize();
  // The right edge of the leftover line meets the right edge of the amount column, whatever width
  // the number gives it.
  Leftover->move(kAmountLeft + kAmountWidth - Leftover->width(), lastBottom + kGap);
  content_->resize(kButtonLeft + kButtonSize + 10, Leftover->y() + Leftover->height() + 10);
}

int TFSplit::RowCategory(int i) const { return Trees.at(i)->categoryId(); }
QString TFSplit::RowCategoryName(int i) const { return Trees.at(i)->hasCategory() ? Trees.at(i)->text() : QString(); }
double TFSplit::RowAmount(int i) const { return Amounts.at(i)->value(); }
bool TFSplit::RowVisible(int i) const { return !Amounts.at(i)->isHidden(); }

int TFSplit::VisibleRows() const {
  int n = 0;
  for (int i = 0; i < RowCount(); ++i) n += RowVisible(i) ? 1 : 0;
  return n;
}

// Returns -1 when every row is hidden; Amount1Exit checks for this before indexing.
int TFSplit::lowestVisibleRow() const {
  for (int i = RowCount() - 1; i >= 0; --i)
    if (RowVisible(i)) return i;
  return -1;
}

std::vector<SplitLine> TFSplit::ChosenRows() const {
  std::vector<SplitLine> out;
  for (int i = 0; i < RowCount(); ++i) {
    // A deleted row is both hidden and zeroed, so it can never pass this filter.
    if (!RowVisible(i) || !Trees[i]->hasCategory() || std::llabs(cents(RowAmount(i))) < 1) continue;
    out.push_back({RowCategory(i), RowAmount(i)});
  }
  return out;
}

// Differences under one cent are shown as 0. The caller still gets the unclamped difference. The
// layout is redone because the width of the leftover can change with its number.
double TFSplit::recalculate(bool showResult) {
  double sum = 0;
  for (int i = 0; i < RowCount(); ++i)
    if (RowVisible(i)) sum += RowAmount(i);
  RowSum_ = sum;
  const double d = TotalAmount_ - RowSum_;
  if (showResult) Leftover->setValue(std::llabs(cents(d)) >= 1 ? d : 0);
  layoutRows();
  return d;
}

// The chooser and the amount field of every row report here when they are left. Only leaving the
// lowest visible amount field while the rows are at least a cent below the total adds a row.
// Example: total 100, lowest row typed as 60, so d = 40, a new row holding 40 appears and the
// leftover shows 0. Rows above the total add nothing.
void TFSplit::Amount1Exit(QWidget* sender) {
  if (!sender) return;
  // This only refreshes RowSum_ and the difference; the leftover line is drawn after any row has
  // been added.
  const double d = recalculate(false);
  const int lowest = lowestVisibleRow();
  if (cents(d) >= 1 && lowest >= 0 && sender == Amounts[lowest]) {
    // Typing part of the amount into the last row offers a row for the rest.
    AddRow(0, 0);
    Amounts.back()->setValue(d);
  }
  recalculate(true);
}

void TFSplit::Tree1Change() { Modified_ = true; }

void TFSplit::DeleteRowClick(int row) {
  // Refusing the last visible row comes before the index check, so the message shows even for a
  // stale index.
  if (VisibleRows() <= 1) {
    ErrorMsg("Viimast rida ei saa kustutada");
    return;
  }
  if (row < 0 || row >= RowCount() || !RowVisible(row)) return;
  Trees[row]->hide();
  Amounts[row]->hide();
  Buttons[row]->hide();
  // Zeroing the hidden amount keeps it out of ChosenRows and of any sum that reads every row.
  Amounts[row]->setValue(0);
  recalculate(true);
}

// An unreadable entry leaves the total as it was and redraws the old number. Otherwise
// recalculate(false) refreshes RowSum_, and the total becomes the rows plus the typed value: rows
// summing 60 with 15 typed make the total 75, and 15 stays shown.
void TFSplit::LeftoverParamEditDone(const QString& text) {
  const std::optional<double> x = ReadAmount(text);
  if (!x) {
    ErrorMsg("Summa on sisestatud vigaselt");
    recalculate(true);
    return;
  }
  recalculate(false);
  TotalAmount_ = RowSum_ + *x;
  recalculate(true);
}

void TFSplit::BOKClick() {
  // Judged on the rows as they are now, not on a number shown before the last typing.
  const double d = recalculate(true);
  // Yes makes the total equal the rows. Any other answer keeps the dialog open with nothing
  // changed.
  if (std::llabs(cents(d)) >= 1) {
    if (MsgBox(msYesNo, "Ridade summa ei võrdu kogusummaga. Kas soovite kogusummat muuta?") != mrYes) return;
    TotalAmount_ = RowSum_;
    recalculate(true);
  }
  // The first visible row with at least a cent but no category gets focus and blocks closing.
  for (int i = 0; i < RowCount(); ++i) {
    if (!RowVisible(i) || Trees[i]->hasCategory() || std::llabs(cents(RowAmount(i))) < 1) continue;
    ErrorMsg("Kõikidel ridadel ei ole liigitus määratud");
    Trees[i]->setFocus();
    return;
  }
  QDialog::accept();
}

void TFSplit::BCancelClick() {
  // Asks only if something changed; FormShow clears Modified_ after filling the starting rows.
  if (Modified_ && MsgBox(msYesNo, "Kas soovite oma muudatused tühistada?") != mrYes) return;
  QDialog::reject();
}

// Escape and the window's close box come here, so they ask the same question as Katkesta.
void TFSplit::reject() { BCancelClick(); }

void TFSplit::Button3Click() { RunHelp(kHelpBaseName, HELP_CONTEXT, kSplitHelpContext); }

void TFSplit::keyPressEvent(QKeyEvent* event) {
  // F1 anywhere in the dialog opens the same help as the help button.
  if (event->key() == Qt::Key_F1) {
    Button3Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFSplit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Setup runs only on the first show, so showing the dialog again keeps its rows. The dialog is
  // then centred on its screen's usable area.
  if (shown_) return;
  shown_ = true;
  FormShow();
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TFSplit::FormShow() {
  Leftover->setValue(0);
  // Rows added by the caller before exec are kept. When there are none, one row takes the whole
  // total. Modified_ is cleared afterwards, so this filling does not count as a change and an
  // immediate Katkesta closes without asking.
  if (RowCount() == 0) {
    AddRow(0, 0);
    Amounts[0]->setValue(TotalAmount_);
  }
  Modified_ = false;
  recalculate(true);
  if (!Trees.empty()) Trees[0]->setFocus();
}

}  // namespace sentor
