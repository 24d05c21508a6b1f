#pragma once
// Category chooser: a drop-down that shows one branch of the category tree
// (income or expense), expanded, sorted by name. No typing. Besides a chosen
// category it can show a plain text without a choice ("Jaotatud"). Every
// chooser shows the data module's one shared category model.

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

  // Shows a branch (1 income, -1 expense) of the shared tree; keeps the
  // chosen category when it is still there.
  void Reload(int branch);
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
  // The chosen node's id; 0 when none is chosen.
  int categoryId() const { return chosen_.value_or(0); }
  bool hasCategory() const { return chosen_.has_value(); }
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
  // The node of an id within the branch, in the view's (sorted) model.
  QModelIndex find(int id) const;
  void choose(const QModelIndex& index);
  void display(std::optional<int> id, const QString& text);
  // After the shared tree was read again: the branch and the choice anew.
  void follow();
  QTreeView* tree_;
  QPointer<CategoryModel> items_;
  QPointer<QSortFilterProxyModel> sorted_;
  std::optional<int> chosen_;
  int branch_ = 0;
  QSize popupSize_{200, 200};
};

}  // namespace sentor
