/*
 * Builds the register's filter dialog and turns its fields into a filter. The constructor lays out
 * rows for category, payer or payee, explanation, date period and amount, and wires their signals.
 * A period choice fills the two dates, while a change the user makes to the category or a date
 * marks the period as Vaba. The Computing flag tells the two apart: code that sets fields itself
 * raises it, so markPeriodFree ignores the signals that follow. OK passes input() to ReadFilter,
 * then either keeps the filter and accepts, or shows the message and focuses the failing field.
 */
#include "register/FilterDialog.h"

#include "common/Clock.h"
#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "register/CategoryCombo.h"
#include "register/OptionalDateEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace sentor {

namespace {

// Chooser positions and what they mean; no choice (-1) is None.
const TextMode kTextModes[] = {TextMode::Exact, TextMode::StartsWith, TextMode::EndsWith, TextMode::Contains};
// Indexed by CAmount's position, so the order must match the items added there; position 3,
// Between, is the one showAmountFields treats as a range.
const AmountMode kAmountModes[] = {AmountMode::Less, AmountMode::Equal, AmountMode::Greater, AmountMode::Between};

// The four items line up with kTextModes position by position. Starting at index 0 makes a fresh
// chooser mean Exact.
QComboBox* textModes(QWidget* parent, const QString& name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems({"Täpselt", "Algab", "Lõpeb", "Sisaldab"});
  c->setCurrentIndex(0);
  return c;
}

TextMode textMode(const QComboBox* c) {
  const int i = c->currentIndex();
  // Any index outside the four items, including the -1 that clearFilter sets, reads as
  // TextMode::None.
  return i >= 0 && i < 4 ? kTextModes[i] : TextMode::None;
}

QLineEdit* amountField(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(15);
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The validator only limits the characters (sign, digits, spaces, dots, commas), so text such as
  // "1.2,3" gets through here and its reading is left to ReadFilter.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("^[+-]?[0-9 .,]*$"), e));
  e->setFixedWidth(110);
  return e;
}

// "from - to": the two fields with a dash between them.
QHBoxLayout* range(QWidget* from, QLabel* dash, QWidget* to) {
  dash->setContentsMargins(3, 0, 3, 0);
  auto* row = new QHBoxLayout;
  row->addWidget(from);
  row->addWidget(dash);
  row->addWidget(to);
  // The stretch keeps both fields at their fixed width and gives the spare room to the right-hand
  // side.
  row->addStretch(1);
  return row;
}

}  // namespace

