#pragma once
// Tests reach a window's controls as a user's tools would: by object name.

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

#include <stdexcept>

namespace sentor::test {

// The child of this type and object name. A window without it fails the
// test at once (by an exception, which ends only this test), instead of
// handing back a null pointer to crash the test program.
template <class T>
T* Control(const QObject& window, const QString& name) {
  T* c = window.findChild<T*>(name);
  if (!c)
    throw std::runtime_error("no control " + name.toStdString() + " of the asked type in " +
                             window.objectName().toStdString());
  return c;
}

}  // namespace sentor::test
