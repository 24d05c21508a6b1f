#pragma once
// "Pangatehingute import": a thin view over ImportSession. The list shows the
// session's rows; the "Jaotus" cell opens the split editor; OK and Katkesta
// end the session.

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "import/ImportSession.h"

class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

namespace sentor {

class TDModule;
class SplitDialog;

// A bank's button: its caption, its sentor.ini key in [Import] and the page
// opened when the key is not set.
struct BankPage {
  QString caption;
  QString key;
  QString defaultUrl;
  QString url;  // as set, else the default
};
// The statement pages of the formats' banks, in the table's order, as set
// in the settings file (no file: defaults).
std::vector<BankPage> BankPages(const QString& iniFile, const BankFormatTable& formats = BankFormats());

// The list's columns.
enum ImportColumn { colAccount, colDate, colPayee, colDetails, colAmount, colCategory, colImport, colCount };

class ImportListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ImportListModel(ImportSession& session, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The session's rows changed (a file read, a category chosen).
  void refresh();

 private:
  ImportSession& session_;
  int rows_ = 0;
};

// The import window; the menu and forms.ini know it by its old key.
class ImportWindow : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFImportForm")
 public:
  static constexpr int kHelpContext = 170;
  static constexpr int kPanelHeight = 300;

  // Works on the data module's connection.
  explicit ImportWindow(TDModule& dm, QWidget* owner = nullptr);
  ~ImportWindow() override;

  ImportListModel* model() const { return model_; }

  // How the split editor is run: true when the user confirmed it. Tests
  // replace it to fill the editor as a user would.
  using SplitRunner = std::function<bool(SplitDialog&)>;
  void setSplitRunner(SplitRunner runner) { splitRunner_ = std::move(runner); }

  void chooseFile();
  // Reads the given file as "&Import" does after the file dialog.
  void readFile(const QString& fileName);
  void lineClicked(const QModelIndex& index);
  void chooseCategory(int row);
  void editBudgetStructure();
  void openBankSite(int bank);
  void importLines();
  void cancelImport();
  void showHelp();

  void reject() override;  // Escape and the close box: Katkesta
  void done(int result) override;

 private:
  // The controls, by object name: "Grid", the statement's "BottomPanel" with
  // "StatementGrid", "BImport", "BBudget", "BBank0".. (one per bank), "BOK",
  // "BCancel", "BHelp".
  QTableView* Grid = nullptr;
  QWidget* BottomPanel = nullptr;
  QTableWidget* StatementGrid = nullptr;
  QPushButton* importButton = nullptr;

  void showStatement(const StatementTable& table);
  static void showMessages(const std::vector<ImportMessage>& messages);
  ImportSession::Progress progress(const QString& label);

  TDModule& dm_;
  std::unique_ptr<ImportSession> session_;
  ImportListModel* model_ = nullptr;
  std::vector<BankPage> banks_;
  SplitRunner splitRunner_;
  bool closing_ = false;
};

// Makes the window known to the main menu ("Toimingute &import").
void RegisterImportWindows();

}  // namespace sentor
