/*
 * Provides a combo box that holds at most one item, the chosen text, and opens a popup QTreeView
 * over a sorted CategoryModel in place of its list. reload sets the proxy and the branch; the
 * tree's root then follows branch_, and after each model reset follow finds the kept choice again.
 * The choice is an id with a level, kept in chosen_, and every change of it goes through display,
 * which rebuilds the single item and emits changed only when the choice or the text really
 * differs. left is emitted when focus goes elsewhere than to the popup.
 */
#include "register/CategoryCombo.h"

#include "core/CategoryModel.h"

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

void CategoryCombo::reload(QSortFilterProxyModel& sorted, int branch) {
  branch_ = branch;
  if (sorted_ != &sorted) {
    if (sorted_) disconnect(sorted_, nullptr, this, nullptr);
    items_ = qobject_cast<CategoryModel*>(sorted.sourceModel());
    sorted_ = &sorted;
    tree_->setModel(&sorted);
    // Connected after the view's own handler, which forgets its root index.
    connect(&sorted, &QAbstractItemModel::modelReset, this, &CategoryCombo::follow);
  }
  follow();
}

void CategoryCombo::follow() {
  if (!items_ || !sorted_) return;
  // A branch of 0 shows every root; any other value roots the tree at that branch.
  tree_->setRootIndex(branch_ == 0 ? QModelIndex() : sorted_->mapFromSource(items_->rootIndex(branch_)));
  // The blocker also silences changed, so finding the choice again after a reset is never reported
  // as a user change. If the choice is gone, the invalid index gives empty text and the choice is
  // cleared.
  const QSignalBlocker block(this);
  if (!chosen_) return;
  const QModelIndex at = find(*chosen_);
  display(at.isValid() ? chosen_ : std::nullopt, at.data(Qt::DisplayRole).toString());
}

QModelIndex CategoryCombo::find(const Choice& c) const {
  if (!items_ || !sorted_) return QModelIndex();
  // Level 0 is a root: it is found only when the whole tree is shown, because a single-branch view
  // hides the roots.
  if (c.level == 0) return branch_ == 0 ? sorted_->mapFromSource(items_->rootIndex(c.id)) : QModelIndex();
  const QModelIndex at = items_->indexOfId(c.id);
  if (!at.isValid()) return QModelIndex();
  const int direction = items_->tree().node(static_cast<int>(at.internalId())).direction;
  // A node from another branch is treated as not found, so the chosen entry always lies inside the
  // visible tree.
  if (branch_ != 0 && direction != branch_) return QModelIndex();
  return sorted_->mapFromSource(at);
}

QString CategoryCombo::text() const { return count() > 0 ? itemText(0) : QString(); }

void CategoryCombo::choose(const QModelIndex& index) {
  if (!index.isValid()) return;
  const int image = index.data(CategoryModel::ImageRole).toInt();
  // The level is the image value divided by two with integer division; for example, images 2 and 3
  // both give level 1.
  display(Choice{index.data(CategoryModel::IdRole).toInt(), image / 2}, index.data(Qt::DisplayRole).toString());
  hidePopup();
}

void CategoryCombo::display(std::optional<Choice> choice, const QString& t) {
  // same is worked out before chosen_ is replaced; this comparison is what stops changed from
  // being emitted for an unchanged choice.
  const bool same = choice == chosen_ && t == text();
  chosen_ = choice;
  if (choice) tree_->setCurrentIndex(find(*choice));
  // The single item is rebuilt only when needed: empty text means no item, and any other text
  // means exactly one.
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
  // With level 1, find skips the root branch, so a root id is never matched by this lookup.
  const QModelIndex at = find(Choice{id, 1});  // a group or a category, never a root
  if (!at.isValid()) {
    display(std::nullopt, QString());
    return false;
  }
  display(Choice{id, at.data(CategoryModel::ImageRole).toInt() / 2}, at.data(Qt::DisplayRole).toString());
  return true;
}

void CategoryCombo::clearChoice() { display(std::nullopt, QString()); }

void CategoryCombo::showPopup() {
  tree_->expandAll();
  if (chosen_) tree_->setCurrentIndex(find(*chosen_));
  // The popup is at least as wide as the combo. It is placed below the combo, or above when it
  // would pass the screen's bottom; for example, with the combo's bottom at y 900, a popup height
  // of 300 and a screen bottom of 1000, it opens with its top at the combo's top minus 300.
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
  // PopupFocusReason marks this focus change, so focusOutEvent does not treat the popup's opening
  // and closing as leaving the field.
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
  // left is emitted only for a real move elsewhere, not when the popup takes focus or the window
  // loses activation.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && !tree_->isVisible())
    emit left();
}

void CategoryCombo::keyPressEvent(QKeyEvent* event) {
  // Arrow keys of a plain combo box would step through its one item; open the tree instead.
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F4:
    case Qt::Key_Space: showPopup(); return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: clearChoice(); return;
    default: QComboBox::keyPressEvent(event);
  }
}

// The wheel event is ignored so that it reaches the parent and scrolls it, rather than changing
// the choice.
void CategoryCombo::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace sentor
