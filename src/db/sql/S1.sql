SET AUTODDL ON;
CREATE TABLE VERSION(NUM Integer NOT NULL);
ALTER TABLE ACCOUNTS
add BALANCE Numeric(15,2);
commit;
update accounts set balance=0;
commit;
insert into version (num) values(2);
commit;
