/*
 * Holds one process-wide delivery function; NotifyChildWindows forwards each message through it
 * and does nothing until SetChildNotifier installs one.
 */
#include "core/Notifications.h"

namespace sentor {

QEvent::Type NotifyEvent::eventType() {
  // Registered on first use only, so every NotifyEvent shares this one type.
  static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
  return t;
}

namespace {
std::function<void(int)>& notifier() {
  static std::function<void(int)> n;
  return n;
}
}  // namespace

void SetChildNotifier(std::function<void(int message)> n) { notifier() = std::move(n); }

void NotifyChildWindows(int message) {
  if (notifier()) notifier()(message);
}

}  // namespace sentor
