/*
 * Provides a modal grid editor over an EditableTable, with a navigation bar, an edit bar, OK,
 * cancel and help buttons, and a snapshot transaction of its own. A derived dialog builds the
 * table in that transaction and hands it to attachSource, which wires the grid, the delegate and
 * the table's signals together. The rows are read on the first show, and the changes are kept by
 * OK or the close box through commitChanges. They are rolled back by reject through the guard held
 * in work_, and done closes the data and saves the placement once. The grid's current row and the
 * table's current row are kept in step through showCurrent and gridCurrentChanged, with syncing_
 * stopping each from echoing the other.
 */
#include "reference/GridEditorDialog.h"

#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "widgets/EditingDelegate.h"
#include "widgets/FormPlacement.h"
#include "widgets/WindowRegistry.h"
#include "reference/EnterLineEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sentor {

// Editors inside the grid: a drop-down list for a lookup column, a line edit
// (as long as the database column allows) for the others. Rows with a pending
// change keep their state colour even when selected.
class GridDelegate : public EditingDelegate {
 public:
  // The table is used for its column kinds, lookup lists and row states, and must outlive the
  // delegate.
  GridDelegate(EditableTable* table, QObject* parent) : EditingDelegate(parent), table_(table) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const TableColumn& c = table_->columns().at(index.column());
    QWidget* editor = nullptr;
    if (c.kind == TableColumn::Lookup) {
      auto* combo = new QComboBox(parent);
      if (const auto* items = table_->lookup(index.column()))
        for (const LookupItem& item : *items) combo->addItem(item.name, item.id);
      // A choice from the list is taken at once, as a click in a list is meant.
      connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo](int) {
        // The lambda is built in a const method, so the signals, which are non-const, are emitted
        // through a cast of this.
        auto* self = const_cast<GridDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
      });
      editor = combo;
    } else {
      auto* line = new EnterLineEdit(parent);
      // A maxLength of zero or less leaves the line edit's own default in place.
      if (c.maxLength > 0) line->setMaxLength(c.maxLength);
      if (c.kind == TableColumn::Money) line->setAlignment(Qt::AlignRight);
      editor = line;
    }
    return track(editor);
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // findData gives -1 when the stored id is not in the lookup list, which leaves the combo
      // with no item chosen.
      combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole)));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setText(index.data(Qt::EditRole).toString());
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // A combo with no item chosen writes nothing, so the cell keeps its old value.
      if (combo->currentIndex() >= 0) model->setData(index, combo->currentData());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // Only text that differs from the stored value reaches setData, so entering and leaving a
      // cell without typing makes no change.
      if (line->text() != index.data(Qt::EditRole).toString()) model->setData(index, line->text());
    }
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    // Clearing the selected flag for a row in any state other than Browse lets its own background
    // show through the selection highlight.
    if (table_->rowState(index.row()) != RowState::Browse) opt.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, opt, index);
  }

 private:
  EditableTable* table_;
};

namespace {

// The bar icons, drawn so they look the same on every system.
enum class Glyph { First, Prior, Next, Last, Edit, Insert, Delete, Post, Cancel, Refresh };

QIcon glyphIcon(Glyph g) {
  // The icon is drawn on a 32 by 32 pixmap and shown at 16 by 16 (see barButton), so the
  // coordinates below are in the larger grid.
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor nav(40, 80, 150), green(40, 140, 60), red(190, 50, 40), grey(70, 70, 80);
  // The triangle is 9 wide and spans y 7 to 25; left points it toward x, otherwise it points
  // toward x + 9.
  auto triangle = [&](double x, bool left) {
    QPainterPath path;
    if (left) {
      path.moveTo(x + 9, 7);
      path.lineTo(x, 16);
      path.lineTo(x + 9, 25);
    } else {
      path.moveTo(x, 7);
      path.lineTo(x + 9, 16);
      path.lineTo(x, 25);
    }
    path.closeSubpath();
    p.fillPath(path, nav);
  };
  auto pen = [&](const QColor& c, double w) {
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
  };
  switch (g) {
    case Glyph::First:
      p.fillRect(QRectF(8, 7, 3, 18), nav);
      triangle(13, true);
      break;
    case Glyph::Prior: triangle(11, true); break;
    case Glyph::Next: triangle(12, false); break;
    case Glyph::Last:
      triangle(10, false);
      p.fillRect(QRectF(21, 7, 3, 18), nav);
      break;
    case Glyph::Insert:
      pen(green, 4);
      p.drawLine(QPointF(16, 7), QPointF(16, 25));
      p.drawLine(QPointF(7, 16), QPointF(25, 16));
      break;
    case Glyph::Delete:
      pen(red, 4);
      p.drawLine(QPointF(7, 16), QPointF(25, 16));
      break;
    case Glyph::Edit: {
      pen(grey, 2);
      QPainterPath pencil;
      pencil.moveTo(8, 24);
      pencil.lineTo(10, 18);
      pencil.lineTo(21, 7);
      pencil.lineTo(25, 11);
      pencil.lineTo(14, 22);
      pencil.closeSubpath();
      p.setBrush(QColor(240, 200, 90));
      p.drawPath(pencil);
      break;
    }
    case Glyph::Post:
      pen(green, 4);
      p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(13, 23), QPointF(25, 9)}));
      break;
    case Glyph::Cancel:
      pen(red, 4);
      p.drawLine(QPointF(9, 9), QPointF(23, 23));
      p.drawLine(QPointF(23, 9), QPointF(9, 23));
      break;
    case Glyph::Refresh: {
      pen(nav, 3);
      // QPainter angles are in sixteenths of a degree: the arc starts at 60 degrees and runs 290,
      // leaving a gap where the arrow head is drawn.
      p.drawArc(QRectF(8, 8, 16, 16), 60 * 16, 290 * 16);
      QPainterPath head;
      head.moveTo(18, 4);
      head.lineTo(25, 10);
      head.lineTo(16, 12);
      head.closeSubpath();
      p.fillPath(head, nav);
      break;
    }
  }
  return QIcon(pm);
}

