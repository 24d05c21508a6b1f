SET AUTODDL ON;
-- The register opens on an account's newest rows: this index serves its
-- order read backwards, so the newest page is found without sorting the
-- whole account.
CREATE DESCENDING INDEX MOVEMENTS_ACC_NEWEST ON MOVEMENTS (ACCID, MDATE, ID);
-- "Imported before" asks for the file's own references.
CREATE INDEX MOVEMENTS_BREF ON MOVEMENTS (BREF);
-- Each account's number of entries and the sum of their amounts, kept by the
-- trigger below whoever writes. Rows are only ever added (one per change), so
-- two programs writing the same account never wait for each other; an
-- account's rows summed give its figures, and COMPACT_ACCOUNT_TOTALS folds
-- them into one now and then. CENTS holds whole cents, which double
-- precision sums exactly.
CREATE TABLE ACCOUNT_TOTALS (
  ACCID INTEGER NOT NULL,
  ENTRIES INTEGER NOT NULL,
  CENTS DOUBLE PRECISION NOT NULL
);
CREATE INDEX ACCOUNT_TOTALS_ACC ON ACCOUNT_TOTALS (ACCID);
SET TERM ^ ;
CREATE TRIGGER MOVEMENTS_TOTALS FOR MOVEMENTS
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
begin
  if (updating) then
  begin
    if (new.accid = old.accid) then
    begin
      if (new.income is distinct from old.income) then
        insert into account_totals (accid, entries, cents)
        values (new.accid, 0, round(coalesce(new.income, 0) * 100, 0) - round(coalesce(old.income, 0) * 100, 0));
      exit;
    end
  end
  if (not inserting) then
    insert into account_totals (accid, entries, cents)
    values (old.accid, -1, -round(coalesce(old.income, 0) * 100, 0));
  if (not deleting) then
    insert into account_totals (accid, entries, cents)
    values (new.accid, 1, round(coalesce(new.income, 0) * 100, 0));
end
^
-- Run in a snapshot transaction: the sum and the delete see the same rows,
-- and rows another program adds meanwhile stay as they are.
CREATE PROCEDURE COMPACT_ACCOUNT_TOTALS (AID INTEGER)
AS
  declare variable N INTEGER;
  declare variable C DOUBLE PRECISION;
begin
  select coalesce(sum(entries), 0), coalesce(sum(cents), 0) from account_totals where accid = :aid into :n, :c;
  delete from account_totals where accid = :aid;
  insert into account_totals (accid, entries, cents) values (:aid, :n, :c);
end
^
SET TERM ; ^
commit;
insert into account_totals (accid, entries, cents)
  select accid, count(*), coalesce(sum(round(coalesce(income, 0) * 100, 0)), 0) from movements group by accid;
update version set num=16;
commit;
