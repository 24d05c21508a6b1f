SET AUTODDL ON;
ALTER TABLE IMPORTCOMPANIES ADD CONSTRAINT IMPCOMP_FK FOREIGN KEY (EXPENSE) REFERENCES EXPENSETYPES(ID) ON UPDATE SET DEFAULT ON DELETE SET DEFAULT;
DROP PROCEDURE ADD_IMPCORRESP ;
commit;
SET TERM ^ ;
CREATE PROCEDURE ADD_IMPCORRESP (NAME    Varchar(100),    EXPENSE Integer)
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
commit;
update version set num=10;
commit;
