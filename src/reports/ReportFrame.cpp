/*
 * Builds the frame that every report window shares: one horizontal row of controls (owner label
 * and list, a stretch, "Prindi...", a gap, "Spikker") inside a vertical layout, with the main
 * widget added below it. Subclasses insert their own widgets through addControl, addAfterOwners
 * and addToolButton, and two running indexes keep window controls in front of the owner list and
 * tool buttons just after "Prindi...". The owner list stays empty until loadOwners is called, and
 * owners() turns its current index into an OwnerRange. Two free helpers fill the month and year
 * lists.
 */
#include "reports/ReportFrame.h"

#include "common/Clock.h"
#include "common/Common.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace sentor {

ReportFrame::ReportFrame(TDModule& dm, const QString& caption, int helpContext, QWidget* parent)
    : QWidget(parent), dm_(dm), caption_(caption), helpContext_(helpContext) {
  setWindowTitle(caption);
  // Closing destroys the window, so each opening of a report builds a fresh one.
  setAttribute(Qt::WA_DeleteOnClose);

  accountLabel_ = new QLabel("&Kontode omanik:", this);
  accountLabel_->setObjectName("AccountLabel");
  accountCombo_ = new QComboBox(this);
  accountCombo_->setObjectName("AccountCombo");
  accountCombo_->setMinimumContentsLength(14);
  accountLabel_->setBuddy(accountCombo_);
  const QKeySequence printKey(QKeySequence::Print);
  print_ = newToolButton("BPrint", "Prindi...",
                         QString("Päringu väljatrükk (%1)").arg(printKey.toString(QKeySequence::NativeText)));
  // Alt+S is the main menu's "Spikker".
  help_ = new QPushButton("Sp&ikker", this);
  help_->setObjectName("BHelp");

  controls_ = new QHBoxLayout;
  controls_->setSpacing(6);
  controls_->addWidget(accountLabel_);
  controls_->addWidget(accountCombo_);
  controls_->addStretch(1);
  controls_->addWidget(print_);
  controls_->addSpacing(12);
  controls_->addWidget(help_);
  // With label, list, stretch and "Prindi..." at indexes 0 to 3 this starts at 4, so tool buttons
  // land between "Prindi..." and the gap before "Spikker".
  toolsBefore_ = controls_->indexOf(print_) + 1;

  // The button and F1 share one handler, so both open the same help topic.
  auto help = [this] { RunHelp(kHelpBaseName, HELP_CONTEXT, static_cast<unsigned long>(helpContext_)); };
  connect(help_, &QPushButton::clicked, this, help);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  // F1 reacts only while the focus is in this window or one of its children.
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f1, &QShortcut::activated, this, help);
  // The desktop's print key, for this window only: several reports may be open.
  auto* printShortcut = new QShortcut(printKey, this);
  printShortcut->setContext(Qt::WidgetWithChildrenShortcut);
  // The key only clicks the button, so it does exactly what the subclass connected to "Prindi...".
  connect(printShortcut, &QShortcut::activated, print_, &QToolButton::click);

  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(6, 6, 6, 6);
  layout_->addLayout(controls_);
  resize(900, 600);
}

ReportFrame::~ReportFrame() = default;

OwnerRange ReportFrame::owners() const { return owners_.range(accountCombo_->currentIndex()); }

void ReportFrame::addControl(QLabel* label, QWidget* control, bool inFront) {
  // Each call inserts three items (label, control, gap); for example the first call at 0 fills
  // indexes 0 to 2 and moves both indexes on by three, toolsBefore_ from 4 to 7. With inFront the
  // earlier controls shift right by three, so controlsBefore_ still grows by three.
  int at = inFront ? 0 : controlsBefore_;
  controls_->insertWidget(at++, label);
  controls_->insertWidget(at++, control);
  controls_->insertSpacing(at++, 12);
  label->setBuddy(control);
  controlsBefore_ += 3;
  toolsBefore_ += 3;
}

void ReportFrame::addAfterOwners(QWidget* control) {
  // Found anew on each call, so a later switch goes between the list and the earlier one; only
  // toolsBefore_ moves, because these items sit after the window controls but before "Prindi...".
  int at = controls_->indexOf(accountCombo_) + 1;
  controls_->insertSpacing(at++, 12);
  controls_->insertWidget(at, control);
  toolsBefore_ += 2;
}

// The post-increment keeps tool buttons in the order they are added.
void ReportFrame::addToolButton(QToolButton* button) { controls_->insertWidget(toolsBefore_++, button); }

// Stretch 1 gives the main widget all the height the control row does not use.
void ReportFrame::setMainWidget(QWidget* w) { layout_->addWidget(w, 1); }

QToolButton* ReportFrame::newToolButton(const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

void ReportFrame::loadOwners() {
  try {
    owners_ = OwnerFilter::load(dm_);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    owners_ = OwnerFilter::fromOwners({});
  }
  owners_.fillCombo(accountCombo_, accountLabel_);
}

void ReportFrame::closeWindow() {
  QWidget* target = this;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) target = sub;
  // Queued, so the close runs after the current call has returned; inside an MDI area the
  // subwindow is closed, so the frame and its subwindow go together.
  QMetaObject::invokeMethod(target, "close", Qt::QueuedConnection);
}

void FillMonthCombo(QComboBox* combo) {
  // The blocker keeps index-change handlers from firing while the list is refilled.
  const QSignalBlocker block(combo);
  combo->clear();
  for (int m = 1; m <= 12; ++m) combo->addItem(MonthName(m));
  // Index is month minus one, so in March the third entry is chosen.
  combo->setCurrentIndex(CurrentDate().month() - 1);
}

void FillYearCombo(QComboBox* combo) {
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(ReportYears(CurrentDate().year()));
  // ReportYears lists the newest year first, so index 0 is the current year.
  combo->setCurrentIndex(0);
}

}  // namespace sentor
