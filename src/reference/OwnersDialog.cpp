#include "reference/OwnersDialog.h"

#include "common/Common.h"
#include "core/DModule.h"

namespace sentor {

OwnersTable::OwnersTable(db::Connection& conn, db::Transaction& tra, db::Query* query, QObject* parent)
    : EditableTable(conn, tra, parent) {
  setQuery(query);
  setColumns({{"NAME", "Nimi", TableColumn::Text, QString(), 50, 300}});
  setKey("ID", "ID");
  setStatements("insert into ACCGROUPS (ID, NAME) values (:ID, :NAME)",
                "update ACCGROUPS set NAME=:NAME where ID=:OLD_ID",
                "delete from ACCGROUPS where ID=:OLD_ID");
  validate = [](const EditableTable& t, int row) {
    return t.value(row, "NAME").asString().trimmed().isEmpty() ? QString("Palun sisestage omaniku nimi") : QString();
  };
  sortBy(0, true);
}

}  // namespace sentor

using namespace sentor;

OwnersDialog::OwnersDialog(QWidget* parent) : TFBaseGridForm(parent, 150) {
  setWindowTitle("Kontode omanikud");
  Owners = new OwnersTable(DModule->IBConn, BTrans, &DModule->QAccGroups, this);
  AttachSource(Owners);
  resize(420, 360);
}

OwnersDialog::~OwnersDialog() { GiveQueryBack(); }

void OwnersDialog::BindData() { DModule->QAccGroups.setTransaction(BTrans); }

void OwnersDialog::CloseData() {
  TFBaseGridForm::CloseData();
  GiveQueryBack();
}

// The shared owner list serves the reports afterwards: it must not be left on
// this dialog's transaction, which ends with the dialog.
void OwnersDialog::GiveQueryBack() {
  if (DModule) DModule->QAccGroups.setTransaction(DModule->Trans);
}

bool OwnersDialog::ConfirmDelete() {
  return MsgBox(msYesNo, mrNo, "Kas soovite kindlasti selle omaniku kustutada? Tema kontod jäävad kogu perele.") ==
         mrYes;
}
