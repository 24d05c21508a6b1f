/*
 * Builds the start-up password dialog and the password change dialog, both passing the typed text
 * to PasswordKeeper for the actual checks. PasswordLoginCheck runs the login dialog modally, asks
 * PasswordKeeper whether the answer lets start-up go on, and then tries to replace an older plain
 * stored value. F1 and the help button open the same help context in both dialogs.
 */
#include "core/PasswordDialogs.h"

#include "common/Common.h"
#include "common/Log.h"
#include "core/DModule.h"
#include "core/Password.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>

namespace sentor {

namespace {

// Every password field of both dialogs is made here, so each one echoes as hidden characters.
QLineEdit* passwordField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEchoMode(QLineEdit::Password);
  e->setMinimumWidth(160);
  return e;
}

// autoDefault off keeps a focused button from taking Enter, so Enter goes only to the button
// marked default, which is OK in both dialogs.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setMinimumWidth(88);
  return b;
}

}  // namespace

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PasswordDlg");
  setWindowTitle("Parool");
  // The title-bar help button is removed because help comes from F1 instead.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* label = new QLabel("Sisesta parool:", this);
  Password = passwordField(this, "Password");
  label->setBuddy(Password);
  OKBtn = button(this, "OKBtn", "OK");
  OKBtn->setDefault(true);
  CancelBtn = button(this, "CancelBtn", "Katkesta");
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(8);
  layout->addWidget(label);
  layout->addWidget(Password);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // The width is at least 300 and the height stays the hint's: a 240x110 hint gives a fixed
  // 300x110.
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
  Password->setFocus();
}

// Only F1 is taken here; every other key goes to QDialog, so Enter and Escape still accept and
// reject.
void TPasswordDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    RunHelp(kHelpBaseName, HELP_CONTEXT, kPasswordHelpContext);
    return;
  }
  QDialog::keyPressEvent(e);
}

TFChangePassw::TFChangePassw(QWidget* parent) : QDialog(parent) {
  setObjectName("FChangePassw");
  setWindowTitle("Parooli lisamine/muutmine");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  Old = passwordField(this, "Old");
  Passw = passwordField(this, "Passw");
  Passw2 = passwordField(this, "Passw2");
  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignLeft);
  form->setHorizontalSpacing(12);
  form->setVerticalSpacing(8);
  struct Row { QLineEdit* field; const char* label; };
  // Each field is capped at kMaxPasswordLength, and its buddy label's & letter moves focus to it
  // with Alt.
  for (const Row& r : {Row{Old, "&Vana parool:"}, Row{Passw, "&Uus parool:"},
                       Row{Passw2, "Uus &parool 2. kord: (kontrolliks)"}}) {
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

  BOk = button(this, "BOk", "OK");
  BOk->setDefault(true);
  BCancel = button(this, "BCancel", "Katkesta");
  Button1 = button(this, "Button1", "Spikker");
  // OK goes through BOkClick rather than accept, so the dialog closes only after the change has
  // gone through.
  connect(BOk, &QPushButton::clicked, this, &TFChangePassw::BOkClick);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button1, &QPushButton::clicked, this, &TFChangePassw::Button1Click);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BOk);
  buttons->addWidget(BCancel);
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(8);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  setFixedSize(sizeHint());
  Old->setFocus();
}

// Without a data module the click does nothing. A non-empty answer from Change, a DbError (shown
// through its own text()) or any std::exception shows a message and leaves the dialog open. Only
// an empty answer reaches accept().
void TFChangePassw::BOkClick() {
  if (!DModule) return;
  try {
    const QString error = PasswordKeeper(*DModule).Change(Old->text(), Passw->text(), Passw2->text());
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
  accept();
}

void TFChangePassw::Button1Click() { RunHelp(kHelpBaseName, HELP_CONTEXT, kPasswordHelpContext); }

void TFChangePassw::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    Button1Click();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool PasswordLoginCheck(TDModule& dm, const QString& stored) {
  TPasswordDlg dlg;
  // The typed text is read even after Cancel, because LoginAccepted gets the accepted flag and
  // decides from both.
  const bool accepted = dlg.exec() == QDialog::Accepted;
  const QString typed = dlg.Password->text();
  try {
    if (!PasswordKeeper::LoginAccepted(stored, accepted, typed)) return false;
  } catch (const std::exception& e) {
    ErrorMsg(QString::fromUtf8(e.what()));
    return false;
  }
  // This runs only after the login was accepted. A failure here is logged and the start still goes
  // on.
  try {
    PasswordKeeper(dm).ReplacePlainValue(stored, typed);
  } catch (const std::exception& e) {
    // The login was right; the plain value is replaced at a later start.
    LogError(QStringLiteral("replacing a plain password"), e);
  }
  return true;
}

}  // namespace sentor
