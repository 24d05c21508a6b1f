SET AUTODDL ON;
insert into expensetypes (ID,NAME,INOUT,MASTER) values (0,0,0,0);
update version set num=5;
commit;
