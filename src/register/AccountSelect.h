#pragma once
// "Konto valik": the account the selected register rows move to. It offers
// every account except the register's own.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace sentor {

class TFAccountSelect : public QDialog {
  Q_OBJECT
 public:
  // currentAccountId: the register's account, which is not offered.
  TFAccountSelect(QWidget* parent, int currentAccountId);

  // Fills the chooser from the data module's account list (in the database's
  // order) and selects the first account offered. Throws db::DbError.
  void FormShow();
  // The chosen account's id; -1 when none.
  int ChosenAccountId() const;

  QLabel* Label1;
  QComboBox* AccountCombo;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 private:
  int currentAccountId_;
};

}  // namespace sentor
