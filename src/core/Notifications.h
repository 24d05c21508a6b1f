#pragma once
// Notifications the main window sends to every open child window, from the
// last to the first. A child window receives them as a NotifyEvent in
// QObject::event() / customEvent(); NotifyEvent::message() is the number.

#include <QEvent>
#include <functional>

namespace sentor {

constexpr int ExpenseTypesChanged = 1025;  // the budget structure has changed
constexpr int AccountsChanged = 1026;      // the accounts have changed
constexpr int EntriesChanged = 1027;       // entries or standing orders were written by a dialog

class NotifyEvent : public QEvent {
 public:
  static QEvent::Type eventType();
  explicit NotifyEvent(int message) : QEvent(eventType()), message_(message) {}
  int message() const { return message_; }

 private:
  int message_;
};

// The main window installs the function that delivers a notification to its
// child windows; others (e.g. the budget structure editor) call it.
void SetChildNotifier(std::function<void(int message)> notifier);
void NotifyChildWindows(int message);

}  // namespace sentor
