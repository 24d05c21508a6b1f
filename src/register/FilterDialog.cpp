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
const AmountMode kAmountModes[] = {AmountMode::Less, AmountMode::Equal, AmountMode::Greater, AmountMode::Between};

QComboBox* textModes(QWidget* parent, const QString& name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems({"Täpselt", "Algab", "Lõpeb", "Sisaldab"});
  c->setCurrentIndex(0);
  return c;
}

TextMode textMode(const QComboBox* c) {
  const int i = c->currentIndex();
  return i >= 0 && i < 4 ? kTextModes[i] : TextMode::None;
}

QLineEdit* amountField(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(15);
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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

  Tree1 = new CategoryCombo(this);
  Tree1->setObjectName("Tree1");
  Tree1->setPopupSize(QSize(260, 300));
  label("&Liigitus:", 0, Tree1);
  g->addWidget(Tree1, 0, 1, 1, 4);

  CBenName = textModes(this, "CBenName");
  BenName = new QLineEdit(this);
  BenName->setObjectName("BenName");
  BenName->setMaxLength(100);  // the column's length
  label("&Maksja/saaja:", 1, BenName);
  g->addWidget(CBenName, 1, 1);
  g->addWidget(BenName, 1, 2, 1, 3);

  CDetails = textModes(this, "CDetails");
  Details = new QLineEdit(this);
  Details->setObjectName("Details");
  Details->setMaxLength(250);
  label("&Selgitus:", 2, Details);
  g->addWidget(CDetails, 2, 1);
  g->addWidget(Details, 2, 2, 1, 3);

  Period = new QComboBox(this);
  Period->setObjectName("Period");
  Period->addItems({"Eelmine kuu", "Eelmine nädal", "Eile", "Jooksev nädal", "Jooksev kuu", "Vaba"});
  Period->setCurrentIndex(-1);
  Date1 = new OptionalDateEdit(this);
  Date1->setObjectName("Date1");
  Date2 = new OptionalDateEdit(this);
  Date2->setObjectName("Date2");
  label("&Kuupäev:", 3, Period);
  g->addWidget(Period, 3, 1);
  g->addLayout(range(Date1, new QLabel("-", this), Date2), 3, 2, 1, 3);

  CAmount = new QComboBox(this);
  CAmount->setObjectName("CAmount");
  CAmount->addItems({"Väiksem kui", "Võrdne", "Suurem kui", "Vahemikus"});
  CAmount->setCurrentIndex(-1);
  Amount1 = amountField(this, "Amount1");
  Amount2 = amountField(this, "Amount2");
  AmountDash = new QLabel("-", this);
  auto* clear = new QToolButton(this);
  clear->setObjectName("BClear");
  clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  clear->setToolTip("Tühjenda filter");
  label("S&umma:", 4, CAmount);  // Alt+M is "Maksja/saaja"
  g->addWidget(CAmount, 4, 1);
  QHBoxLayout* amounts = range(Amount1, AmountDash, Amount2);
  amounts->addWidget(clear);
  g->addLayout(amounts, 4, 2, 1, 3);
  g->setColumnStretch(2, 1);

  DialogButtonsLook look;
  look.helpText = "Spikker";
  look.autoDefault = false;
  look.f1AsKey = true;
  const DialogButtons buttons = MakeDialogButtons(this, "BHelp", [this] { BHelpClick(); }, look);

  auto* lay = new QVBoxLayout(this);
  lay->addLayout(g);
  lay->addSpacing(6);
  lay->addLayout(buttons.row);

  connect(buttons.ok, &QPushButton::clicked, this, &FilterDialog::BOKClick);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(clear, &QToolButton::clicked, this, &FilterDialog::BClearClick);
  // As in the original dialog, a new text mode also sets the dates again
  // from the period chosen.
  for (QComboBox* c : {Period, CBenName, CDetails})
    connect(c, &QComboBox::currentIndexChanged, this, &FilterDialog::PeriodChange);
  connect(Tree1, &CategoryCombo::changed, this, &FilterDialog::Date1Change);
  connect(Date1, &OptionalDateEdit::changed, this, &FilterDialog::Date1Change);
  connect(Date2, &OptionalDateEdit::changed, this, &FilterDialog::Date1Change);
  connect(CAmount, &QComboBox::currentIndexChanged, this, &FilterDialog::CAmountChange);

  CAmountChange();
  setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

void FilterDialog::showEvent(QShowEvent* event) {
  ReloadTree();
  CAmountChange();
  QDialog::showEvent(event);
}

void FilterDialog::ReloadTree() {
  const bool keep = Computing;
  Computing = true;  // a reload is no choice of the user's
  Tree1->Reload(categories_, 0);
  Computing = keep;
}

void FilterDialog::BHelpClick() { RunHelp(kHelpBaseName, HELP_CONTEXT, kHelpContext); }

void FilterDialog::PeriodChange() {
  const int i = Period->currentIndex();
  const auto range = PeriodRange(i < 0 ? FilterPeriod::None : static_cast<FilterPeriod>(i),
                                 today_.isValid() ? today_ : CurrentDate());
  if (!range) return;
  Computing = true;
  Date1->setDate(range->first);
  Date2->setDate(range->second);
  Computing = false;
}

void FilterDialog::Date1Change() {
  if (Computing) return;
  const QSignalBlocker block(Period);  // "Vaba" leaves the dates as they are
  Period->setCurrentIndex(static_cast<int>(FilterPeriod::Free));
}

void FilterDialog::CAmountChange() {
  const bool between = CAmount->currentIndex() == 3;
  AmountDash->setVisible(between);
  Amount2->setVisible(between);
}

void FilterDialog::BClearClick() {
  Computing = true;
  Date1->clear();
  Date2->clear();
  BenName->clear();
  Details->clear();
  for (QComboBox* c : {CBenName, CDetails, Period, CAmount}) c->setCurrentIndex(-1);
  Tree1->clearChoice();
  Amount1->clear();
  Amount2->clear();
  Computing = false;
}

FilterInput FilterDialog::Input() const {
  FilterInput in;
  // The roots stand for a whole branch, not a category of their own.
  if (Tree1->chosenLevel() > 0) in.category = Tree1->categoryId();
  in.payee = {BenName->text(), textMode(CBenName)};
  in.details = {Details->text(), textMode(CDetails)};
  in.date1 = Date1->text();
  in.date2 = Date2->text();
  const int a = CAmount->currentIndex();
  in.amountMode = a >= 0 && a < 4 ? kAmountModes[a] : AmountMode::None;
  in.amount1 = Amount1->text();
  in.amount2 = Amount2->text();
  return in;
}

void FilterDialog::BOKClick() {
  const FilterReading r = ReadFilter(Input());
  if (!r.filter) {
    ErrorMsg(r.message);
    using Field = FilterReading::Field;
    QWidget* w = r.field == Field::Date1 ? static_cast<QWidget*>(Date1)
               : r.field == Field::Date2 ? static_cast<QWidget*>(Date2)
               : r.field == Field::Amount2 ? Amount2
               : Amount1;
    w->setFocus();
    return;
  }
  result_ = *r.filter;
  accept();
}

}  // namespace sentor
