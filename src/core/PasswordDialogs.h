#pragma once
// The login dialog and the password change dialog: thin views over
// PasswordKeeper (core/Password.h).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sentor {

class TDModule;

constexpr int kPasswordHelpContext = 140;

// Asks for the password at start.
class TPasswordDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPasswordDlg(QWidget* parent = nullptr);

  QLineEdit* Password;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// Adds, changes or removes the password ("P&arool..." of the main menu).
class TFChangePassw : public QDialog {
  Q_OBJECT
 public:
  explicit TFChangePassw(QWidget* parent = nullptr);

  QLineEdit* Old;
  QLineEdit* Passw;
  QLineEdit* Passw2;
  QPushButton* BOk;
  QPushButton* BCancel;
  QPushButton* Button1;  // help

 public slots:
  void BOkClick();
  void Button1Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// The data module's login check: shows TPasswordDlg and answers whether
// start-up may go on. There is no second attempt and no message. A right
// answer to an older plain value replaces it with its hash.
bool PasswordLoginCheck(TDModule& dm, const QString& stored);

}  // namespace sentor
