/*
 * Sets up the accounts editor on the grid editor: the accounts table is built on the grid editor's
 * own transaction and attached as its source, its drop-down lists are read when data is bound, and
 * they are closed after the grid's own data.
 */
#include "reference/AccountsDialog.h"

#include "common/Common.h"
#include "core/DModule.h"
#include "import/Iban.h"

namespace sentor {

AccountsDialog::AccountsDialog(TDModule& dm, QWidget* parent)
    : GridEditorDialog(dm.connection, 30,
                       "Kas soovite kindlasti seda kontot kustutada? "
                       "Kõik selle kontoga seotud tehingud lähevad kaduma.",
                       parent) {
  setWindowTitle("Kontode haldus");
  accounts_ = new AccountsTable(dm.connection, transaction(), this);
  attachSource(accounts_);
  resize(880, 400);
}

AccountsDialog::~AccountsDialog() = default;

void AccountsDialog::bindData() { accounts_->openLists(); }

void AccountsDialog::closeData() {
  GridEditorDialog::closeData();
  accounts_->closeLists();
}

}  // namespace sentor
