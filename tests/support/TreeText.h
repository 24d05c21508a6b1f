#pragma once
// A category tree as text, one node a line: indented by level, then
// "text integer image", so tests compare whole trees at a glance.

#include <QStringList>

class QTreeWidget;

namespace sentor::test {

QStringList DescribeTree(QTreeWidget* tree);

}  // namespace sentor::test