QToolButton* barButton(QWidget* parent, const char* name, Glyph g, const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(glyphIcon(g));
  b->setIconSize(QSize(16, 16));
  b->setToolTip(tip);
  // The bar's buttons show only a picture.
  b->setAccessibleName(tip);
  // Without a text label, the tooltip text given to setAccessibleName is what a screen reader
  // announces.
  b->setAutoRaise(true);
  b->setFixedSize(26, 26);
  return b;
}

}  // namespace

GridEditorDialog::GridEditorDialog(db::Connection& conn, int helpContext, const QString& deleteQuestion,
                                   QWidget* parent)
    : QDialog(parent),
      BTrans(conn, db::Transaction::Isolation::Snapshot),
      helpContext_(helpContext),
      deleteQuestion_(deleteQuestion) {
  // The guard is opened at construction, so every row posted through the table belongs to this one
  // unit of work until commitChanges or reject ends it.
  work_.emplace(BTrans);
  auto* bars = new QHBoxLayout;
  bars->setSpacing(1);
  firstButton = barButton(this, "BFirst", Glyph::First, "Esimene rida");
  priorButton = barButton(this, "BPrior", Glyph::Prior, "Eelmine rida");
  nextButton = barButton(this, "BNext", Glyph::Next, "Järgmine rida");
  lastButton = barButton(this, "BLast", Glyph::Last, "Viimane rida");
  insertButton = barButton(this, "BInsert", Glyph::Insert, "Lisa uus rida");
  deleteRowButton = barButton(this, "BDeleteRow", Glyph::Delete, "Kustuta rida");
  editButton = barButton(this, "BEdit", Glyph::Edit, "Muuda");
  postButton = barButton(this, "BPost", Glyph::Post, "Salvesta");
  cancelRowButton = barButton(this, "BCancelRow", Glyph::Cancel, "Katkesta");
  refreshButton = barButton(this, "BRefresh", Glyph::Refresh, "Värskenda andmeid");
  // The navigation buttons come first, then a 14-pixel gap, then the edit buttons; the trailing
  // stretch keeps them all at the left.
  for (QToolButton* b : {firstButton, priorButton, nextButton, lastButton}) bars->addWidget(b);
  bars->addSpacing(14);
  for (QToolButton* b : {insertButton, deleteRowButton, editButton, postButton, cancelRowButton, refreshButton})
    bars->addWidget(b);
  bars->addStretch();

  Grid = new QTableView(this);
  Grid->setObjectName("Grid");
  Grid->setAccessibleName("Andmed");
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // With AnyKeyPressed, typing on a selected cell opens its editor at once.
  Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  Grid->verticalHeader()->hide();
  // The row height follows the font so that the editors fit in a row.
  Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 10);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->horizontalHeader()->setSectionsClickable(true);
  Grid->horizontalHeader()->setSortIndicatorShown(true);
  Grid->horizontalHeader()->setHighlightSections(false);
  Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Grid->setWordWrap(false);

  // The help button's handler is given here; the OK and Cancel handlers are connected below.
  const DialogButtons buttonRow = MakeDialogButtons(this, "BHelp", [this] { showHelp(); });
  okButton = buttonRow.ok;
  cancelButton = buttonRow.cancel;
  helpButton = buttonRow.help;

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bars);
  layout->addWidget(Grid, 1);
  layout->addLayout(buttonRow.row);

  // Every bar action first ends an open cell editor, keeping its text, so typed text reaches the
  // table before it moves, posts or reloads.
  connect(firstButton, &QToolButton::clicked, this, [this] {
    finishCellEdit();
    DSource->first();
  });
  connect(priorButton, &QToolButton::clicked, this, [this] {
    finishCellEdit();
    DSource->prior();
  });
  connect(nextButton, &QToolButton::clicked, this, [this] {
    finishCellEdit();
    DSource->next();
  });
  connect(lastButton, &QToolButton::clicked, this, [this] {
    finishCellEdit();
    DSource->last();
  });
  connect(insertButton, &QToolButton::clicked, this, [this] {
    finishCellEdit();
    // insert returns false when the table refuses, for example when the row being left cannot be
    // posted; the editor is opened on the new row's first column only on success.
    if (DSource->insert()) {
      Grid->setFocus();
      Grid->edit(DSource->index(DSource->currentRow(), 0));
    }
  });
  connect(deleteRowButton, &QToolButton::clicked, this, [this] {
    finishCellEdit();
    deleteRow();
  });
  connect(editButton, &QToolButton::clicked, this, [this] {
    finishCellEdit();
    if (DSource->edit()) {
      Grid->setFocus();
      Grid->edit(Grid->currentIndex());
    }
  });
  connect(postButton, &QToolButton::clicked, this, [this] {
    finishCellEdit();
    DSource->post();
  });
  connect(cancelRowButton, &QToolButton::clicked, this, [this] {
    // Cancel throws the open editor's text away before the table drops the row's changes, so that
    // text is never written back.
    discardCellEdit();
    DSource->cancel();
  });
  connect(refreshButton, &QToolButton::clicked, this, [this] {
    finishCellEdit();
    DSource->refresh();
  });
  connect(okButton, &QPushButton::clicked, this, &GridEditorDialog::saveChanges);
  connect(cancelButton, &QPushButton::clicked, this, &GridEditorDialog::cancelChanges);

  resize(640, 360);
}

