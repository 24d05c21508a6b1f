// Test programs run with a QApplication so that window tests and logic tests
// share one entry point; the platform is offscreen unless the caller chose one.
#include "TestDb.h"
#include "db/EngineFolder.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kSkippedExitCode = 77;

// The server run without a server (a plain ctest without scripts/test) has
// nothing to test against.
class NoServer : public ::testing::Environment {
 public:
  void SetUp() override { GTEST_SKIP() << "no test server: run scripts/test, which starts one"; }
};
}  // namespace

int main(int argc, char** argv) {
  sentor::db::PrepareEngineFolder();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (sentor::test::OnServer() && !sentor::test::Server().available())
    ::testing::AddGlobalTestEnvironment(new NoServer);
  int rc = RUN_ALL_TESTS();
  // ctest takes this code as "skipped": nothing failed and nothing passed
  // (a child half run alone, or the server run without a server). Output
  // cannot say it: "0 tests passed" is also what a run that failed every
  // test prints.
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  if (rc == 0 && unit.failed_test_count() == 0 && unit.successful_test_count() == 0) rc = kSkippedExitCode;
  if (sentor::db::EngineStuck()) {
    std::fflush(stdout);
    std::_Exit(rc ? rc : 1);
  }
  sentor::db::ShutdownEngine();
  return rc;
}
