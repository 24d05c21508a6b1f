#pragma once
// Category chooser: a drop-down that shows one branch of the category tree
// (income or expense), expanded, sorted by name. No typing. Besides a chosen
// category it can show a plain text without a choice ("Jaotatud").

#include <QComboBox>

class QTreeWidget;
class QTreeWidgetItem;

namespace sentor {

class CategoryCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit CategoryCombo(QWidget* parent = nullptr);

  // Fills the tree with a branch (1 income, -1 expense) from the data module;
  // keeps the chosen category when it is still there.
  void Reload(int branch);
  int branch() const { return branch_; }
  QTreeWidget* tree() const { return tree_; }
  void setPopupSize(const QSize& s) { popupSize_ = s; }

  // What the field shows ("" when nothing).
  QString text() const;
  // Shows a text without choosing a category.
  void setText(const QString& text);
  // Chooses the node with that id and shows its name; with no such node the
  // field is left empty and false is returned.
  bool selectId(int id);
  // The chosen node's id; 0 when none is chosen.
  int categoryId() const;
  bool hasCategory() const { return chosen_ != nullptr; }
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
  void display(QTreeWidgetItem* node, const QString& text);
  QTreeWidget* tree_;
  QTreeWidgetItem* chosen_ = nullptr;
  int branch_ = 0;
  QSize popupSize_{200, 200};
};

}  // namespace sentor
