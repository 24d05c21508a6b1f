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
  Label1 = new QLabel("Valige uus konto", this);
  AccountCombo = new QComboBox(this);
  AccountCombo->setObjectName("AccountCombo");
  AccountCombo->setMinimumWidth(240);
  Label1->setBuddy(AccountCombo);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(Label1);
  lay->addWidget(AccountCombo);
  lay->addSpacing(8);
  lay->addLayout(buttons);
  setFixedSize(sizeHint());
}

void AccountSelectDialog::FormShow() {
  AccountCombo->clear();
  db::Query& q = accounts_;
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
  AccountCombo->setCurrentIndex(AccountCombo->count() > 0 ? 0 : -1);
  OKBtn->setEnabled(AccountCombo->count() > 0);
}

int AccountSelectDialog::ChosenAccountId() const {
  return AccountCombo->currentIndex() >= 0 ? AccountCombo->currentData().toInt() : -1;
}

}  // namespace sentor
