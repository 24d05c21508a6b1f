#include "register/CategoryCombo.h"

#include "core/DModule.h"
#include "core/ExpenseTree.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTreeWidget>

namespace sentor {

CategoryCombo::CategoryCombo(QWidget* parent) : QComboBox(parent), tree_(new QTreeWidget(this)) {
  setEditable(false);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(10);
  tree_->setWindowFlags(Qt::Popup);
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->installEventFilter(this);
  tree_->hide();
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) {
    display(n, n->text(0));
    hidePopup();
  });
  connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* n) {
    display(n, n->text(0));
    hidePopup();
  });
}

void CategoryCombo::Reload(int branch) {
  branch_ = branch;
  const int keep = categoryId();
  const bool hadChoice = hasCategory();
  const QString shown = text();
  chosen_ = nullptr;
  if (DModule) DModule->FillExpenseTree(tree_, branch);
  tree_->sortItems(0, Qt::AscendingOrder);
  const QSignalBlocker block(this);
  if (hadChoice) selectId(keep);
  else display(nullptr, shown);
}

QString CategoryCombo::text() const { return count() > 0 ? itemText(0) : QString(); }

void CategoryCombo::display(QTreeWidgetItem* node, const QString& t) {
  const bool same = node == chosen_ && t == text();
  chosen_ = node;
  if (node) tree_->setCurrentItem(node);
  if (t != text() || count() != (t.isEmpty() ? 0 : 1)) {
    QComboBox::clear();
    if (!t.isEmpty()) {
      addItem(t);
      setCurrentIndex(0);
    }
  }
  if (!same) emit changed();
}

void CategoryCombo::setText(const QString& t) { display(nullptr, t); }

bool CategoryCombo::selectId(int id) {
  QTreeWidgetItem* n = FindNodeById(tree_, id);
  display(n, n ? n->text(0) : QString());
  return n != nullptr;
}

int CategoryCombo::categoryId() const { return chosen_ ? NodeInt(chosen_) : 0; }

void CategoryCombo::clearChoice() { display(nullptr, QString()); }

void CategoryCombo::showPopup() {
  tree_->expandAll();
  if (chosen_) tree_->setCurrentItem(chosen_);
  const QSize size(std::max(popupSize_.width(), width()), popupSize_.height());
  QPoint pos = mapToGlobal(QPoint(0, height()));
  if (QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    if (pos.y() + size.height() > area.bottom()) pos.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
  }
  tree_->setGeometry(QRect(pos, size));
  tree_->show();
  tree_->setFocus(Qt::PopupFocusReason);
}

void CategoryCombo::hidePopup() {
  tree_->hide();
  setFocus(Qt::PopupFocusReason);
}

bool CategoryCombo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      hidePopup();
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void CategoryCombo::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && !tree_->isVisible())
    emit left();
}

void CategoryCombo::keyPressEvent(QKeyEvent* event) {
  // Arrow keys of a plain combo box would step through its one item; open the tree instead.
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F4:
    case Qt::Key_Space:
      showPopup();
      return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      clearChoice();
      return;
    default:
      QComboBox::keyPressEvent(event);
  }
}

void CategoryCombo::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace sentor
