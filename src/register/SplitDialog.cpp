/*
 * Edits the split as a view over a SplitSheet. The sheet holds the total, the rows and the
 * modified flag. The dialog keeps one chooser, amount field and delete button per sheet row, in
 * three vectors that run parallel to the sheet's rows. Control signals find their row with rowOf
 * and write into the sheet. The operations first ask the sheet, then bring the controls in line
 * and call showLeftover. Deleting a row removes it from both the sheet and the vectors, so the
 * rows below move up and nameRows renames them to their new index.
 */
#include "register/SplitDialog.h"

#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "widgets/ThemeColours.h"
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
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace sentor {

namespace {
const QColor kGreen(0, 128, 0);
const QColor kRed(208, 0, 0);
}  // namespace

// Works on v.units(), split by 100 into whole euros and hundredths, with a decimal comma. 1250
// gives "12" plus ",50", then "12,5". -2005 gives "-20,05", and 4000 gives "40". The digits come
// from the absolute value and the minus is added back from the sign.
QString ShortAmount(Money v) {
  const qint64 c = v.units();
  const qint64 a = c < 0 ? -c : c;
  QString s = QString::number(a / 100);
  if (a % 100 != 0) {
    s += ',' + QString::number(a % 100).rightJustified(2, '0');
    if (s.endsWith('0')) s.chop(1);
  }
  return c < 0 ? "-" + s : s;
}

// ---- Leftover line -------------------------------------------------------------

LeftoverLine::LeftoverLine(QWidget* parent) : QWidget(parent), link_(new QLabel(this)), edit_(new QLineEdit(this)) {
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
  setValue(Money());
}

// The sign comes from Money itself. The minimum width follows the width of the number's text plus
// a small margin, so the layout cannot squeeze the link.
void LeftoverLine::setValue(Money v) {
  number_ = ShortAmount(v);
  negative_ = v.isNegative();
  // Green or red as far as the theme's background lets them read.
  const QColor colour = ReadableOn(negative_ ? kRed : kGreen, palette().color(QPalette::Window));
  link_->setText(QString("<a href=\"summa\" style=\"color:%1\">%2</a>").arg(colour.name(), number_));
  link_->setMinimumWidth(link_->fontMetrics().horizontalAdvance(number_) + 6);
  adjustSize();
}

QString LeftoverLine::number() const { return number_; }
QString LeftoverLine::text() const { return "Jagamata on veel " + number_ + " eurot"; }

// The guard keeps a second click from restarting an edit. The dialog lays out again because the
// line's width changes while it stays right-aligned under the amounts.
void LeftoverLine::startEdit() {
  if (editing_) return;
  editing_ = true;
  edit_->setText(number_);
  link_->hide();
  edit_->show();
  adjustSize();
  if (auto* split = qobject_cast<SplitDialog*>(window())) split->relayout();
  edit_->selectAll();
  edit_->setFocus();
}

// editing_ is cleared first, so a FocusOut that arrives while the editor is hidden after Return
// returns early and editDone is emitted only once. Escape passes keep as false and drops the text.
void LeftoverLine::finishEdit(bool keep) {
  if (!editing_) return;
  editing_ = false;
  edit_->hide();
  link_->show();
  adjustSize();
  if (auto* split = qobject_cast<SplitDialog*>(window())) split->relayout();
  if (keep) emit editDone(edit_->text());
}

bool LeftoverLine::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    // Escape is consumed so that it cannot reach the dialog and cancel the whole split.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      finishEdit(false);
      return true;
    }
    if (event->type() == QEvent::FocusOut) finishEdit(true);
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Split editor ---------------------------------------------------------------

SplitDialog::SplitDialog(QSortFilterProxyModel& categories, QWidget* owner) : QDialog(owner), categories_(categories) {
  setWindowTitle("Summa jagamine");
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(8, 8, 8, 8);

  // The column titles are placed by hand at the x positions that layoutRows uses for the rows.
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
  ScrollBox->setWidgetResizable(false);
  content_ = new QWidget;
  ScrollBox->setWidget(content_);
  lay->addWidget(ScrollBox, 1);

  // The leftover line sits inside the scrolled content, directly under the lowest row.
  Leftover = new LeftoverLine(content_);
  Leftover->setObjectName("Leftover");
  connect(Leftover, &LeftoverLine::editDone, this, &SplitDialog::takeLeftover);

  DialogButtonsLook look;
  look.helpText = "Spikker";
  look.okTip = "Salvesta muudatused";
  look.cancelTip = "Tühista muudatused";
  look.helpTip = "Abiteave";
  look.autoDefault = false;
  look.f1AsKey = true;
  // Only OK and cancel are connected here; the help button reaches showHelp through the lambda.
  const DialogButtons buttons = MakeDialogButtons(
      this, "Button3", [this] { showHelp(); }, look);
  lay->addLayout(buttons.row);
  connect(buttons.ok, &QPushButton::clicked, this, &SplitDialog::acceptSplit);
  connect(buttons.cancel, &QPushButton::clicked, this, &SplitDialog::cancelSplit);

  resize(kButtonLeft + kButtonSize + 50, 280);
  layoutRows();
}

