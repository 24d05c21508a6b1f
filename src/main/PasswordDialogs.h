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
class LoginDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LoginDialog(QWidget* parent = nullptr);

  QString TypedPassword() const;

 private:
  QLineEdit* Password;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

// Adds, changes or removes the password ("P&arool..." of the main menu); the
// menu knows it by its old key.
class PasswordChangeDialog : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFChangePassw")
 public:
  explicit PasswordChangeDialog(TDModule& dm, QWidget* parent = nullptr);

 public slots:
  void BOkClick();
  void Button1Click();

 private:
  TDModule& dm_;
  QLineEdit* Old;
  QLineEdit* Passw;
  QLineEdit* Passw2;
  QPushButton* BOk;
  QPushButton* BCancel;
  QPushButton* Button1;  // help
};

// The data module's login check: shows LoginDialog and answers whether
// start-up may go on. There is no second attempt and no message. A right
// answer to an older plain value replaces it with its hash.
bool PasswordLoginCheck(TDModule& dm, const QString& stored);

}  // namespace sentor
