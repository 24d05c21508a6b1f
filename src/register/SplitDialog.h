#pragma once
// Split editor: divides one amount over several categories. The caller sets
// the total and the kind, may add starting rows, runs the dialog and after OK
// reads back the total and the rows (chosenRows()). The rows are data
// (SplitSheet); the dialog shows one line of controls per row.
//
//   SplitDialog split(dm.sortedCategories(), this);
//   split.setTotalAmount(Cents(10000));
//   split.setInOut(-1);
//   split.addRow(5, Cents(6000));
//   if (split.exec() == QDialog::Accepted) use(split.totalAmount(), split.chosenRows());

#include "register/EntryWriter.h"
#include "register/SplitSheet.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QSortFilterProxyModel;
class QToolButton;

namespace sentor {

class CategoryCombo;
class LeftoverLine;
class MoneyEdit;

// The shortest form of an amount rounded to cents: 40, 12,5, -20,05.
QString ShortAmount(Money v);

class SplitDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 90;

  // categories: the shared category tree, sorted, that the row choosers show.
  explicit SplitDialog(QSortFilterProxyModel& categories, QWidget* owner = nullptr);

  void setTotalAmount(Money total) { sheet_.setTotal(total); }
  Money totalAmount() const { return sheet_.total(); }
  // 1 income, -1 expense: the branch the choosers offer. Set before addRow.
  void setInOut(int inout) { InOut_ = inout; }
  int inOut() const { return InOut_; }
  Money rowSum() const { return sheet_.rowSum(); }
  bool modified() const { return sheet_.modified(); }
  const SplitSheet& sheet() const { return sheet_; }

  // Adds a row; a category id of 0 or less leaves the chooser empty, an
  // amount of 0 leaves the field empty.
  void addRow(int categoryId, Money amount);

  int numRows() const { return sheet_.numRows(); }
  Money rowAmount(int i) const { return sheet_.rowAt(i).amount; }
  // Rows with a category and an amount other than zero, in row order.
  std::vector<SplitLine> chosenRows() const { return sheet_.chosenRows(); }

  // Operations, as the controls call them.
  void amountLeft(QWidget* sender);
  void deleteRow(int row);
  void takeLeftover(const QString& text);
  void acceptSplit();
  void cancelSplit();
  void showHelp();
  // Lays the rows and the leftover line out again.
  void relayout() { layoutRows(); }

  // Row geometry inside the scrolling area.
  static constexpr int kTop = 10, kGap = 4, kRowHeight = 24;
  static constexpr int kTreeLeft = 5, kTreeWidth = 245, kAmountLeft = 265, kAmountWidth = 120;
  static constexpr int kButtonLeft = 390, kButtonSize = 20;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;  // Escape and the window's close box go through Katkesta

 private:
  void prepareRows();
  void addControls();
  // The row of a control, -1 when it is none of theirs.
  int rowOf(const QWidget* control) const;
  void nameRows();
  void layoutRows();
  void showLeftover();

  QSortFilterProxyModel& categories_;
  SplitSheet sheet_;
  int InOut_ = -1;
  bool shown_ = false;
  // Controls of the rows, one of each per row of the sheet; tests find them
  // by their names ("Trees0", "Amounts0", "Buttons0", ...).
  std::vector<CategoryCombo*> Trees;
  std::vector<MoneyEdit*> Amounts;
  std::vector<QToolButton*> Buttons;
  QScrollArea* ScrollBox;
  QWidget* content_;
  LeftoverLine* Leftover;
};

// "Jagamata on veel <number> eurot": the number is underlined; a click on it
// opens it for typing in place.
class LeftoverLine : public QWidget {
  Q_OBJECT
 public:
  explicit LeftoverLine(QWidget* parent = nullptr);
  void setValue(Money v);  // shortest form, green from 0 up, red below
  QString number() const;  // as shown
  bool negative() const { return negative_; }
  QString text() const;  // the whole line as the user reads it
  void startEdit();      // what a click on the number does
  QLineEdit* editor() const { return edit_; }
  QLabel* link() const { return link_; }

 signals:
  void editDone(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void finishEdit(bool keep);
  QLabel* link_;
  QLineEdit* edit_;
  QString number_ = "0";
  bool negative_ = false;
  bool editing_ = false;
};

}  // namespace sentor