// The sheet gets its empty row first, and addControls then builds the controls for that last row,
// so the vectors and the sheet keep the same length. The starting category and amount are put into
// the controls, not into the sheet; the sheet receives them only through the changed handlers
// connected in addControls.
void SplitDialog::addRow(int categoryId, Money amount) {
  sheet_.addRow();
  addControls();
  CategoryCombo* tree = Trees.back();
  MoneyEdit* amountField = Amounts.back();
  if (categoryId > 0) tree->selectId(categoryId);
  if (!amount.isZero()) amountField->setMoney(amount);
}

// The controls of the last row of the sheet.
void SplitDialog::addControls() {
  auto* tree = new CategoryCombo(content_);
  tree->setPopupSize(QSize(kTreeWidth, 300));
  tree->setFixedSize(kTreeWidth, kRowHeight);
  // Loads with the InOut_ set at this moment, so setInOut has to come before addRow.
  tree->reload(categories_, InOut_);
  auto* amountField = new MoneyEdit(content_);
  amountField->setFixedSize(kAmountWidth, kRowHeight);
  // The rows stand under the column titles, which are no labels of theirs.
  tree->setAccessibleName("Liigitus");
  amountField->setAccessibleName("Summa");
  auto* button = new QToolButton(content_);
  button->setText("-");
  button->setToolTip("Kustuta rida");
  button->setAccessibleName("Kustuta rida");
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(kButtonSize, kButtonSize);
  Trees.push_back(tree);
  Amounts.push_back(amountField);
  Buttons.push_back(button);
  nameRows();

  // Each handler looks up its row with rowOf when the signal arrives rather than capturing an
  // index, because a deletion above it moves the row up. Controls that are no longer in the
  // vectors get -1 and are ignored.
  connect(tree, &CategoryCombo::left, this, [this, tree] { amountLeft(tree); });
  connect(amountField, &MoneyEdit::left, this, [this, amountField] { amountLeft(amountField); });
  connect(tree, &CategoryCombo::changed, this, [this, tree] {
    const int row = rowOf(tree);
    if (row >= 0) sheet_.setCategory(row, tree->categoryId());
  });
  connect(amountField, &MoneyEdit::changed, this, [this, amountField] {
    const int row = rowOf(amountField);
    // An amount the field cannot give is stored as Money().
    if (row >= 0) sheet_.setAmount(row, amountField->money().value_or(Money()));
  });
  connect(button, &QToolButton::clicked, this, [this, button] { deleteRow(rowOf(button)); });

  tree->show();
  amountField->show();
  button->show();
  layoutRows();
  if (isVisible()) {
    tree->setFocus();
    ScrollBox->ensureWidgetVisible(amountField);
  }
}

// A linear search over the three vectors; it returns -1 for any other widget.
int SplitDialog::rowOf(const QWidget* control) const {
  for (int i = 0; i < numRows(); ++i)
    if (Trees[i] == control || Amounts[i] == control || Buttons[i] == control) return i;
  return -1;
}

// Names and tags follow the row number, as the rows move up after a deletion.
void SplitDialog::nameRows() {
  for (int i = 0; i < static_cast<int>(Trees.size()); ++i) {
    Trees[i]->setObjectName(QString("Trees%1").arg(i));
    Amounts[i]->setObjectName(QString("Amounts%1").arg(i));
    Buttons[i]->setObjectName(QString("Buttons%1").arg(i));
    for (QWidget* w :
         {static_cast<QWidget*>(Trees[i]), static_cast<QWidget*>(Amounts[i]), static_cast<QWidget*>(Buttons[i])})
      w->setProperty("tag", i);
  }
}

// Rows one under another, the leftover line under the lowest amount. Every
// control of a row keeps the same pitch, so the delete buttons stay beside
// their rows however many there are.
void SplitDialog::layoutRows() {
  int top = kTop;
  // Starting one gap above kTop puts the leftover line at kTop when there are no rows. With kTop
  // 10, kGap 4 and kRowHeight 24, the rows start at 10, 38, 66 and so on.
  int lastBottom = kTop - kGap;
  for (int i = 0; i < static_cast<int>(Trees.size()); ++i) {
    Trees[i]->move(kTreeLeft, top);
    Amounts[i]->move(kAmountLeft, top);
    // Centres the 20-pixel button in the 24-pixel row, 2 pixels down.
    Buttons[i]->move(kButtonLeft, top + (kRowHeight - kButtonSize) / 2);
    lastBottom = top + kRowHeight;
    top += kRowHeight + kGap;
  }
  Leftover->adjustSize();
  Leftover->move(kAmountLeft + kAmountWidth - Leftover->width(), lastBottom + kGap);
  content_->resize(kButtonLeft + kButtonSize + 10, Leftover->y() + Leftover->height() + 10);
}

