#pragma once
// The register window: the entries of one account, the balance line and the
// entry editor on three tabs (income, expense, transfer). A view over
// RegisterEditor, which decides and writes; its tables and periods are data,
// so the standing orders window runs this same window on its own tables.

#include "db/BookChanges.h"
#include "register/RegisterEditor.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QToolButton;

namespace sentor {

class CategoryCombo;
class CorrespEdit;
class DateEdit;
class MoneyEdit;
class RegisterModel;
class RegisterView;
class FilterDialog;
class SplitDialog;
class TDModule;
struct Suggestion;
class RowOperations;
struct RowRun;

// What makes a register: its tables, its period choices (standing orders
// only), whether it offers the filter, the export and the balance line
// (entries only), its caption and its help page.
struct RegisterSetup {
  EntryTables tables = EntryTables::movements();
  RegisterEditor::Periods periods;
  bool filterAndExport = true;
  bool balance = true;
  QString caption = QStringLiteral("Rahavoogude liikumine");
  int helpContext = 80;
};

// The register, "Rahavoogude liikumine"; the menu knows it by its old key.
class RegisterWindow : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFTransfers")
 public:
  static constexpr int kHelpContext = 80;  // the entries' own; RegisterSetup carries the one in use
  // Tab positions of Pages; the tab's data is its kind (1, -1, 0).
  enum Tab { tabIncome = 0, tabExpense = 1, tabTransfer = 2 };

  // The entries of the module's database; nothing is read until the window is shown.
  explicit RegisterWindow(TDModule& dm, QWidget* parent = nullptr);
  RegisterWindow(TDModule& dm, const RegisterSetup& setup, QWidget* parent = nullptr);
  ~RegisterWindow() override;

  // How the split editor is shown; tests put their own hand here.
  using SplitRunner = std::function<int(SplitDialog& dialog)>;
  static void setSplitRunner(SplitRunner runner);
  // How the filter and the account choice are shown; tests put their own hand here.
  using DialogRunner = std::function<int(QDialog& dialog)>;
  static void setDialogRunner(DialogRunner runner);

  RegisterEditor& editor() { return *editor_; }

  // Whether a register may open on the module's book. A book without
  // accounts says so here, before any window exists, instead of over a
  // window drawn half and closed. An unopened database is left to the
  // window, which tells it when shown.
  static bool mayOpen(TDModule& dm);
  // The factory of a window of class W (a register or derived from it).
  template <class W>
  static W* make(TDModule& dm) {
    return mayOpen(dm) ? new W(dm) : nullptr;
  }

  // ---- Operations ----
  void loadContents();
  void accountChosen();
  void showCurrentRow();
  // Saves a pending entry before it is left. True when it may be left: it was
  // saved, or nothing was entered into a begun entry (which is then dropped).
  bool saveIfEntered();
  void showKindFields();
  void tabClicked();
  void showTotal();
  void updateEditButtons();
  void reloadExpenseTrees();
  void reloadAccounts();
  void reloadEntries();
  bool saveEntry();
  void discardEntry();
  void editSplit();
  void takeSuggestion(const Suggestion& s);
  void showHelp();
  // The filter, the row operations and the export.
  void editFilter();
  void applyFilter(const RegisterFilter& filter);
  const RegisterFilter& currentFilter() const;
  void deleteRows();
  void moveRows();
  void exportRows();

  // ---- State, for the window's users and tests ----
  int currentKind() const;       // kind of the active tab
  int currentAccountId() const;  // -1 without accounts
  int currentRow() const;        // list row, -1 for none (a new entry)
  bool isNewEntry() const;
  qint64 editedRowId() const;
  bool modified() const;
  bool opened() const { return opened_; }
  // As the user does it: move to a row, click a tab.
  void userMoveTo(int row);
  void clickTab(int tab);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build(const RegisterSetup& setup);
  // The parts of the window, top to bottom; each makes its controls.
  QHBoxLayout* buildTopPanel(const RegisterSetup& setup);
  QWidget* buildList();
  QHBoxLayout* buildBalanceLine(const RegisterSetup& setup);
  QWidget* buildTabs();
  QWidget* buildEditor(const RegisterSetup& setup);
  void layOutEditor(QGridLayout* g);
  void connectEditor();
  // Reads again what a committed write changed of what the window shows.
  void follow(const db::BookChanges& changes, bool standingOrders);
  bool readAccounts(std::vector<RegisterAccount>& accounts);
  // Shows what an operation of the editor left: its message, the fields, the
  // tab and the list row; with the balance line when it may have changed.
  void showOutcome(const RegisterEditor::Outcome& outcome, bool total = false);
  void refresh();
  void focusNewEntry();
  void onTabChanged(int tab);
  void closeWindow();
  void reloadChoosers();
  CategoryCombo* chooser() const;
  std::vector<EntryRow> chosenRows(const std::vector<qint64>& ids);
  std::vector<qint64> chosenIds() const;
  // Runs a delete or move of the chosen rows; a failure goes to the log and
  // is told as `failure`. The list is read again either way, near nearRow.
  void runRowOperation(int nearRow, const QString& context, const QString& failure,
                       const std::function<RowRun(RowOperations&)>& operation);

  TDModule& dm_;
  std::unique_ptr<RegisterEditor> editor_;
  FilterDialog* filter_ = nullptr;  // kept once made, so it keeps its settings

  // Controls; tests find them by their object names.
  QLabel* accountLabel;
  QComboBox* AccountCombo;
  QToolButton* filterButton;
  QToolButton* exportButton;
  QToolButton* helpButton;
  RegisterView* Grid;
  RegisterModel* Model;
  QMenu* rowMenu;
  QAction* deleteAction;
  QAction* moveAction;
  QLabel* balanceLabel;
  QLineEdit* Total;
  QTabBar* Pages;
  QWidget* Editor;
  QLabel* DateLabel;
  DateEdit* dateEdit;
  QLabel* PeriodLabel;
  QComboBox* Period;
  QLabel* CorrespLabel;
  CorrespEdit* correspondentEdit;
  QLabel* otherAccountLabel;
  QComboBox* otherAccountCombo;
  QLabel* AmountLabel;
  MoneyEdit* amountEdit;
  QLabel* categoryLabel;
  CategoryCombo* incomeCategory;
  CategoryCombo* expenseCategory;
  QPushButton* splitButton;
  QLabel* DetailsLabel;
  QLineEdit* detailsEdit;
  QPushButton* okButton;
  QPushButton* cancelButton;

  QString exportDir_;
  bool moveAllowed_ = false;  // more than one account: rows may move to another
  bool refreshing_ = false;   // the window fills its controls; their changes are not the user's
  bool balanceShown_ = true;
  int helpContext_ = kHelpContext;
  bool shown_ = false;
  bool opened_ = false;
};

}  // namespace sentor
