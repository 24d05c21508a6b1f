#pragma once
// Finds a window's control by its object name, as the tests reach controls.

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

namespace sentor::test {

// The child of that class and name; a missing one fails the test (by an
// exception GoogleTest reports) instead of crashing it.
template <class T>
T* child(const QObject& parent, const char* name) {
  T* found = parent.findChild<T*>(QString::fromLatin1(name));
  if (!found) throw std::logic_error(std::string("no control named ") + name);
  return found;
}

}  // namespace sentor::test
