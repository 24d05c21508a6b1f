/*
 * Lets the user choose a target account from a combo filled from a shared account query, leaving
 * out the register's own account. The constructor only builds the widgets; the caller runs
 * loadAccounts, then reads chosenAccountId after the dialog closes.
 */
#include "register/AccountSelectDialog.h"

#include "db/FbDatabase.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sentor {

AccountSelectDialog::AccountSelectDialog(db::Query& accounts, int currentAccountId, QWidget* parent)
    : QDialog(parent), accounts_(accounts), currentAccountId_(currentAccountId) {
  setObjectName("TFAccountSelect");
  setWindowTitle("Konto valik");
  promptLabel = new QLabel("Valige uus konto", this);
  AccountCombo = new QComboBox(this);
  AccountCombo->setObjectName("AccountCombo");
  AccountCombo->setMinimumWidth(240);
  promptLabel->setBuddy(AccountCombo);
  okButton = new QPushButton("OK", this);
  okButton->setObjectName("OKBtn");
  okButton->setDefault(true);
  cancelButton = new QPushButton("Katkesta", this);
  cancelButton->setObjectName("CancelBtn");
  cancelButton->setAutoDefault(false);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(promptLabel);
  lay->addWidget(AccountCombo);
  lay->addSpacing(8);
  lay->addLayout(buttons);
  // The size is fixed from the layout's hint, which is taken while the combo is still empty; its
  // minimum width of 240 keeps it usable.
  setFixedSize(sizeHint());
}

void AccountSelectDialog::loadAccounts() {
  AccountCombo->clear();
  db::Query& q = accounts_;
  // Closing the query first makes open start from the first row, even if another user left the
  // shared query open.
  q.close();
  try {
    for (q.open(); !q.eof(); q.next()) {
      const int id = static_cast<int>(q.field("ID").asInt());
      // By id: two accounts of the same name are still two accounts.
      if (id != currentAccountId_) AccountCombo->addItem(q.field("NAME").asString(), id);
    }
  } catch (...) {
    q.close();
    throw;
  }
  q.close();
  // When the register's own account is the only one, the list is empty, the index is -1, OK is
  // disabled, and chosenAccountId returns -1.
  AccountCombo->setCurrentIndex(AccountCombo->count() > 0 ? 0 : -1);
  okButton->setEnabled(AccountCombo->count() > 0);
}

int AccountSelectDialog::chosenAccountId() const {
  return AccountCombo->currentIndex() >= 0 ? AccountCombo->currentData().toInt() : -1;
}

}  // namespace sentor
