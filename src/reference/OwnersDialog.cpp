/*
 * Builds the owners editor on the data module's connection: help context 150, a confirmation
 * question for deletions, and an OwnersTable in the dialog's own transaction, attached to the
 * grid.
 */
#include "reference/OwnersDialog.h"

#include "core/DModule.h"

namespace sentor {

OwnersDialog::OwnersDialog(TDModule& dm, QWidget* parent)
    : GridEditorDialog(dm.connection, 150,
                       "Kas soovite kindlasti selle omaniku kustutada? Tema kontod jäävad kogu perele.", parent) {
  setWindowTitle("Kontode omanikud");
  owners_ = new OwnersTable(dm.connection, transaction(), this);
  attachSource(owners_);
  resize(420, 360);
}

OwnersDialog::~OwnersDialog() = default;

}  // namespace sentor
