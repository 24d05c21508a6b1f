#pragma once
// Category chooser: a drop-down that shows one branch of the category tree
// (income or expense) or both under their roots, expanded, sorted by name. No
// typing. Besides a chosen category it can show a plain text without a
// choice ("Jaotatud"). Every chooser shows the one shared category model it
// is given (the data module's, sorted by name).

#include <QComboBox>
#include <QPointer>
#include <optional>

class QSortFilterProxyModel;
class QTreeView;

namespace sentor {

class CategoryModel;

class CategoryCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit CategoryCombo(QWidget* parent = nullptr);

  // Shows a branch (1 income, -1 expense) of the shared tree, or 0 both
  // under their roots; keeps the chosen node when it is still there.
  // categories: the shared CategoryModel behind a sorting proxy.
  void reload(QSortFilterProxyModel& categories, int branch);
  int branch() const { return branch_; }
  QTreeView* tree() const { return tree_; }
  void setPopupSize(const QSize& s) { popupSize_ = s; }

  // What the field shows ("" when nothing).
  QString text() const;
  // Shows a text without choosing a category.
  void setText(const QString& text);
  // Chooses the group or category with that id and shows its name; with no
  // such node in the branch the field is left empty and false is returned.
  bool selectId(int id);
  // The chosen node's id (a root's: 1 or -1); 0 when none is chosen.
  int categoryId() const { return chosen_ ? chosen_->id : 0; }
  bool hasCategory() const { return chosen_.has_value(); }
  // 0 a root, 1 a group, 2 a category; -1 when none is chosen.
  int chosenLevel() const { return chosen_ ? chosen_->level : -1; }
  void clearChoice();

  void showPopup() override;
  void hidePopup() override;

 signals:
  void changed();  // the text or the choice changed
  void left();     // the user moved out of the field

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct Choice {
    int id;
    int level;
    bool operator==(const Choice& o) const { return id == o.id && level == o.level; }
  };
  // The node within the branch, in the view's (sorted) model.
  QModelIndex find(const Choice& c) const;
  void choose(const QModelIndex& index);
  void display(std::optional<Choice> choice, const QString& text);
  // After the shared tree was read again: the branch and the choice anew.
  void follow();
  QTreeView* tree_;
  QPointer<CategoryModel> items_;
  QPointer<QSortFilterProxyModel> sorted_;
  std::optional<Choice> chosen_;
  int branch_ = 0;
  QSize popupSize_{200, 200};
};

}  // namespace sentor
