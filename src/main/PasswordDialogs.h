#pragma once
// The login dialog and the password change dialog: thin views over
// PasswordKeeper (core/passwordEdit.h).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sentor {

class TDModule;

constexpr int kPasswordHelpContext = 140;

// Asks for the password at start.
class LoginDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LoginDialog(QWidget* parent = nullptr);

  QString typedPassword() const;

 private:
  QLineEdit* passwordEdit;
  QPushButton* okButton;
  QPushButton* cancelButton;
};

// Adds, changes or removes the password ("P&arool..." of the main menu); the
// menu knows it by its old key.
class PasswordChangeDialog : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFChangePassw")
 public:
  explicit PasswordChangeDialog(TDModule& dm, QWidget* parent = nullptr);

 public slots:
  void changePassword();

 private:
  TDModule& dm_;
  QLineEdit* oldPassword;
  QLineEdit* newPassword;
  QLineEdit* repeatedPassword;
  QPushButton* okButton;
  QPushButton* cancelButton;
  QPushButton* helpButton;
};

// The data module's login check: shows LoginDialog and answers whether
// start-up may go on. There is no second attempt and no message. A right
// answer to an older plain value replaces it with its hash.
bool PasswordLoginCheck(TDModule& dm, const QString& stored);

}  // namespace sentor
