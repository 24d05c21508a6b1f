SET AUTODDL ON;
CREATE TABLE ACCGROUPS (
       ID INTEGER NOT NULL,
       NAME VARCHAR(50) NOT NULL,
      CONSTRAINT ACCGROUPS_PK PRIMARY KEY (ID)
);
ALTER TABLE ACCOUNTS add GROUPID Integer DEFAULT 0;
SET TERM ^ ;
CREATE TRIGGER ACCGROUP_DEL FOR ACCGROUPS
ACTIVE BEFORE DELETE POSITION 0
AS
begin
update accounts set groupid=0 where groupid=old.id;
end
^
SET TERM ; ^
commit;
insert into accgroups(ID,NAME) values (0,'Kogu pere');
update accounts set groupid=0;
update version set num=6;
commit;
