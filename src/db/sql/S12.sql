SET AUTODDL ON;
-- Books of the old program gave every payment of a standing transfer order
-- the order PAIR, so one PAIR may tie many transfers together. Each sending
-- leg of such a PAIR gets a new PAIR of its own with the receiving leg of the
-- same date and the opposite amount whose account and payee name each other.
-- Legs without such a partner keep their PAIR.
SET TERM ^ ;
EXECUTE BLOCK
AS
  declare variable SID Integer;
  declare variable SACC Integer;
  declare variable SDATE Date;
  declare variable SINCOME Numeric(15,2);
  declare variable SNAME Varchar(100);
  declare variable SPAIR Integer;
  declare variable RID Integer;
  declare variable NPAIR Integer;
begin
  FOR
    SELECT m.id, m.accid, m.mdate, m.income, m.benname, m.pair
    FROM movements m
    WHERE m.pair > 0 and coalesce(m.ttype, 0) = 0 and m.income < 0
      and (select count(*) from movements o where o.pair = m.pair) > 2
    ORDER BY m.pair, m.mdate, m.id
    INTO :sid, :sacc, :sdate, :sincome, :sname, :spair
  DO begin
    rid = null;
    select first 1 r.id from movements r
      where r.pair = :spair and r.id <> :sid and coalesce(r.ttype, 0) = 0
        and r.mdate = :sdate and r.income = -:sincome and r.accid <> :sacc
        and exists (select 1 from accounts a where a.id = r.accid and a.name = :sname)
        and exists (select 1 from accounts b where b.id = :sacc and b.name = r.benname)
      order by r.id
      into :rid;
    if (rid is not null) then
    begin
      npair = gen_id(id, 1);
      update movements set pair = :npair where id = :sid or id = :rid;
    end
  end
end
^
-- Books that reached version 8 under the old program copy budgets with an
-- integer amount.
CREATE OR ALTER PROCEDURE COPY_BUDGET (OYEAR Integer)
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
update version set num=13;
commit;
