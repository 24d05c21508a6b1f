/*
 * A table view over the register model that puts clicks, the six cursor keys and userMoveTo
 * through leaveFor, which asks beforeLeave whether the edited entry may be left before the current
 * row changes. It counts the model's resets, so that when the callback has re-read the list it can
 * find the target row again by its id and move there itself. Row shading and red negative amounts
 * come from the palette through the model's colours callback. Without a model every move simply
 * goes ahead.
 */
#include "register/RegisterView.h"

#include "register/RegisterModel.h"
#include "widgets/ThemeColours.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace sentor {

RegisterView::RegisterView(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setShowGrid(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed mode with a default size gives every row one height, the font's line plus 6 pixels,
  // whatever the cell contents.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
}

void RegisterView::setRegisterModel(RegisterModel* model) {
  model_ = model;
  // Every second row shaded; a negative amount in red. Both follow the
  // palette, so that a dark theme keeps them readable.
  model->colours = [this](const EntryRow& entry, int row, int column, int role) -> QVariant {
    const bool shaded = RegisterModel::isShaded(row);
    if (role == Qt::BackgroundRole && shaded) return QBrush(ShadedRowColour(palette()));
    if (role == Qt::ForegroundRole && column == RegisterModel::colAmount && entry.income.isNegative())
      return QBrush(NegativeAmountColour(shaded ? ShadedRowColour(palette()) : palette().color(QPalette::Base)));
    return QVariant();
  };
  setModel(model);
  // leaveFor compares this count before and after beforeLeave to tell whether the list was read
  // again meanwhile.
  connect(model, &QAbstractItemModel::modelReset, this, [this] { ++resets_; });
}

int RegisterView::currentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

void RegisterView::goTo(int row) {
  // Out-of-range rows are ignored, so a -1 from findId in leaveFor leaves the view where the reset
  // put it.
  if (!model_ || row < 0 || row >= model_->size()) return;
  const QModelIndex i = model_->index(row, 0);
  selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(i);
}

// Go: the caller makes the move; Stay: the save was refused; Done: the view has already moved
// after a re-read.
RegisterView::Leave RegisterView::leaveFor(int row) {
  if (!model_ || row < 0 || row >= model_->size()) return Leave::Go;
  if (currentRow() == row || !beforeLeave) return Leave::Go;
  // The id is taken before the callback, because a re-read may give the row another position.
  const qint64 id = model_->entry(row).id;
  const int resets = resets_;
  if (!beforeLeave()) return Leave::Stay;
  // No reset: the row numbers are still valid, so the caller may move as asked.
  if (resets == resets_) return Leave::Go;
  // The list was read again; the rows may have moved.
  goTo(model_->findId(id));
  return Leave::Done;
}

void RegisterView::userMoveTo(int row) {
  if (leaveFor(row) == Leave::Go) goTo(row);
}

void RegisterView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex i = indexAt(event->position().toPoint());
  // Stay and Done both consume the press, so the base class neither selects the clicked row nor
  // starts a drag selection.
  if (i.isValid() && leaveFor(i.row()) != Leave::Go) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void RegisterView::keyPressEvent(QKeyEvent* event) {
  CursorAction action;
  switch (event->key()) {
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home: action = MoveHome; break;
    case Qt::Key_End: action = MoveEnd; break;
    // Keys other than these six move nothing and pass straight on.
    default: QTableView::keyPressEvent(event); return;
  }
  // moveCursor only computes the target, so the question comes before any move; on Go the base
  // class computes and makes the same move itself.
  const QModelIndex target = moveCursor(action, event->modifiers());
  if (target.isValid() && leaveFor(target.row()) != Leave::Go) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace sentor