GridEditorDialog::~GridEditorDialog() = default;

// The constructor of the derived dialog calls this once, after the base has built the grid; until
// then DSource is null, and updateBars and the handlers that check it do nothing.
void GridEditorDialog::attachSource(EditableTable* source) {
  DSource = source;
  Grid->setModel(source);
  delegate_ = new GridDelegate(source, this);
  Grid->setItemDelegate(delegate_);
  // The column widths come from the table's column list, so the column order in the grid matches
  // the order given to setColumns.
  for (int c = 0; c < source->columnCount(); ++c) Grid->setColumnWidth(c, source->columns()[c].width);
  connect(source, &EditableTable::currentChanged, this, &GridEditorDialog::showCurrent);
  connect(source, &EditableTable::stateChanged, this, &GridEditorDialog::updateBars);
  // After a reset, the header's sort indicator is set again from the table's sort column; a
  // negative column leaves the header as it is.
  connect(source, &QAbstractItemModel::modelReset, this, [this] {
    if (DSource->sortColumn() >= 0)
      Grid->horizontalHeader()->setSortIndicator(DSource->sortColumn(),
                                                 DSource->sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  });
  // The selection model exists only after setModel, so this connection must follow the setModel
  // call above.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { gridCurrentChanged(current.row()); });
  // A header click sorts the table by that column; the table decides the direction and reports it
  // back through modelReset.
  connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    finishCellEdit();
    DSource->sortBy(section);
  });
  updateBars();
}

// ---------------------------------------------------------------- grid sync

void GridEditorDialog::showCurrent(int row) {
  // Moving the grid's current index below emits currentRowChanged, which calls gridCurrentChanged;
  // syncing_ makes that call return at once instead of moving the table again.
  if (syncing_) return;
  syncing_ = true;
  if (row >= 0) {
    // The current column is kept when the row changes; with no current index the column is -1, and
    // the max takes the first column instead.
    const int col = std::max(0, Grid->currentIndex().column());
    Grid->setCurrentIndex(DSource->index(row, col));
    Grid->scrollTo(DSource->index(row, col));
  }
  syncing_ = false;
  updateBars();
}

void GridEditorDialog::gridCurrentChanged(int row) {
  if (syncing_ || row < 0) return;
  // setCurrentRow returns false when the table will not leave its row, for example when a pending
  // row fails validation.
  if (!DSource->setCurrentRow(row)) {
    // The row being left could not be posted: stay on it.
    QMetaObject::invokeMethod(
        this, [this] { showCurrent(DSource->currentRow()); }, Qt::QueuedConnection);
  }
}

