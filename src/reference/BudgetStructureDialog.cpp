/*
 * Implements the budget structure editor: a tree widget that routes label edits, the Insert and
 * Delete keys and internal drags to callbacks, and the dialog that connects those callbacks to
 * ExpenseStructure. For adding, deleting, renaming and dropping, the dialog first asks the
 * structure and changes the tree items only when the structure agrees, so the items mirror it. The
 * dialog's snapshot transaction is guarded by work_: commit keeps the writes so far and opens a
 * fresh guard, while reject resets the guard to roll them back. The data is loaded on the first
 * show, and the window placement is saved once when the dialog is done.
 */
#include "reference/BudgetStructureDialog.h"

#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "core/DModule.h"
#include "widgets/EditingDelegate.h"
#include "widgets/ExpenseTree.h"
#include "widgets/FormPlacement.h"
#include "widgets/WindowRegistry.h"
#include "reference/CategoryNameDialog.h"
#include "reference/EnterLineEdit.h"

#include <QCloseEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace sentor {

namespace {

enum class ToolGlyph { Add, Delete, Expand };

// Draws a 32×32 antialiased glyph: a green plus, a red cross, or three blue lines with dots. The
// buttons show it scaled down to 16×16.
QIcon toolIcon(ToolGlyph g) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (g) {
    case ToolGlyph::Add:
      p.setPen(QPen(QColor(40, 140, 60), 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(16, 7, 16, 25);
      p.drawLine(7, 16, 25, 16);
      break;
    case ToolGlyph::Delete:
      p.setPen(QPen(QColor(190, 50, 40), 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(9, 9, 23, 23);
      p.drawLine(23, 9, 9, 23);
      break;
    case ToolGlyph::Expand:
      p.setPen(QPen(QColor(40, 80, 150), 3, Qt::SolidLine, Qt::RoundCap));
      for (int y : {8, 16, 24}) p.drawLine(13, y, 26, y);
      p.setBrush(QColor(40, 80, 150));
      for (int y : {8, 16, 24}) p.drawEllipse(QPointF(7, y), 2.5, 2.5);
      break;
  }
  return QIcon(pm);
}

}  // namespace

// The in-place label editor: the new text is stored before the label shows it.
class RenameDelegate : public EditingDelegate {
 public:
  explicit RenameDelegate(ExpenseTreeView* view) : EditingDelegate(view), view_(view) {}

  // The editor is a line edit limited to the structure's name length and is returned through the
  // base class's track.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* line = new EnterLineEdit(parent);
    line->setMaxLength(ExpenseStructure::kNameLength);
    return track(line);
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* node = view_->itemFromIndex(index);
    // The model is never written here. The new text reaches the item only through onRename, and
    // renameNode sets the label after the structure accepts it; unchanged text does nothing.
    if (!line || !node || line->text() == node->text(0)) return;
    // A refused name typed in the label comes back for mending; one the
    // window ended (OK, Lisa, closing) has been told about and stays given up.
    if (view_->onRename && !view_->onRename(node, line->text()) && !ending()) view_->editAgain(index, line->text());
  }

  // The open editor as a line edit, or null when none is open or the editor is not a line edit.
  QLineEdit* editor() const { return qobject_cast<QLineEdit*>(openEditor()); }

 private:
  ExpenseTreeView* view_;
};

// ---------------------------------------------------------------- tree

ExpenseTreeView::ExpenseTreeView(QWidget* parent) : QTreeWidget(parent), delegate_(new RenameDelegate(this)) {
  setHeaderHidden(true);
  setColumnCount(1);
  setItemDelegate(delegate_);
  // Only the platform's edit key starts a rename; double clicks do not.
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropOverwriteMode(true);  // a drop lands on a node, not between two
  // Internal move makes the view start drags and accept drops from itself; the overridden drop
  // handler below does the actual moving.
  setDragDropMode(QAbstractItemView::InternalMove);
  // The selection stays visible while another control has the focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
}

bool ExpenseTreeView::isEditing() const { return delegate_->editing(); }

void ExpenseTreeView::endEdit(bool keep) { delegate_->endEdit(keep); }

bool ExpenseTreeView::editNode(QTreeWidgetItem* node) {
  // Null or non-editable nodes are refused. The result tells the caller whether an editor really
  // opened.
  if (!node || !(node->flags() & Qt::ItemIsEditable)) return false;
  setCurrentItem(node);
  editItem(node, 0);
  return isEditing();
}

void ExpenseTreeView::editAgain(const QModelIndex& index, const QString& text) {
  // A persistent index still points at the same node, or becomes invalid, if the tree changes
  // before the queued call runs.
  const QPersistentModelIndex at(index);
  // Once the refused editor has closed.
  QMetaObject::invokeMethod(
      this,
      [this, at, text] {
        QTreeWidgetItem* node = at.isValid() ? itemFromIndex(at) : nullptr;
        // Nothing is done when the node is gone, another edit has started meanwhile, or the node
        // cannot be edited.
        if (!node || isEditing() || !editNode(node)) return;
        if (QLineEdit* line = delegate_->editor()) line->setText(text);
      },
      Qt::QueuedConnection);
}

void ExpenseTreeView::keyPressEvent(QKeyEvent* event) {
  // The keys count only outside a label edit and without modifiers, so inside the line edit Insert
  // and Delete keep their usual meaning.
  if (!isEditing() && event->modifiers() == Qt::NoModifier) {
    if (event->key() == Qt::Key_Insert) {
      emit insertPressed();
      return;
    }
    if (event->key() == Qt::Key_Delete) {
      emit deletePressed();
      return;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

void ExpenseTreeView::startDrag(Qt::DropActions) {
  QTreeWidgetItem* node = currentItem();
  // Only the current node is dragged, and only when canDrag allows it; supportedActions is not
  // used.
  if (!node || !canDrag || !canDrag(node)) return;
  // dragged_ marks the drag as started here; the enter and move handlers refuse any drag without
  // it. exec blocks until the drag ends, after which the mark is cleared.
  dragged_ = node;
  auto* drag = new QDrag(this);
  drag->setMimeData(model()->mimeData({indexFromItem(node)}));
  drag->setPixmap(node->icon(0).pixmap(16, 16));
  drag->exec(Qt::MoveAction);
  dragged_ = nullptr;
}

void ExpenseTreeView::dragEnterEvent(QDragEnterEvent* event) {
  // Drags from other widgets, or ones not started by startDrag, are refused at the border.
  if (event->source() != this || !dragged_) {
    event->ignore();
    return;
  }
  QTreeWidget::dragEnterEvent(event);
}

void ExpenseTreeView::dragMoveEvent(QDragMoveEvent* event) {
  // The base call is made first for auto scrolling and the indicator; its accept decision is then
  // replaced by canDrop. itemAt gives null over empty space, and the canDrop callback refuses a
  // null target.
  QTreeWidget::dragMoveEvent(event);  // scrolling and the drop indicator
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  if (dragged_ && canDrop && canDrop(target, dragged_)) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void ExpenseTreeView::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  // dragged_ is copied now, because the queued call below runs only after startDrag's exec has
  // returned and cleared it.
  QTreeWidgetItem* dragged = dragged_;
  // The tree does not move the node itself (this is not QTreeWidget's drop):
  // the editor decides and moves it.
  event->setDropAction(Qt::MoveAction);
  event->accept();
  QDragLeaveEvent leave;
  QTreeWidget::dragLeaveEvent(&leave);  // ends the drag state and its scrolling
  // A drop on empty space, or with no handler set, is accepted but does nothing.
  if (!dragged || !target || !onDrop) return;
  // Messages wait until the drag has ended.
  QMetaObject::invokeMethod(
      this, [this, dragged, target] { onDrop(dragged, target); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- editor

BudgetStructureDialog::BudgetStructureDialog(TDModule& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), BTrans(dm.connection, db::Transaction::Isolation::Snapshot) {
  // The first guarded write opens at once, so every change the structure writes falls inside work_
  // until commit or reject.
  work_.emplace(BTrans);
  setWindowTitle("Eelarve struktuur");
  Tree = new ExpenseTreeView(this);
  Tree->setObjectName("Tree");
  Tree->setAccessibleName("Kulu- ja tululiigid");
  // The structure writes in the same transaction as the guard.
  structure_ = std::make_unique<ExpenseStructure>(dm.connection, BTrans);
  // Replaceable through setNameAsker; the default asks with the name dialog.
  askName_ = [this] { return CategoryNameDialog::ask(this); };

  // Builds one flat tool button with a 16-pixel icon and the text beside it; the hint serves as
  // both tooltip and status tip.
  auto tool = [this](const char* name, const QString& text, const QString& hint, ToolGlyph g) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setIcon(toolIcon(g));
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
  };
  expandButton = tool("BExpand", "Kokku", "Ava või sulge nimekiri", ToolGlyph::Expand);
  // Checked means expanded; toggleExpanded keeps the tree and the button's text in step with this.
  expandButton->setCheckable(true);
  addButton = tool("BAdd", "Lisa", "Lisa uus kulu- või tululiik", ToolGlyph::Add);
  deleteButton = tool("BDelete", "Kustuta", "Kustuta tulu- või kululiik", ToolGlyph::Delete);
  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  tools->addWidget(expandButton);
  tools->addWidget(addButton);
  tools->addWidget(deleteButton);
  tools->addStretch();

  const DialogButtons buttonRow = MakeDialogButtons(this, "Button1", [this] { showHelp(); });
  okButton = buttonRow.ok;
  cancelButton = buttonRow.cancel;
  helpButton = buttonRow.help;
  // A click on a button leaves an open label edit open: OK and Katkesta end
  // the edit first and only a second click closes the window.
  for (QPushButton* b : {okButton, cancelButton, helpButton}) b->setFocusPolicy(Qt::TabFocus);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(Tree, 1);
  layout->addLayout(buttonRow.row);

  // A top-level node is passed with its level flag, so the structure can tell roots from
  // categories.
  Tree->canDrag = [](QTreeWidgetItem* n) { return n && ExpenseStructure::canDrag(nodeOf(n)); };
  // The tree asks in the order (target, dragged), and the structure is asked in the same order.
  Tree->canDrop = [this](QTreeWidgetItem* t, QTreeWidgetItem* d) {
    return t && d && structure_->canDropOn(nodeOf(t), nodeOf(d));
  };
  Tree->onDrop = [this](QTreeWidgetItem* d, QTreeWidgetItem* t) { dropNode(d, t); };
  Tree->onRename = [this](QTreeWidgetItem* n, const QString& text) { return renameNode(n, text); };
  connect(Tree, &ExpenseTreeView::insertPressed, this, &BudgetStructureDialog::addCategory);
  connect(Tree, &ExpenseTreeView::deletePressed, this, &BudgetStructureDialog::deleteCategory);
  connect(expandButton, &QToolButton::toggled, this, &BudgetStructureDialog::toggleExpanded);
  connect(addButton, &QToolButton::clicked, this, &BudgetStructureDialog::addCategory);
  connect(deleteButton, &QToolButton::clicked, this, &BudgetStructureDialog::deleteCategory);
  connect(okButton, &QPushButton::clicked, this, &BudgetStructureDialog::saveStructure);
  connect(cancelButton, &QPushButton::clicked, this, &BudgetStructureDialog::cancelChanges);

  resize(420, 520);
}

BudgetStructureDialog::~BudgetStructureDialog() = default;

StructureNode BudgetStructureDialog::nodeOf(const QTreeWidgetItem* item) {
  // Level 0 marks a top-level item; the id comes from the item's stored integer.
  return StructureNode{NodeLevel(item) == 0, NodeInt(item)};
}

QTreeWidgetItem* BudgetStructureDialog::itemOf(StructureNode node) const {
  // A linear search in tree order; null when no item matches, for example after the node was
  // removed.
  for (QTreeWidgetItem* n : TreeOrder(Tree))
    if (nodeOf(n) == node) return n;
  return nullptr;
}

bool BudgetStructureDialog::openData() {
  try {
    const CategoryTree& categories = dm_.categories();
    // The tree items and the structure are filled from the same category tree, so that they start
    // alike.
    FillExpenseTree(categories, Tree, 0);
    structure_->load(categories);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  // Only nodes that the structure may rename get the editable flag; all others never open an
  // editor.
  for (QTreeWidgetItem* n : TreeOrder(Tree))
    if (ExpenseStructure::canRename(nodeOf(n))) n->setFlags(n->flags() | Qt::ItemIsEditable);
  expandButton->setChecked(true);
  // setChecked emits toggled only when the state changes, so the explicit call also covers a
  // button that was already checked.
  toggleExpanded();
  if (Tree->topLevelItemCount() > 0) Tree->setCurrentItem(Tree->topLevelItem(0));
  return true;
}

void BudgetStructureDialog::toggleExpanded() {
  if (expandButton->isChecked()) {
    Tree->expandAll();
    expandButton->setText("Kokku");
  } else {
    Tree->collapseAll();
    expandButton->setText("Lahti");
  }
}

void BudgetStructureDialog::addCategory() {
  // An open label edit is ended and kept first, so its rename is written before the add.
  Tree->endEdit(true);
  const QList<QTreeWidgetItem*> selected = Tree->selectedItems();
  const std::optional<StructureNode> added =
      structure_->add(selected.isEmpty() ? std::nullopt : std::optional(nodeOf(selected.first())), askName_);
  // The new item goes under the item of the structure's parent of the new node. When nothing was
  // added, or that parent has no item, the tree stays as it is.
  QTreeWidgetItem* place = added ? itemOf(*structure_->parent(*added)) : nullptr;
  if (!place) return;
  QTreeWidgetItem* node = NewNode(structure_->name(*added), added->id, structure_->image(*added));
  // A newly added node can always be renamed in place.
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  place->addChild(node);
  place->setExpanded(true);
  Tree->setCurrentItem(node);
}

void BudgetStructureDialog::deleteCategory() {
  // An open label edit is ended and kept first, so that its rename is written before the deletion.
  Tree->endEdit(true);
  const QList<QTreeWidgetItem*> selected = Tree->selectedItems();
  QTreeWidgetItem* node = selected.isEmpty() ? nullptr : selected.first();
  // With nothing selected, the structure is asked with no node and decides what to report.
  if (!structure_->remove(node ? std::optional(nodeOf(node)) : std::nullopt)) return;
  delete node;  // takes itself out of the tree
}

bool BudgetStructureDialog::renameNode(QTreeWidgetItem* node, const QString& text) {
  // The label and the stored name change only after the structure has accepted and written the new
  // name.
  if (!node || !structure_->rename(nodeOf(node), text)) return false;
  node->setText(0, text);
  SetNodeName(node, text);
  return true;
}

void BudgetStructureDialog::dropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  // The structure moves the node first; the items follow only when it agrees.
  if (!dragged || !target || !structure_->drop(nodeOf(dragged), nodeOf(target))) return;
  // The expanded state is saved because taking the item out of the tree and putting it back can
  // lose it; it is restored after the move.
  const bool wasExpanded = dragged->isExpanded();
  QTreeWidgetItem* from = dragged->parent();
  from->takeChild(from->indexOfChild(dragged));
  target->addChild(dragged);
  // The moved node takes the image two steps after its new parent's, and its direct children two
  // steps after that: a target with image 0 gives the dragged node 2 and its children 4.
  const int image = NodeImageIndex(target) + 2;
  SetNodeImage(dragged, image);
  for (int i = 0; i < dragged->childCount(); ++i) SetNodeImage(dragged->child(i), image + 2);
  target->setExpanded(true);
  dragged->setExpanded(wasExpanded);
  Tree->setCurrentItem(dragged);
}

void BudgetStructureDialog::showHelp() { RunHelp(kHelpBaseName, HELP_CONTEXT, kHelpContext); }

// A failed commit is shown, and the guarded write stays open with its changes pending.
bool BudgetStructureDialog::commit() {
  try {
    if (work_) work_->commit();  // announces the new structure
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  // After a successful commit nothing is pending, so reject asks no question until new changes are
  // made.
  structure_->forgetChanges();
  // The editing may go on (No to the discard question): in a write of its own.
  try {
    // If opening the new guard fails, work_ stays empty and later commits skip it; the commit that
    // did succeed still counts.
    work_.emplace(BTrans);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  }
  return true;
}

void BudgetStructureDialog::saveStructure() {
  // The first click on OK during a label edit only ends the edit, keeping the text; a second click
  // commits and closes the window.
  if (Tree->isEditing()) {
    Tree->endEdit(true);
    return;
  }
  if (commit()) done(Accepted);
}

void BudgetStructureDialog::cancelChanges() { reject(); }

// Escape and Katkesta both come here.
void BudgetStructureDialog::reject() {
  // The first press during a label edit only throws that edit away.
  if (Tree->isEditing()) {
    Tree->endEdit(false);
    return;
  }
  if (structure_->hasChanges()) {
    // No is the default answer; it commits the work so far and leaves the window open.
    if (Ask(Choices::YesNo, Answer::No, "Kas soovite kõik tehtud muudatused tühistada?") != Answer::Yes) {
      commit();  // No keeps what was done so far
      return;
    }
  }
  // Without changes, or after Yes, resetting the guard rolls back whatever it holds.
  work_.reset();  // rolls back
  structure_->forgetChanges();
  done(Rejected);
}

void BudgetStructureDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // openData runs when RestoreAtFirstShow reports the first show; opened_ is passed to it and
  // later decides whether the placement is saved.
  if (RestoreAtFirstShow(this, opened_)) openData();
}

void BudgetStructureDialog::closeEvent(QCloseEvent* event) {
  // The close box keeps everything, a label being edited included.
  Tree->endEdit(true);
  // A commit that fails keeps the window open so that nothing is lost.
  if (!commit()) {
    event->ignore();
    return;
  }
  event->accept();
  // The window closes as Rejected, even though its changes were kept.
  done(Rejected);
}

void BudgetStructureDialog::done(int result) {
  // closed_ saves the placement only once, although closeEvent and the buttons can each reach
  // done; the placement is saved only if the data was ever opened.
  if (!closed_) {
    closed_ = true;
    if (opened_) SavePlacement(this, WindowKey(*metaObject()));
  }
  QDialog::done(result);
}

}  // namespace sentor
