#pragma once
// The category tree as a Qt item model: the two roots, their groups and the
// groups' categories, each with its label, icon, id and image. One model is
// shared by every category chooser; a view shows one branch by taking that
// root as its root index.

#include "core/CategoryTree.h"

#include <QAbstractItemModel>
#include <functional>

namespace sentor {

class CategoryModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  enum Role {
    IdRole = Qt::UserRole + 20,  // the node's integer (a root: 1 or -1)
    ImageRole,                   // 0..5, as in the category tree
    NameRole,                    // the name as stored
  };

  explicit CategoryModel(QObject* parent = nullptr);

  // The picture of a node by its image (0..5); pictures are drawn by the
  // windows, so the model asks them. Without one, nodes have none.
  std::function<QVariant(int image)> icon;

  // Replaces the whole tree; views see a reset.
  void setTree(const CategoryTree& tree);
  const CategoryTree& tree() const { return tree_; }

  // The index of a node of the tree (column 0).
  QModelIndex indexOfNode(int node) const;
  // The root of a direction (1 income, -1 expense).
  QModelIndex rootIndex(int direction) const { return indexOfNode(tree_.root(direction)); }
  // A group or category by id; invalid when there is none.
  QModelIndex indexOfId(int id) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  CategoryTree tree_;
};

}  // namespace sentor