void GridEditorDialog::updateBars() {
  if (!DSource) return;
  const RowState st = DSource->state();
  const bool open = DSource->isOpen();
  const bool hasRow = DSource->currentRow() >= 0;
  const bool browse = st == RowState::Browse;
  // For example, in state Insert on a non-empty table, navigation, delete, post and cancel are
  // enabled and edit is disabled; in state Delete, the delete button is disabled and post carries
  // the deletion.
  for (QToolButton* b : {firstButton, priorButton, nextButton, lastButton}) b->setEnabled(DSource->rows() > 0);
  insertButton->setEnabled(open);
  deleteRowButton->setEnabled(hasRow && st != RowState::Delete);
  editButton->setEnabled(hasRow && browse);
  postButton->setEnabled(!browse);
  cancelRowButton->setEnabled(!browse);
  refreshButton->setEnabled(open);
  // A pending deletion is carried out or given up with the same two buttons.
  postButton->setToolTip(st == RowState::Delete ? "Kustuta" : "Salvesta");
  cancelRowButton->setToolTip("Katkesta");
}

void GridEditorDialog::finishCellEdit() {
  if (delegate_) delegate_->endEdit(true);
}

void GridEditorDialog::discardCellEdit() {
  if (delegate_) delegate_->endEdit(false);
}

// ---------------------------------------------------------------- steps

bool GridEditorDialog::openData() {
  try {
    // bindData runs before open so that anything a derived dialog binds is in place when the rows
    // are read; a DbError from either call is shown and ends the reading.
    bindData();
    DSource->open();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  return true;
}

void GridEditorDialog::deleteRow() {
  if (!DSource || DSource->currentRow() < 0) return;
  // A row that is only being inserted has nothing stored yet, so cancelling it is enough and no
  // question is asked.
  if (DSource->state() == RowState::Insert) {  // nothing stored yet: just drop it
    DSource->cancel();
    return;
  }
  // No is the default answer; an empty question marks the row at once.
  if (deleteQuestion_.isEmpty() || Ask(Choices::YesNo, Answer::No, deleteQuestion_) == Answer::Yes)
    DSource->markDelete();
}

bool GridEditorDialog::commitChanges() {
  // A pending row is posted first, and a refusal leaves the transaction open, so the user can
  // correct the row and try again.
  if (!DSource->post()) return false;
  try {
    // After a successful commit the guard is emptied, so a later pass finds no transaction, skips
    // the commit, and only posts and forgets.
    if (work_) work_->commit();  // announces what the rows changed
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  work_.reset();
  // forgetPosted runs only after a successful commit, so a failed commit leaves the posted rows as
  // they were.
  DSource->forgetPosted();
  return true;
}

void GridEditorDialog::saveChanges() {
  finishCellEdit();
  if (commitChanges()) done(Accepted);
}

void GridEditorDialog::cancelChanges() { reject(); }

void GridEditorDialog::reject() {
  finishCellEdit();
  // Only a table with changes asks for confirmation, with No as the default; any answer other than
  // Yes leaves the dialog open with its changes intact.
  if (DSource && DSource->hasChanges()) {
    if (Ask(Choices::YesNo, Answer::No, "Kas soovite kõik tehtud muudatused tühistada?") != Answer::Yes) return;
    DSource->cancel();
  }
  work_.reset();  // rolls back
  if (DSource) DSource->forgetPosted();
  done(Rejected);
}

void GridEditorDialog::showHelp() { RunHelp(kHelpBaseName, HELP_CONTEXT, helpContext_); }

void GridEditorDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // openData runs only when RestoreAtFirstShow returns true; opened_ is handed to that helper and
  // also decides in done whether the placement is saved.
  if (RestoreAtFirstShow(this, opened_)) openData();
}

void GridEditorDialog::closeEvent(QCloseEvent* event) {
  // The close box keeps the changes, as OK does; a row that cannot be posted
  // keeps the dialog open so that nothing typed is lost.
  finishCellEdit();
  // A refused post or a failed commit ignores the close event, so the window stays open.
  if (!commitChanges()) {
    event->ignore();
    return;
  }
  event->accept();
  done(Rejected);
}

void GridEditorDialog::closeData() {
  if (DSource) DSource->close();
}

void GridEditorDialog::done(int result) {
  // closed_ makes closeData and the placement saving run only once, even when done is reached more
  // than once.
  if (!closed_) {
    closed_ = true;
    closeData();
    // metaObject() returns the most-derived class's meta-object, so each derived editor saves its
    // placement under its own key.
    if (opened_) SavePlacement(this, WindowKey(*metaObject()));
  }
  QDialog::done(result);
}

}  // namespace sentor
