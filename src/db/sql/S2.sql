SET AUTODDL ON;
ALTER TABLE BUDGET DROP constraint BUDGET_PK;
commit;
ALTER TABLE BUDGET add MON Integer;
commit;
update budget set mon=1;
commit;
ALTER TABLE BUDGET ALTER MON SET NOT NULL;
commit;
ALTER TABLE BUDGET ADD constraint BUDGET_PK PRIMARY KEY (MON,EXPENSE);
drop view V_MOVEMENTS;
commit;
CREATE VIEW V_MOVEMENTS(ACCID,MDATE,MMONTH,AMOUNT,EXPENSE,NAME,MASTER)
AS
select accid,mdate,extract (month from mdate) as mmonth,amount,expense,b1.name,
(select b2.name from expensetypes b2 where b1.master=b2.id) as master
from movements
join movement_details on movement_details.MASTER_ID=movements.id
join expensetypes b1 on b1.ID=movement_details.expense
where accid>-1;
commit;
insert into version (num) values (3);
update version set num=3;
update budget set mon=1;
commit;
