// Index selectivity recomputed on a book that grew after its indexes were
// made, as the program does at start-up and after an import.
#include "TestDb.h"
#include "db/IndexStatistics.h"

#include <gtest/gtest.h>

using namespace sentor;

namespace {

class IndexStatistics : public ::testing::Test {
 protected:
  IndexStatistics() {
    db.exec("insert into accounts (id, name, atype, balance, groupid) values (1, 'Pangakonto', 1, 0, 0)");
  }
  void entries(int upTo) {
    for (; last_ < upTo; ++last_)
      db.exec(QString("insert into movements (id, accid, mdate, income, ttype, pair) values (%1, 1, '%2', -1, -1, 0)")
                  .arg(last_ + 1)
                  .arg(QDate(2009, 1, 1).addDays(last_).toString("yyyy-MM-dd")));
  }
  double selectivity(const char* index) {
    return db.value(QString("select rdb$statistics from rdb$indices where rdb$index_name='%1'").arg(index)).asDouble();
  }

  test::TestDb db;

 private:
  int last_ = 0;
};

}  // namespace

TEST_F(IndexStatistics, GrownTablesGetTheirSelectivity) {
  entries(40);
  EXPECT_EQ(selectivity("MOVEMENTS_DATE"), 0.0);  // made on the empty table
  const qint64 indexes = db.value(
                               "select count(*) from rdb$indices where coalesce(rdb$system_flag, 0) = 0 "
                               "and coalesce(rdb$index_inactive, 0) = 0")
                             .asInt();
  EXPECT_EQ(db::RecomputeStatistics(db.conn()), indexes);
  EXPECT_NEAR(selectivity("MOVEMENTS_DATE"), 1.0 / 40, 1e-6);
  EXPECT_NEAR(selectivity("MOVEMENTS_ACC_FK"), 1.0, 1e-6);
  EXPECT_EQ(selectivity("REPEAT_PK"), 0.0);  // still empty
}
