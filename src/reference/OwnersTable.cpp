/*
 * Binds the owners table to ACCGROUPS rows with an id above zero, sorted by name, with NAME as its
 * only grid column, ID as the key, and its own insert, update and delete statements.
 */
#include "reference/OwnersTable.h"

namespace sentor {

OwnersTable::OwnersTable(db::Connection& conn, db::Transaction& tra, QObject* parent)
    : EditableTable(conn, tra, parent),
      QAccGroups(conn, tra, "SELECT ID, NAME FROM ACCGROUPS where id>0 order by name for update") {
  setQuery(&QAccGroups);
  setColumns({{"NAME", "Nimi", TableColumn::Text, QString(), 50, 300}});
  setKey("ID", "ID");
  setStatements("insert into ACCGROUPS (ID, NAME) values (:ID, :NAME)",
                "update ACCGROUPS set NAME=:NAME where ID=:OLD_ID", "delete from ACCGROUPS where ID=:OLD_ID");
  setBookPart(db::BookPart::Owners);
  // The rule returns a message when the name is empty after trimming, and an empty string
  // otherwise.
  validate = [](const EditableTable& t, int row) {
    return t.value(row, "NAME").asString().trimmed().isEmpty() ? QString("Palun sisestage omaniku nimi") : QString();
  };
  // The table starts sorted ascending on column 0, the name.
  sortBy(0, true);
}

}  // namespace sentor
