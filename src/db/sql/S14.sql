SET AUTODDL ON;
-- Learning by payee key: every shop of a chain shares the key of its name.
-- The keys of the pairs learned before are made by the program right after
-- this step; a pair still without one gets it when the pairs are read.
ALTER TABLE IMPORTCOMPANIES ADD PAYKEY Varchar(100);
commit;
SET TERM ^ ;
CREATE OR ALTER PROCEDURE ADD_IMPCORRESP (NAME Varchar(100), EXPENSE Integer, PAYKEY Varchar(100) = NULL)
AS
declare variable CNT Integer;
begin
select count(*) from importcompanies where name=:NAME and expense=:EXPENSE into :CNT;
if (cnt=0) then
 begin
  insert into importcompanies (id,name,expense,used,paykey)
   values(gen_id(id,1),:NAME,:EXPENSE,1,:PAYKEY);
 end
else
 begin
  update importcompanies set used=used+1, paykey=coalesce(:PAYKEY, paykey)
   where name=:NAME and expense=:EXPENSE;
 end
end
 ^
SET TERM ; ^
commit;
update version set num=15;
commit;
