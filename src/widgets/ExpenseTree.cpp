/*
 * Stores each category node's integer, image index and stored name in data roles of column 0, and
 * draws the six node icons only once. TreeOrder walks the tree depth first, each node before its
 * children, and FindNodeById searches that order. FillExpenseTree builds tree items from a
 * CategoryTree, hanging each under the item already made for its parent index. FillExpenseGrid
 * writes the same kind of rows into a ReportGrid with merged cells and child counts.
 */
#include "widgets/ExpenseTree.h"

#include "core/CategoryTree.h"
#include "widgets/ReportGrid.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTreeWidget>
#include <functional>

namespace sentor {

namespace {
// Roles above Qt::UserRole keep these values apart from the shown text and the icon.
constexpr int kValueRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;

QIcon drawIcon(int image) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Example: image 5 is odd, so expense and red; 5 / 2 = 2 takes the default case, the label
  // shape.
  const bool expense = image % 2 == 1;
  const QColor c = expense ? QColor(200, 60, 50) : QColor(40, 150, 60);
  p.setPen(c.darker(140));
  p.setBrush(c);
  switch (image / 2) {
    case 0: {  // root: a coin with an arrow
      p.drawEllipse(1, 1, 14, 14);
      p.setPen(QPen(Qt::white, 2));
      // The expense root gets a minus sign, the income root a plus sign.
      if (expense) p.drawLine(5, 8, 11, 8);
      else {
        p.drawLine(5, 8, 11, 8);
        p.drawLine(8, 5, 8, 11);
      }
      break;
    }
    case 1: {  // group: a folder
      p.setBrush(c.lighter(130));
      p.drawRect(1, 4, 14, 10);
      p.drawRect(1, 2, 6, 3);
      break;
    }
    default:  // category: a small label
      p.setBrush(c.lighter(150));
      p.drawRoundedRect(3, 4, 10, 8, 2, 2);
      break;
  }
  return QIcon(pm);
}
}  // namespace

QIcon NodeIcon(int image) {
  // The icons are kept in statics and drawn at the first call; an index outside 0..5 gives an
  // empty icon.
  static QIcon icons[6];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 6; ++i) icons[i] = drawIcon(i);
    made = true;
  }
  return (image >= 0 && image < 6) ? icons[image] : QIcon();
}

QTreeWidgetItem* NewNode(const QString& text, int value, int image) {
  auto* n = new QTreeWidgetItem(QStringList{text});
  n->setData(0, kValueRole, value);
  SetNodeImage(n, image);
  return n;
}

QString NodeName(const QTreeWidgetItem* node) {
  if (!node) return QString();
  const QVariant v = node->data(0, kNameRole);
  // A node without a stored name falls back to its shown text.
  return v.isValid() ? v.toString() : node->text(0);
}

void SetNodeName(QTreeWidgetItem* node, const QString& name) { node->setData(0, kNameRole, name); }

std::optional<int> NodeValue(const QTreeWidgetItem* node) {
  if (!node) return std::nullopt;
  const QVariant v = node->data(0, kValueRole);
  if (!v.isValid()) return std::nullopt;
  return v.toInt();
}

// A node without an integer and a node holding 0 both give 0 here.
int NodeInt(const QTreeWidgetItem* node) { return NodeValue(node).value_or(0); }

// A null node gives -1, which NodeLevel turns into level 0 because integer division truncates; a
// node without an image role gives 0.
int NodeImageIndex(const QTreeWidgetItem* node) { return node ? node->data(0, kImageRole).toInt() : -1; }

void SetNodeImage(QTreeWidgetItem* node, int image) {
  node->setData(0, kImageRole, image);
  node->setIcon(0, NodeIcon(image));
}

QList<QTreeWidgetItem*> TreeOrder(QTreeWidget* tree) {
  QList<QTreeWidgetItem*> out;
  // std::function lets the lambda call itself for the recursion.
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
    out << n;
    for (int i = 0; i < n->childCount(); ++i) walk(n->child(i));
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
  return out;
}

QTreeWidgetItem* FindNodeById(QTreeWidget* tree, int id) {
  for (QTreeWidgetItem* n : TreeOrder(tree)) {
    const auto v = NodeValue(n);
    if (v && *v == id) return n;
  }
  return nullptr;
}

void FillExpenseTree(const CategoryTree& categories, QTreeWidget* tree, int filter) {
  tree->clear();  // the nodes own their integers
  // Indexed by category position so that a child can find the item made for its parent.
  std::vector<QTreeWidgetItem*> made(static_cast<size_t>(categories.size()), nullptr);
  for (int i = 0; i < categories.size(); ++i) {
    const CategoryNode& n = categories.node(i);
    // With a filter, the other direction and the level-0 roots are skipped, so groups whose root
    // was dropped become top-level items.
    if (filter != 0 && n.direction != filter) continue;
    if (filter != 0 && n.level == 0) continue;
    QTreeWidgetItem* node = NewNode(n.label, n.id, n.image());
    SetNodeName(node, n.name);
    made[static_cast<size_t>(i)] = node;
    // A parent index that has no item made yet, because it was skipped or comes later, puts the
    // node at the top level.
    QTreeWidgetItem* parent = n.parent >= 0 ? made[static_cast<size_t>(n.parent)] : nullptr;
    if (parent) parent->addChild(node);
    else tree->addTopLevelItem(node);
  }
}

void FillExpenseGrid(const CategoryRows& rows, ReportGrid* grid) {
  // Spans from an earlier fill are removed before new ones are set.
  grid->clearSpans();
  grid->setNumRows(rows.numRows());
  // The grid grows to four columns when it has fewer and never shrinks.
  if (grid->numCols() < 4) grid->setNumCols(4);
  grid->mergeCells(0, 0, 3);
  // Rows 1 to total - 1 are nodes; row total is the closing row.
  for (int r = 1; r < rows.total(); ++r) {
    const GridRow& n = rows.row(r);
    grid->setCell(n.level, r, n.name);
    grid->setCell(3, r, QString::number(n.id));
    if (n.level == 0) grid->mergeCells(0, r, 3);
    else if (n.level == 1) grid->mergeCells(1, r, 2);
    else grid->mergeCells(0, r, 2);
    // Column 2's object slot carries the node's child count; the closing row gets 1.
    grid->setObject(2, r, n.children);
  }
  const int total = rows.total();
  grid->setCell(0, total, rows.row(total).name);
  grid->setObject(2, total, 1);
  grid->setCell(3, total, "-1");
  grid->mergeCells(0, total, 3);
}

}  // namespace sentor
