/*
 * Builds the login dialog, the password change dialog and the start-up login check, all of which
 * leave the password rules to PasswordKeeper. LoginDialog only collects text. PasswordLoginCheck
 * runs it modally and lets PasswordKeeper::loginAccepted judge the stored value against whether OK
 * was pressed and what was typed. After an accepted login it asks PasswordKeeper to replace a
 * plain stored value. PasswordChangeDialog hands its three fields to PasswordKeeper::change on OK
 * and closes only when no error text comes back. Both dialogs share the field factory, the help
 * handler and the button look.
 */
#include "main/PasswordDialogs.h"

#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "common/Log.h"
#include "main/Password.h"
#include "db/FbDatabase.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>

namespace sentor {

namespace {

// Masked entry field owned by parent; the 160-pixel minimum keeps the fixed-size dialogs from
// squeezing it, and the object name lets the field be found by name.
QLineEdit* passwordField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEchoMode(QLineEdit::Password);
  e->setMinimumWidth(160);
  return e;
}

// Help handler given to both dialogs, opening the password topic of the program's help.
void showHelp() { RunHelp(kHelpBaseName, HELP_CONTEXT, kPasswordHelpContext); }

// OK and Katkesta of both dialogs; Enter presses OK whatever has the focus.
DialogButtonsLook buttonLook() {
  DialogButtonsLook look;
  look.autoDefault = false;
  look.minimumWidth = 88;
  return look;
}

}  // namespace

LoginDialog::LoginDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("PasswordDlg");
  setWindowTitle("Parool");
  // Removing the title-bar help button leaves F1 as the way to the help.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* label = new QLabel("Sisesta parool:", this);
  passwordEdit = passwordField(this, "Password");
  label->setBuddy(passwordEdit);
  DialogButtonsLook look = buttonLook();
  look.okName = "OKBtn";
  look.cancelName = "CancelBtn";
  look.helpText = nullptr;  // F1 only
  // No help button text is given, yet showHelp is still passed, so F1 keeps working.
  const DialogButtons buttons = MakeDialogButtons(this, nullptr, showHelp, look);
  okButton = buttons.ok;
  cancelButton = buttons.cancel;
  // OK only accepts; the typed password is judged afterwards by PasswordLoginCheck, not by the
  // dialog.
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(8);
  layout->addWidget(label);
  layout->addWidget(passwordEdit);
  layout->addSpacing(8);
  layout->addLayout(buttons.row);
  // Fixed size from the layout's hint, widened to at least 300 pixels; the height stays the
  // hint's.
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
  passwordEdit->setFocus();
}

QString LoginDialog::typedPassword() const { return passwordEdit->text(); }

// dm_ is a reference, so the data module must outlive the dialog.
PasswordChangeDialog::PasswordChangeDialog(TDModule& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName("FChangePassw");
  setWindowTitle("Parooli lisamine/muutmine");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  oldPassword = passwordField(this, "Old");
  newPassword = passwordField(this, "Passw");
  repeatedPassword = passwordField(this, "Passw2");
  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignLeft);
  form->setHorizontalSpacing(12);
  form->setVerticalSpacing(8);
  struct Row {
    QLineEdit* field;
    const char* label;
  };
  // Each row gets the same length limit and a buddy label, so the & mnemonic in the label moves
  // focus to its field.
  for (const Row& r : {Row{oldPassword, "&Vana parool:"}, Row{newPassword, "&Uus parool:"},
                       Row{repeatedPassword, "Uus &parool 2. kord: (kontrolliks)"}}) {
    r.field->setMaxLength(kMaxPasswordLength);
    auto* label = new QLabel(QString::fromUtf8(r.label), this);
    label->setBuddy(r.field);
    form->addRow(label, r.field);
  }
  auto* note = new QLabel("Parooli pikkus võib olla kuni 10 sümbolit", this);
  note->setObjectName("Label4");
  QFont noteFont = note->font();
  noteFont.setItalic(true);
  note->setFont(noteFont);

  DialogButtonsLook look = buttonLook();
  look.okName = "BOk";
  look.helpText = "Spikker";
  const DialogButtons buttons = MakeDialogButtons(this, "Button1", showHelp, look);
  okButton = buttons.ok;
  cancelButton = buttons.cancel;
  helpButton = buttons.help;
  // OK runs changePassword instead of accept, so the dialog closes only after a change that
  // succeeded.
  connect(okButton, &QPushButton::clicked, this, &PasswordChangeDialog::changePassword);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(8);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addSpacing(8);
  layout->addLayout(buttons.row);
  setFixedSize(sizeHint());
  oldPassword->setFocus();
}

// Empty text from PasswordKeeper::change means the change was made. Error text, a database error
// or any other exception is shown, and the dialog stays open for another try.
void PasswordChangeDialog::changePassword() {
  try {
    const QString error =
        PasswordKeeper(dm_).change(oldPassword->text(), newPassword->text(), repeatedPassword->text());
    if (!error.isEmpty()) {
      ErrorMsg(error);  // the fields stay as typed
      return;
    }
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  } catch (const std::exception& e) {
    ErrorMsg(QString::fromUtf8(e.what()));
    return;
  }
  // Reached only when change returned no error text and threw nothing.
  accept();
}

bool PasswordLoginCheck(TDModule& dm, const QString& stored) {
  LoginDialog dlg;
  // The typed text is read even after Cancel; loginAccepted gets both facts and makes the decision
  // itself.
  const bool accepted = dlg.exec() == QDialog::Accepted;
  const QString typed = dlg.typedPassword();
  try {
    // An exception from the check counts as a refused login once its message has been shown.
    if (!PasswordKeeper::loginAccepted(stored, accepted, typed)) return false;
  } catch (const std::exception& e) {
    ErrorMsg(QString::fromUtf8(e.what()));
    return false;
  }
  try {
    // Runs after every accepted login; a failure here is only logged and does not undo the login.
    PasswordKeeper(dm).replacePlainValue(stored, typed);
  } catch (const std::exception& e) {
    // The login was right; the plain value is replaced at a later start.
    LogError(QStringLiteral("replacing a plain password"), e);
  }
  return true;
}

}  // namespace sentor
