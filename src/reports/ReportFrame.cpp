#include "reports/ReportFrame.h"

#include "common/Clock.h"
#include "common/Common.h"
#include "core/DModule.h"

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

TReportFrame::TReportFrame(const QString& caption, int helpContext, QWidget* parent)
    : QWidget(parent), caption_(caption), helpContext_(helpContext) {
  setWindowTitle(caption);
  setAttribute(Qt::WA_DeleteOnClose);

  AccountLabel = new QLabel("&Kontode omanik:", this);
  AccountCombo = new QComboBox(this);
  AccountCombo->setObjectName("AccountCombo");
  AccountCombo->setMinimumContentsLength(14);
  AccountLabel->setBuddy(AccountCombo);
  BPrint = NewToolButton("BPrint", "Prindi...", "Päringu väljatrükk");
  BHelp = new QPushButton("&Spikker", this);
  BHelp->setObjectName("BHelp");

  controls_ = new QHBoxLayout;
  controls_->setSpacing(6);
  controls_->addWidget(AccountLabel);
  controls_->addWidget(AccountCombo);
  controls_->addStretch(1);
  controls_->addWidget(BPrint);
  controls_->addSpacing(12);
  controls_->addWidget(BHelp);
  toolsBefore_ = controls_->indexOf(BPrint) + 1;

  auto help = [this] { RunHelp(kHelpBaseName, HELP_CONTEXT, static_cast<unsigned long>(helpContext_)); };
  connect(BHelp, &QPushButton::clicked, this, help);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f1, &QShortcut::activated, this, help);

  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(6, 6, 6, 6);
  layout_->addLayout(controls_);
  resize(900, 600);
}

TReportFrame::~TReportFrame() = default;

OwnerRange TReportFrame::Owners() const { return owners_.Range(AccountCombo->currentIndex()); }

void TReportFrame::AddControl(QLabel* label, QWidget* control, bool inFront) {
  int at = inFront ? 0 : controlsBefore_;
  controls_->insertWidget(at++, label);
  controls_->insertWidget(at++, control);
  controls_->insertSpacing(at++, 12);
  label->setBuddy(control);
  controlsBefore_ += 3;
  toolsBefore_ += 3;
}

void TReportFrame::AddAfterOwners(QWidget* control) {
  int at = controls_->indexOf(AccountCombo) + 1;
  controls_->insertSpacing(at++, 12);
  controls_->insertWidget(at, control);
  toolsBefore_ += 2;
}

void TReportFrame::AddToolButton(QToolButton* button) { controls_->insertWidget(toolsBefore_++, button); }

void TReportFrame::SetMainWidget(QWidget* w) { layout_->addWidget(w, 1); }

QToolButton* TReportFrame::NewToolButton(const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

void TReportFrame::LoadOwners() {
  try {
    if (DModule) owners_ = OwnerFilter::Load(*DModule);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    owners_ = OwnerFilter::FromOwners({});
  }
  owners_.FillCombo(AccountCombo, AccountLabel);
}

void TReportFrame::CloseWindow() {
  QWidget* target = this;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) target = sub;
  QMetaObject::invokeMethod(target, "close", Qt::QueuedConnection);
}

void FillMonthCombo(QComboBox* combo) {
  const QSignalBlocker block(combo);
  combo->clear();
  for (int m = 1; m <= 12; ++m) combo->addItem(MonthName(m));
  combo->setCurrentIndex(CurrentDate().month() - 1);
}

void FillYearCombo(QComboBox* combo) {
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(ReportYears(CurrentDate().year()));
  combo->setCurrentIndex(0);
}

}  // namespace sentor
