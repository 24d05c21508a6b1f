/*
 * Configures the household's accounts as an editable table. The select reads only accounts with an
 * id above -1, fetching the type and owner names through subselects, and the delete statement
 * negates the id instead of removing the row, so a deleted account no longer appears in the
 * select. The constructor fixes the columns, key, statements, defaults and checks; openLists fills
 * the two drop-down columns and closeLists closes their queries.
 */
#include "reference/AccountsTable.h"

#include "common/Common.h"
#include "import/Iban.h"

namespace sentor {

AccountsTable::AccountsTable(db::Connection& conn, db::Transaction& tra, QObject* parent)
    : EditableTable(conn, tra, parent),
      QAccounts(
          conn, tra,
          "SELECT ACCOUNTS.ID, ACCOUNTS.NAME, ATYPE, (select NAME from acctypes where acctypes.id=accounts.atype) "
          "as ANAME, NUMBER, BALANCE, groupid, (select NAME from accgroups where accgroups.id=accounts.groupid) "
          "as GNAME FROM ACCOUNTS where accounts.id>-1 for update"),
      AccTypes(conn, tra, "SELECT ID, NAME FROM ACCTYPES"),
      AccGroups(conn, tra, "SELECT ID, NAME FROM ACCGROUPS") {
  setQuery(&QAccounts);
  setColumns({
      {"NAME", "Konto nimi", TableColumn::Text, QString(), 60, 190},
      {"ANAME", "Konto liik", TableColumn::Lookup, "ATYPE", 0, 215},
      {"NUMBER", "Konto/kaardi number", TableColumn::Text, QString(), 40, 170},
      {"BALANCE", "Algsaldo", TableColumn::Money, QString(), 0, 100},
      {"GNAME", "Konto alluvus", TableColumn::Lookup, "GROUPID", 0, 130},
  });
  // The key field ID takes its value for a new row from the generator that is also named ID.
  setKey("ID", "ID");
  setStatements(
      "insert into ACCOUNTS (ID, NAME, ATYPE, NUMBER, BALANCE, GROUPID) "
      "values (:ID, :NAME, :ATYPE, :NUMBER, :BALANCE, :GROUPID)",
      "update ACCOUNTS set NAME=:NAME, ATYPE=:ATYPE, NUMBER=:NUMBER, BALANCE=:BALANCE, GROUPID=:GROUPID "
      "where ID=:OLD_ID",
      "UPDATE ACCOUNTS SET ID=-ID where ID = :OLD_ID");
  setBookPart(db::BookPart::Accounts);
  // A new account belongs to the whole family and starts from nought.
  setDefaults({{"GROUPID", 0}, {"BALANCE", 0.0}});
  // The checks run in order and the message of the first one that fails is returned; the last
  // check passes on IbanProblem's result for the number.
  validate = [](const EditableTable& t, int row) {
    if (t.value(row, "NAME").asString().trimmed().isEmpty()) return QString("Palun sisestage konto nimi");
    // An account without a type cannot be told apart in the lists that show it.
    if (t.value(row, "ATYPE").isNull()) return QString("Palun valige konto liik");
    // A statement names its account by IBAN: a mistyped one would never be found.
    return IbanProblem(t.value(row, "NUMBER").asString());
  };
  // Only the number column is checked while typing; a problem is shown, but the typed text stays
  // in the row.
  checkText = [](int column, const QString& text) { return column == colNumber ? IbanProblem(text) : QString(); };
  postError = &AccountsTable::handlePostError;
  sortBy(colName, true);
}

void AccountsTable::openLists() {
  auto read = [](db::Query& q) {
    std::vector<LookupItem> items;
    for (const auto& row : q.fetchAll()) items.push_back({row[0].asInt(), row[1].asString()});
    return items;
  };
  std::vector<LookupItem> groups = read(AccGroups);
  // The defaults are rebuilt here so that a new row also shows the name of group 0, the owner that
  // its GROUPID default points to; when no group has id 0, GNAME is left unset.
  std::map<QString, db::SqlValue> defaults{{"GROUPID", 0}, {"BALANCE", 0.0}};
  for (const LookupItem& g : groups)
    if (g.id == 0) defaults["GNAME"] = g.name;
  setDefaults(std::move(defaults));
  setLookup(colType, read(AccTypes));
  setLookup(colOwner, std::move(groups));
}

void AccountsTable::closeLists() {
  AccTypes.close();
  AccGroups.close();
}

bool AccountsTable::handlePostError(const db::DbError& error, RowState state) {
  // Any other error is left to the table, which shows its text. When this one is handled, the
  // table cancels the pending deletion and the row stays.
  if (state != RowState::Delete || !error.hasCode(db::kErrValidation)) return false;
  ErrorMsg("Kasutusel olevat kontot ei saa kustutada");
  return true;
}

}  // namespace sentor
