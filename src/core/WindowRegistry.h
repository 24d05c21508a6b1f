#pragma once
// The windows the main menu opens, registered by the modules that make them,
// so the main window knows which commands are available without depending
// on every module.

#include <QString>
#include <functional>

class QWidget;

namespace sentor {

// Makes a child window for the main window's document area (not yet shown).
using ChildFactory = std::function<QWidget*()>;
// Shows a modal dialog owned by the given window and returns when it closes.
using DialogRunner = std::function<void(QWidget* owner)>;

// className is the window's class name (TFTransfers, TFBudget, ...), the same
// as its Qt meta-object class name.
void RegisterChild(const QString& className, ChildFactory factory);
void RegisterDialog(const QString& className, DialogRunner runner);
ChildFactory FindChildFactory(const QString& className);  // empty when not registered
DialogRunner FindDialogRunner(const QString& className);

}  // namespace sentor
