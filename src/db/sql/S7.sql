SET AUTODDL ON;
ALTER TABLE budget drop constraint budget_pk;
commit;
ALTER TABLE BUDGET add BYEAR Integer  default 0 not null;
commit;
ALTER TABLE budget add constraint budget_pk PRIMARY KEY (byear,expense,mon);
commit;
SET TERM ^ ;
CREATE PROCEDURE COPY_BUDGET (OYEAR Integer)
AS 
  declare variable MON Integer;
  declare variable EXP Integer;
  declare variable AMOUNT Numeric(15,4);
begin
    delete from budget where byear=:oyear+1;
    FOR
        SELECT EXPENSE, AMOUNT, MON
        FROM budget
        WHERE byear = :oyear
        INTO :exp, :amount, :mon
    DO begin 
        INSERT INTO budget (EXPENSE, AMOUNT, MON, BYEAR)
        VALUES (:exp, :amount, :mon, :oyear + 1);
    end
end
 ^
SET TERM ; ^
commit;
update budget set BYEAR=0;
update version set num=8;
commit;
