#include "register/CategoryCombo.h"

#include "core/CategoryModel.h"
#include "core/DModule.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace sentor {

CategoryCombo::CategoryCombo(QWidget* parent) : QComboBox(parent), tree_(new QTreeView(this)) {
  setEditable(false);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(10);
  tree_->setWindowFlags(Qt::Popup);
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->installEventFilter(this);
  tree_->hide();
  connect(tree_, &QTreeView::clicked, this, &CategoryCombo::choose);
  connect(tree_, &QTreeView::activated, this, &CategoryCombo::choose);
}

void CategoryCombo::Reload(int branch) {
  branch_ = branch;
  if (!DModule) return;
  QSortFilterProxyModel& sorted = DModule->SortedCategories();
  if (sorted_ != &sorted) {
    items_ = &DModule->CategoryItems();
    sorted_ = &sorted;
    tree_->setModel(&sorted);
    // Connected after the view's own handler, which forgets its root index.
    connect(&sorted, &QAbstractItemModel::modelReset, this, &CategoryCombo::follow);
  }
  follow();
}

void CategoryCombo::follow() {
  if (!items_ || !sorted_ || branch_ == 0) return;
  tree_->setRootIndex(sorted_->mapFromSource(items_->RootIndex(branch_)));
  const QSignalBlocker block(this);
  if (chosen_) selectId(*chosen_);
}

QModelIndex CategoryCombo::find(int id) const {
  if (!items_ || !sorted_ || branch_ == 0) return QModelIndex();
  const QModelIndex at = items_->IndexOfId(id);
  if (!at.isValid() || items_->Tree().Node(static_cast<int>(at.internalId())).direction != branch_) return QModelIndex();
  return sorted_->mapFromSource(at);
}

QString CategoryCombo::text() const { return count() > 0 ? itemText(0) : QString(); }

void CategoryCombo::choose(const QModelIndex& index) {
  if (!index.isValid()) return;
  display(index.data(CategoryModel::IdRole).toInt(), index.data(Qt::DisplayRole).toString());
  hidePopup();
}

void CategoryCombo::display(std::optional<int> id, const QString& t) {
  const bool same = id == chosen_ && t == text();
  chosen_ = id;
  if (id) tree_->setCurrentIndex(find(*id));
  if (t != text() || count() != (t.isEmpty() ? 0 : 1)) {
    QComboBox::clear();
    if (!t.isEmpty()) {
      addItem(t);
      setCurrentIndex(0);
    }
  }
  if (!same) emit changed();
}

void CategoryCombo::setText(const QString& t) { display(std::nullopt, t); }

bool CategoryCombo::selectId(int id) {
  const QModelIndex at = find(id);
  if (!at.isValid()) {
    display(std::nullopt, QString());
    return false;
  }
  display(id, at.data(Qt::DisplayRole).toString());
  return true;
}

void CategoryCombo::clearChoice() { display(std::nullopt, QString()); }

void CategoryCombo::showPopup() {
  tree_->expandAll();
  if (chosen_) tree_->setCurrentIndex(find(*chosen_));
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
