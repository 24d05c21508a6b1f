/*
 * Keeps two name-keyed tables, one for child window factories and one for dialog runners. Both
 * live in function statics built on first use, so registering from another file's static
 * initializer does not depend on initialization order. Registering a name again replaces its
 * entry. Lookups return an empty function when the name is missing.
 */
#include "core/WindowRegistry.h"

#include <map>

namespace sentor {

namespace {
std::map<QString, ChildFactory>& children() {
  static std::map<QString, ChildFactory> m;
  return m;
}
std::map<QString, DialogRunner>& dialogs() {
  static std::map<QString, DialogRunner> m;
  return m;
}
}  // namespace

void RegisterChild(const QString& className, ChildFactory factory) { children()[className] = std::move(factory); }
void RegisterDialog(const QString& className, DialogRunner runner) { dialogs()[className] = std::move(runner); }

ChildFactory FindChildFactory(const QString& className) {
  auto it = children().find(className);
  return it == children().end() ? ChildFactory() : it->second;
}

DialogRunner FindDialogRunner(const QString& className) {
  auto it = dialogs().find(className);
  return it == dialogs().end() ? DialogRunner() : it->second;
}

}  // namespace sentor
