#pragma once
// "Konto valik": the account the selected register rows move to. It offers
// every account except the register's own.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace sentor {

namespace db {
class Query;
}

class AccountSelectDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 180;

  // accounts: the shared account list (read when the dialog is filled);
  // currentAccountId: the register's account, which is not offered.
  AccountSelectDialog(db::Query& accounts, int currentAccountId, QWidget* parent = nullptr);

  // Fills the chooser from the account list (in the database's order) and
  // selects the first account offered. Throws db::DbError.
  void loadAccounts();
  // The chosen account's id; -1 when none.
  int chosenAccountId() const;

 private:
  db::Query& accounts_;
  int currentAccountId_;
  QLabel* promptLabel;
  QComboBox* AccountCombo;
  QPushButton* okButton;
  QPushButton* cancelButton;
};

}  // namespace sentor