void SplitDialog::showLeftover() {
  // Redrawn from the sheet and then laid out again, since the width of the number can change.
  Leftover->setValue(sheet_.leftover());
  layoutRows();
}

void SplitDialog::amountLeft(QWidget* sender) {
  const int row = rowOf(sender);
  if (row < 0) return;
  // Typing part of the amount into the last row offers a row for the rest.
  if (sender == Amounts[row] && sheet_.amountLeft(row)) {
    addControls();
    // The sheet row already holds the rest, so the field's changed signal is blocked while the
    // amount is shown, which keeps it from being written back.
    const QSignalBlocker block(Amounts.back());
    Amounts.back()->setMoney(sheet_.rowAt(row + 1).amount);
  }
  showLeftover();
}

void SplitDialog::deleteRow(int row) {
  // An index outside the rows returns silently. The sheet itself refuses the only remaining row,
  // and that refusal is reported to the user.
  if (row < 0 || row >= numRows()) return;
  if (!sheet_.deleteRow(row)) {
    ErrorMsg("Viimast rida ei saa kustutada");
    return;
  }
  // The row's controls go; the rows below move up into its place.
  for (QWidget* w :
       {static_cast<QWidget*>(Trees[row]), static_cast<QWidget*>(Amounts[row]), static_cast<QWidget*>(Buttons[row])}) {
    w->hide();
    // deleteLater keeps the widget alive until the event loop runs, and clearing its name stops it
    // from sharing a name with the row that moves up.
    w->setObjectName(QString());  // the row below takes its name
    w->deleteLater();
  }
  Trees.erase(Trees.begin() + row);
  Amounts.erase(Amounts.begin() + row);
  Buttons.erase(Buttons.begin() + row);
  // The vector entries are erased in step with the sheet, so row indexes match again before the
  // controls are renamed.
  nameRows();
  showLeftover();
}

// An unreadable entry leaves the total as it was and redraws the old number. Otherwise the total
// becomes the rows plus the typed value: rows of 60 with 15 typed make the total 75.
void SplitDialog::takeLeftover(const QString& text) {
  const std::optional<Money> x = Money::parse(text);
  if (!x) {
    ErrorMsg("Summa on sisestatud vigaselt");
    showLeftover();
    return;
  }
  sheet_.takeLeftover(*x);
  showLeftover();
}

void SplitDialog::acceptSplit() {
  // The check works on the sheet, and the leftover is redrawn first so that the question matches
  // what is shown.
  showLeftover();
  int row = -1;
  SplitSheet::Closing check = sheet_.checkClosing(row);
  // checkClosing stops at TotalDiffers without looking at categories, so after Yes it runs again
  // to reach the category check. row is set only when NoCategory is returned.
  if (check == SplitSheet::Closing::TotalDiffers) {
    if (Ask(Choices::YesNo, "Ridade summa ei võrdu kogusummaga. Kas soovite kogusummat muuta?") != Answer::Yes) return;
    sheet_.totalFollowsRows();
    showLeftover();
    check = sheet_.checkClosing(row);
  }
  if (check == SplitSheet::Closing::NoCategory) {
    ErrorMsg("Kõikidel ridadel ei ole liigitus määratud");
    Trees[row]->setFocus();
    return;
  }
  QDialog::accept();
}

void SplitDialog::cancelSplit() {
  // The modified flag comes from the sheet.
  if (modified() && Ask(Choices::YesNo, Answer::No, "Kas soovite oma muudatused tühistada?") != Answer::Yes) return;
  QDialog::reject();
}

void SplitDialog::reject() { cancelSplit(); }

void SplitDialog::showHelp() { RunHelp(kHelpBaseName, HELP_CONTEXT, kHelpContext); }

void SplitDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs only on the first show, then centres the dialog on its screen's usable area.
  if (shown_) return;
  shown_ = true;
  prepareRows();
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void SplitDialog::prepareRows() {
  Leftover->setValue(Money());
  // Rows added by the caller are kept. When there are none, one row gets the whole total through
  // its field. The sheet's modified flag is cleared afterwards, so this filling does not count as
  // a change.
  if (numRows() == 0) {
    addRow(0, Money());
    Amounts[0]->setMoney(sheet_.total());
  }
  sheet_.clearModified();
  showLeftover();
  if (!Trees.empty()) Trees[0]->setFocus();
}

}  // namespace sentor