FilterDialog::FilterDialog(QSortFilterProxyModel& categories, QWidget* parent)
    : QDialog(parent), categories_(categories) {
  setObjectName("TFFilter");
  setWindowTitle("Filter");
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(6);
  auto label = [this, g](const QString& text, int row, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    g->addWidget(l, row, 0);
  };

  categoryCombo = new CategoryCombo(this);
  categoryCombo->setObjectName("Tree1");
  categoryCombo->setPopupSize(QSize(260, 300));
  label("&Liigitus:", 0, categoryCombo);
  g->addWidget(categoryCombo, 0, 1, 1, 4);

  CBenName = textModes(this, "CBenName");
  BenName = new QLineEdit(this);
  BenName->setObjectName("BenName");
  BenName->setMaxLength(100);  // the column's length
  // The label leads to the text; the way of matching it is named apart.
  CBenName->setAccessibleName("Maksja/saaja otsimise viis");
  label("&Maksja/saaja:", 1, BenName);
  g->addWidget(CBenName, 1, 1);
  g->addWidget(BenName, 1, 2, 1, 3);

  CDetails = textModes(this, "CDetails");
  Details = new QLineEdit(this);
  Details->setObjectName("Details");
  Details->setMaxLength(250);
  CDetails->setAccessibleName("Selgituse otsimise viis");
  label("&Selgitus:", 2, Details);
  g->addWidget(CDetails, 2, 1);
  g->addWidget(Details, 2, 2, 1, 3);

  Period = new QComboBox(this);
  Period->setObjectName("Period");
  Period->addItems({"Eelmine kuu", "Eelmine nädal", "Eile", "Jooksev nädal", "Jooksev kuu", "Vaba"});
  // With -1 no period is chosen, and applyPeriod passes FilterPeriod::None to PeriodRange.
  Period->setCurrentIndex(-1);
  fromDate = new OptionalDateEdit(this);
  fromDate->setObjectName("Date1");
  toDate = new OptionalDateEdit(this);
  toDate->setObjectName("Date2");
  fromDate->setAccessibleName("Kuupäev alates");
  toDate->setAccessibleName("Kuupäev kuni");
  label("&Kuupäev:", 3, Period);
  g->addWidget(Period, 3, 1);
  g->addLayout(range(fromDate, new QLabel("-", this), toDate), 3, 2, 1, 3);

  CAmount = new QComboBox(this);
  CAmount->setObjectName("CAmount");
  CAmount->addItems({"Väiksem kui", "Võrdne", "Suurem kui", "Vahemikus"});
  CAmount->setCurrentIndex(-1);
  fromAmount = amountField(this, "Amount1");
  toAmount = amountField(this, "Amount2");
  fromAmount->setAccessibleName("Summa alates");
  toAmount->setAccessibleName("Summa kuni");
  AmountDash = new QLabel("-", this);
  auto* clear = new QToolButton(this);
  clear->setObjectName("BClear");
  clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  clear->setToolTip("Tühjenda filter");
  clear->setAccessibleName("Tühjenda filter");
  label("S&umma:", 4, CAmount);  // Alt+M is "Maksja/saaja"
  g->addWidget(CAmount, 4, 1);
  QHBoxLayout* amounts = range(fromAmount, AmountDash, toAmount);
  amounts->addWidget(clear);
  g->addLayout(amounts, 4, 2, 1, 3);
  g->setColumnStretch(2, 1);

  DialogButtonsLook look;
  look.helpText = "Spikker";
  look.autoDefault = false;
  look.f1AsKey = true;
  const DialogButtons buttons = MakeDialogButtons(
      this, "BHelp", [this] { showHelp(); }, look);

  auto* lay = new QVBoxLayout(this);
  lay->addLayout(g);
  lay->addSpacing(6);
  lay->addLayout(buttons.row);

  connect(buttons.ok, &QPushButton::clicked, this, &FilterDialog::applyFilter);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(clear, &QToolButton::clicked, this, &FilterDialog::clearFilter);
  // As in the original dialog, a new text mode also sets the dates again
  // from the period chosen.
  for (QComboBox* c : {Period, CBenName, CDetails})
    connect(c, &QComboBox::currentIndexChanged, this, &FilterDialog::applyPeriod);
  // Choosing a category, or typing a date, switches the period to Vaba unless Computing is raised.
  connect(categoryCombo, &CategoryCombo::changed, this, &FilterDialog::markPeriodFree);
  connect(fromDate, &OptionalDateEdit::changed, this, &FilterDialog::markPeriodFree);
  connect(toDate, &OptionalDateEdit::changed, this, &FilterDialog::markPeriodFree);
  connect(CAmount, &QComboBox::currentIndexChanged, this, &FilterDialog::showAmountFields);

  // Run once here so that the second amount field and its dash start hidden while no amount mode
  // is chosen.
  showAmountFields();
  // The size is fixed at the layout's hint, widened to at least 520 pixels.
  setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

void FilterDialog::showEvent(QShowEvent* event) {
  // The tree is reloaded on every show so that the chooser offers the categories as they stand
  // now.
  reloadTree();
  showAmountFields();
  QDialog::showEvent(event);
}

void FilterDialog::reloadTree() {
  // The previous value is restored rather than cleared, so a reload inside another computed update
  // leaves the flag raised.
  const bool keep = Computing;
  Computing = true;  // a reload is no choice of the user's
  categoryCombo->reload(categories_, 0);
  Computing = keep;
}

void FilterDialog::showHelp() { RunHelp(kHelpBaseName, HELP_CONTEXT, kHelpContext); }

void FilterDialog::applyPeriod() {
  const int i = Period->currentIndex();
  const auto range =
      PeriodRange(i < 0 ? FilterPeriod::None : static_cast<FilterPeriod>(i), today_.isValid() ? today_ : CurrentDate());
  if (!range) return;
  // Without the flag, each date's changed signal would reach markPeriodFree and switch the period
  // to Vaba straight after it was chosen.
  Computing = true;
  fromDate->setDate(range->first);
  toDate->setDate(range->second);
  Computing = false;
}

void FilterDialog::markPeriodFree() {
  if (Computing) return;
  // Blocking stops currentIndexChanged from reaching applyPeriod, which would otherwise set the
  // dates again.
  const QSignalBlocker block(Period);  // "Vaba" leaves the dates as they are
  // The enum value is used as the chooser index, so it must equal the position of "Vaba" in
  // Period's items.
  Period->setCurrentIndex(static_cast<int>(FilterPeriod::Free));
}

void FilterDialog::showAmountFields() {
  // Index 3 is "Vahemikus", the only mode with an upper bound.
  const bool between = CAmount->currentIndex() == 3;
  AmountDash->setVisible(between);
  toAmount->setVisible(between);
}

void FilterDialog::clearFilter() {
  // Raised so that clearing the dates and the category does not mark the period as Vaba.
  Computing = true;
  fromDate->clear();
  toDate->clear();
  BenName->clear();
  Details->clear();
  for (QComboBox* c : {CBenName, CDetails, Period, CAmount}) c->setCurrentIndex(-1);
  categoryCombo->clearChoice();
  fromAmount->clear();
  toAmount->clear();
  Computing = false;
}

FilterInput FilterDialog::input() const {
  FilterInput in;
  // The roots stand for a whole branch, not a category of their own.
  if (categoryCombo->chosenLevel() > 0) in.category = categoryCombo->categoryId();
  in.payee = {BenName->text(), textMode(CBenName)};
  in.details = {Details->text(), textMode(CDetails)};
  // Dates and amounts go as text, so ReadFilter decides what is readable and which field failed.
  in.date1 = fromDate->text();
  in.date2 = toDate->text();
  const int a = CAmount->currentIndex();
  in.amountMode = a >= 0 && a < 4 ? kAmountModes[a] : AmountMode::None;
  in.amount1 = fromAmount->text();
  in.amount2 = toAmount->text();
  return in;
}

void FilterDialog::applyFilter() {
  const FilterReading r = ReadFilter(input());
  if (!r.filter) {
    ErrorMsg(r.message);
    using Field = FilterReading::Field;
    // Maps the failing field to its widget; for example Field::Date2 focuses toDate. Any other
    // field focuses fromAmount.
    QWidget* w = r.field == Field::Date1     ? static_cast<QWidget*>(fromDate)
                 : r.field == Field::Date2   ? static_cast<QWidget*>(toDate)
                 : r.field == Field::Amount2 ? toAmount
                                             : fromAmount;
    w->setFocus();
    return;
  }
  // result_ changes only here, so a refused OK or a Katkesta keeps the filter from the last
  // successful OK.
  result_ = *r.filter;
  accept();
}

}  // namespace sentor
