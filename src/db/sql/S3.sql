SET AUTODDL ON;
ALTER TABLE VERSION add PASSW Varchar(10) CHARACTER SET WIN1252;
update version set num=4;
commit;
