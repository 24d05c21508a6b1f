#pragma once
// The register window: the entries of one account, the balance line and the
// entry editor on three tabs (income, expense, transfer). Its statements are
// data (EntryTables), so the standing orders window runs this same window on
// its own tables.

#include "register/EntryWriter.h"
#include "register/RegisterFilter.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDialog;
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
class EntryList;
class MoneyEdit;
class RegisterModel;
class RegisterView;
class TFFilter;
class TFSplit;
struct Suggestion;

class TFTransfers : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 80;
  // Tab positions of Pages; the tab's data is its kind (1, -1, 0).
  enum Tab { tabIncome = 0, tabExpense = 1, tabTransfer = 2 };

  explicit TFTransfers(QWidget* parent = nullptr);
  ~TFTransfers() override;

  // How the split editor is shown; tests put their own hand here.
  using SplitRunner = std::function<int(TFSplit& dialog)>;
  static void SetSplitRunner(SplitRunner runner);
  // How the filter and the account choice are shown; tests put their own hand here.
  using DialogRunner = std::function<int(QDialog& dialog)>;
  static void SetDialogRunner(DialogRunner runner);

  // ---- Operations ----
  void FormShow();
  void AccountComboChange();
  void QTransfersAfterScroll();
  // Saves a pending entry before it is left. True when it may be left: it was
  // saved, or nothing was entered into a begun entry (which is then dropped).
  bool SaveIfEntered();
  void Date1Change();
  void PagesChange();
  void PagesMouseUp();
  void ShowTotal();
  void UpdateEditButtons();
  void ReloadExpenseTrees();
  void ReloadAccounts();
  void BUusClick();
  bool BOK1Click();
  void BCancel1Click();
  void BJaotaClick();
  void Corresp1Accept(const Suggestion& s);
  void LoadCorrespondents(int kind);
  void BHelpClick();
  // The filter, the row operations and the export.
  void BFilterClick();
  void ApplyFilter(const RegisterFilter& filter);
  const RegisterFilter& CurrentFilter() const { return filter_; }
  void Kustuta1Click();
  void TeisaldaClick();
  void BExportClick();

  // ---- State, for the window's users and tests ----
  int CurrentKind() const;        // kind of the active tab
  int CurrentAccountId() const;   // -1 without accounts
  int CurrentRow() const;         // list row, -1 for none (a new entry)
  bool IsNewEntry() const { return isNew_; }
  qint64 EditedRowId() const { return editRowId_; }
  bool Opened() const { return opened_; }
  const std::vector<double>& Balances() const { return Balances_; }
  // As the user does it: move to a row, click a tab.
  void UserMoveTo(int row);
  void ClickTab(int tab);
  EntryWriter& writer() { return *writer_; }

  bool Modified = false;
  bool Loading = false;
  std::vector<SplitLine> PendingSplit;  // the split the next save writes
  TFFilter* Filter = nullptr;  // kept while the window lives, so it keeps its settings
  std::vector<int> PeriodCodes;

  // ---- Controls ----
  QLabel* KontoLabel;
  QComboBox* AccountCombo;
  QToolButton* BFilter;
  QToolButton* BExport;
  QToolButton* BHelp;
  RegisterView* Grid;
  RegisterModel* Model;
  QMenu* PopupMenu1;
  QAction* Kustuta1;
  QAction* Teisalda;
  QLabel* acLabel1;
  QLineEdit* Total;
  QTabBar* Pages;
  QWidget* Editor;
  QLabel* DateLabel;
  DateEdit* Date1;
  QLabel* PeriodLabel;
  QComboBox* Period;
  QLabel* CorrespLabel;
  CorrespEdit* Corresp1;
  QLabel* Konto2Label;
  QComboBox* Konto2;
  QLabel* AmountLabel;
  MoneyEdit* Amount1;
  QLabel* Label1;
  CategoryCombo* Tree1;
  CategoryCombo* Tree2;
  QPushButton* BJaota;
  QLabel* DetailsLabel;
  QLineEdit* Details1;
  QPushButton* BOK1;
  QPushButton* BCancel1;

 protected:
  // For the standing orders window: other tables, and the period chooser.
  TFTransfers(EntryTables tables, QWidget* parent);
  void SetPeriods(const std::vector<std::pair<QString, int>>& periods);

  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  EntryTables tables_;
  std::unique_ptr<db::Transaction> Trans;
  std::unique_ptr<EntryWriter> writer_;
  std::unique_ptr<EntryList> list_;

 private:
  void build();
  bool readAccounts();
  void reloadList(qint64 selectId);
  void goToRow(int row);
  void setTab(int tab);
  void onTabChanged(int tab);
  CategoryCombo* chooser() const;
  EntryDraft draft() const;
  void closeWindow();
  void clearEditor();
  std::vector<EntryRow> chosenRows(const std::vector<qint64>& ids);
  std::vector<qint64> chosenIds() const;
  void afterRowOperation(int nearRow);

  std::vector<double> Balances_;
  RegisterFilter filter_;
  QString exportDir_;
  int activeTab_ = tabIncome;
  bool tabGuard_ = false;
  bool accountGuard_ = false;
  bool shown_ = false;
  bool opened_ = false;
  bool isNew_ = false;
  bool moveAllowed_ = false;  // more than one account: rows may move to another
  qint64 editRowId_ = 0;
  qint64 editPair_ = 0;
  qint64 rowBeforeNew_ = 0;
};

}  // namespace sentor
