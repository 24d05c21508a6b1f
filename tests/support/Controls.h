#pragma once
// Tests reach a window's controls as a user's tools would: by object name.

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace sentor::test {

// The child of this type and object name; fails the test (and returns
// nullptr) when the window has none.
template <class T>
T* Control(const QObject& window, const QString& name) {
  T* c = window.findChild<T*>(name);
  EXPECT_NE(c, nullptr) << "no control " << name.toStdString() << " in " << window.objectName().toStdString();
  return c;
}

}  // namespace sentor::test
