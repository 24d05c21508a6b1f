#pragma once
// The main menu and the windows it opens, as one table: every item with the
// key of the window class behind it. The modules that make the windows
// register them by their class, so the main window knows which commands are
// available without depending on every module. The key comes from the class
// itself, and a class that no item names is refused at once: a misspelt key
// cannot leave an item silently greyed out.

#include <QMetaObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace sentor {

class TDModule;

enum class WindowKind {
  Command,  // the main window's own command (key names it)
  Child,    // a child window in the document area, one of its class at a time
  Dialog,   // a modal dialog owned by the main window
};

struct MenuItem {
  const char* menu;        // the top-level menu it stands in ("&Tegevused")
  const char* caption;     // "&" marks the access key
  const char* hint;        // for the status bar; nullptr for none
  const char* objectName;  // Sissekanded1
  WindowKind kind;
  const char* key;                // the window class's key, or the command's name
  const char* skipKey = nullptr;  // Child: a class derived from it that the item does not bring to the front
  bool quiet = false;             // Dialog: its errors are not shown
  bool separatorBefore = false;
};

// The main menu, in order.
const std::vector<MenuItem>& MainMenu();
// The item that opens the window of this key; nullptr when none does.
const MenuItem* MenuItemFor(const QString& key);

// The key of a window class: its "WindowKey" class info when it has one (a
// class renamed keeps the name stored in forms.ini and the like), else its
// class name without namespace.
QString WindowKey(const QMetaObject& mo);
// Whether the class, or one it derives from, has this key.
bool HasWindowKey(const QMetaObject& mo, const QString& key);

// Makes a child window for the main window's document area (not yet shown),
// working on the given data module's database.
using ChildFactory = std::function<QWidget*(TDModule& dm)>;
// Shows a modal dialog owned by the given window and working on the given
// data module's database; returns when it has closed.
using DialogRunner = std::function<void(TDModule& dm, QWidget* owner)>;

// Register the window of a class; throw std::logic_error when no menu item
// of that kind names the class's key, or when the class is not derived from
// the window whose item passes it by. An empty function takes the class out.
void RegisterChild(const QMetaObject& mo, ChildFactory factory);
void RegisterDialog(const QMetaObject& mo, DialogRunner runner);

// The window W is made from the data module: W(TDModule&).
template <class W>
void RegisterChild(ChildFactory factory = [](TDModule& dm) -> QWidget* { return new W(dm); }) {
  RegisterChild(W::staticMetaObject, std::move(factory));
}

// The dialog D(TDModule&, QWidget* owner) is made with the main window as
// owner, shown modally and destroyed.
template <class D>
void RegisterModal() {
  RegisterDialog(D::staticMetaObject, [](TDModule& dm, QWidget* owner) {
    D dialog(dm, owner);
    dialog.exec();
  });
}

ChildFactory FindChildFactory(const QString& key);  // empty when not registered
DialogRunner FindDialogRunner(const QString& key);

}  // namespace sentor
