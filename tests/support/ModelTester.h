#pragma once
// Checks an item model of ours against the rules Qt's views rely on, after
// every change it announces, for as long as the result lives. A broken rule
// ends the test program with the tester's message.

#include <QAbstractItemModelTester>

#include <memory>

namespace sentor::test {

inline std::unique_ptr<QAbstractItemModelTester> TestModel(QAbstractItemModel* model) {
  return std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

}  // namespace sentor::test
