-- Books kept their texts in WIN1252, which has no Baltic, Polish or Cyrillic
-- letter. Every WIN1252 text column moves to UTF8, all in one transaction (no
-- AUTODDL): a start broken off anywhere before the commit leaves the book as it
-- was. The engine keeps a column's character set on ALTER TABLE ... TYPE, so
-- the change goes through each column's domain; stored rows are converted as
-- they are read, and the indexes are built anew. (Dialect 1 has no quoted
-- names; the domains' names are plain ones.) A key's column cannot change,
-- so the two keys on names are dropped first and made again.
ALTER DATABASE SET DEFAULT CHARACTER SET UTF8;
ALTER TABLE COMPANIES DROP CONSTRAINT COMPANIES_PK;
ALTER TABLE IMPORTCOMPANIES DROP CONSTRAINT IMPORTCOMPANIES_PK;
SET TERM ^ ;
EXECUTE BLOCK
AS
  declare variable DOMAIN_NAME Varchar(63);
  declare variable FTYPE Integer;
  declare variable CHARS Integer;
begin
  FOR
    SELECT DISTINCT trim(f.rdb$field_name), f.rdb$field_type, f.rdb$character_length
    FROM rdb$relation_fields rf
    JOIN rdb$relations r ON r.rdb$relation_name = rf.rdb$relation_name
    JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source
    JOIN rdb$character_sets cs ON cs.rdb$character_set_id = f.rdb$character_set_id
    WHERE coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null
      and f.rdb$field_type in (14, 37) and cs.rdb$character_set_name = 'WIN1252'
    INTO :domain_name, :ftype, :chars
  DO
    EXECUTE STATEMENT 'ALTER DOMAIN ' || domain_name || ' TYPE ' ||
      iif(ftype = 14, 'Char(', 'Varchar(') || chars || ') CHARACTER SET UTF8';
end
^
-- Parameters keep the character set the book had when the procedure was made.
CREATE OR ALTER PROCEDURE ADD_CORRESP (NAME VARCHAR(100) CHARACTER SET UTF8, DETAILS VARCHAR(250) CHARACTER SET UTF8, EXPENSE INTEGER, AMOUNT NUMERIC(15,2))
AS
begin
  update companies set details=:details, expense=:expense, amount=:amount where name=:name;
  if (row_count = 0) then
    insert into companies (name, details, expense, amount) values (:name, :details, :expense, :amount);
end
^
CREATE OR ALTER PROCEDURE ADD_IMPCORRESP (NAME Varchar(100) CHARACTER SET UTF8, EXPENSE Integer)
AS 
declare variable CNT Integer;
begin
select count(*)  from importcompanies where name=:NAME and expense=:EXPENSE into :CNT;
if (cnt=0 ) then
 begin
  insert into importcompanies (id,name,expense,used)
   values(gen_id(id,1),:name,:EXPENSE,1);
 end
else
 begin
  update importcompanies set used=used+1 where name=:NAME and expense=:EXPENSE ;
 end
end
^
SET TERM ; ^
-- The view's group name is an expression with a type of its own, made
-- WIN1252. Within this transaction the engine may still see the category
-- names as WIN1252, so the new type is written out.
CREATE OR ALTER VIEW V_MOVEMENTS(ACCID,MDATE,MMONTH,AMOUNT,EXPENSE,NAME,MASTER)
AS
select accid,mdate,extract (month from mdate) as mmonth,amount,expense,b1.name,
cast((select b2.name from expensetypes b2 where b1.master=b2.id) as Varchar(60) CHARACTER SET UTF8) as master
from movements
join movement_details on movement_details.MASTER_ID=movements.id
join expensetypes b1 on b1.ID=movement_details.expense
where accid>-1;
ALTER TABLE COMPANIES ADD CONSTRAINT COMPANIES_PK PRIMARY KEY (NAME);
ALTER TABLE IMPORTCOMPANIES ADD CONSTRAINT IMPORTCOMPANIES_PK PRIMARY KEY (ID,NAME);
update version set num=14;
commit;
