#pragma once
// The budget window: one year of planned amounts per category and month.
// A thin view over BudgetSheet, which decides and writes.

#include "budget/BudgetSheet.h"

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;

namespace sentor {

class BudgetDelegate;
class TDModule;
class ReportGrid;
struct CellStyle;

// The budget window; the menu and forms.ini know it by its old key.
class BudgetDialog : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFBudget")
 public:
  explicit BudgetDialog(TDModule& dm, QWidget* owner = nullptr);
  ~BudgetDialog() override;

  BudgetSheet& sheet() { return *sheet_; }

  // The grid's text for a typed cell: refused text leaves the old figure.
  bool cellEdited(int col, int row, const QString& text);

  // Esc and "Katkesta".
  void reject() override;
  void done(int result) override;

 public slots:
  void chooseYear();
  void importPreviousYear();
  void deleteYear();
  void saveBudget();
  void cancelChanges();
  void showHelp();
  void copyToMonths();
  void spreadOverMonths();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  static constexpr int kHelpContext = 50;

  // The year in the year list (2000 for text that is not a number).
  int comboYear() const;
  void loadBudget();
  // The grid's rows from the category tree of the last load.
  void layOutRows();
  void showSheet();
  // After a load: the figures, the column widths and the first entry row.
  void showLoaded();
  void showYear(int year);
  void selectFirstEntry();
  void commitEditor();
  // Fresh: to the contents; otherwise only wider where a figure needs it.
  void sizeColumns(bool fresh);
  void styleCell(int col, int row, CellStyle& st) const;

  ReportGrid* Grid = nullptr;
  QComboBox* YearCombo = nullptr;
  QPushButton* importButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* helpButton = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* copyAction = nullptr;
  QAction* spreadAction = nullptr;

  std::unique_ptr<BudgetSheet> sheet_;
  BudgetDelegate* delegate_ = nullptr;
  bool closing_ = false;
};

// Makes the budget window available to the main menu.
void RegisterBudgetWindows();

}  // namespace sentor
