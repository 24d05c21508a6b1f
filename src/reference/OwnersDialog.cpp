#include "reference/OwnersDialog.h"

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
  setBookPart(db::BookPart::Owners);
  validate = [](const EditableTable& t, int row) {
    return t.value(row, "NAME").asString().trimmed().isEmpty() ? QString("Palun sisestage omaniku nimi") : QString();
  };
  sortBy(0, true);
}

OwnersDialog::OwnersDialog(TDModule& dm, QWidget* parent)
    : GridEditorDialog(dm.IBConn, 150,
                       "Kas soovite kindlasti selle omaniku kustutada? Tema kontod jäävad kogu perele.", parent),
      dm_(dm) {
  setWindowTitle("Kontode omanikud");
  owners_ = new OwnersTable(dm.IBConn, Transaction(), &dm.QAccGroups, this);
  AttachSource(owners_);
  resize(420, 360);
}

OwnersDialog::~OwnersDialog() { GiveQueryBack(); }

void OwnersDialog::BindData() { dm_.QAccGroups.setTransaction(Transaction()); }

void OwnersDialog::CloseData() {
  GridEditorDialog::CloseData();
  GiveQueryBack();
}

// The shared owner list serves the reports afterwards: it must not be left on
// this dialog's transaction, which ends with the dialog.
void OwnersDialog::GiveQueryBack() { dm_.QAccGroups.setTransaction(dm_.Trans); }

}  // namespace sentor
