SET AUTODDL ON;
ALTER TABLE MOVEMENTS
add BREF Varchar(20) CHARACTER SET WIN1252;
SET TERM ^ ;
^
SET TERM ; ^
commit;
update version set num=7;
commit;
