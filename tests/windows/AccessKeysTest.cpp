// Access keys of every window and dialog of the program: within a window no
// two controls share one, and a child window leaves the letters of the main
// menu bar to the menu (Alt+A must open "Aruanded", not a field of the
// report). Each state of a window's tabs and pages counts apart, since only
// the shown controls take their keys.
#include "EveryWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <map>
#include <set>

using namespace sentor;
using namespace sentor::test;

namespace {

// The access key of a text: the letter after a single "&", lower case.
QChar accessKey(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// The controls of a window shown now (not those of windows it owns), each
// with its text.
void shownTexts(QWidget* w, QStringList& out) {
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c->isWindow() || c->isHidden()) continue;
    if (auto* label = qobject_cast<QLabel*>(c)) {
      if (label->buddy()) out << label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
      out << button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(c)) {
      out << group->title();
    } else if (auto* tabs = qobject_cast<QTabBar*>(c)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) out << tabs->tabText(i);
    }
    shownTexts(c, out);
  }
}

// The faults of one state of a window: keys used twice, keys of the menu bar.
QStringList clashes(QWidget* window, const std::set<QChar>& menuKeys) {
  QStringList texts;
  shownTexts(window, texts);
  std::map<QChar, QStringList> byKey;
  for (const QString& t : texts) {
    const QChar key = accessKey(t);
    if (!key.isNull()) byKey[key] << t;
  }
  QStringList out;
  for (const auto& [key, users] : byKey) {
    if (users.size() > 1) out << QString("Alt+%1 twice: %2").arg(key.toUpper()).arg(users.join(", "));
    if (menuKeys.count(key)) out << QString("Alt+%1 of the menu bar: %2").arg(key.toUpper()).arg(users.join(", "));
  }
  return out;
}

// Every state of the window's tab bars and stacked pages, one switch at a
// time; each switch is put back afterwards.
QStringList clashesInEveryState(QWidget* window, const std::set<QChar>& menuKeys) {
  QStringList out = clashes(window, menuKeys);
  auto note = [&](const QString& state) {
    for (const QString& c : clashes(window, menuKeys))
      if (!out.contains(c)) out << c + " (" + state + ")";
  };
  for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
    if (!tabs->isVisibleTo(window)) continue;
    const int was = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
      tabs->setCurrentIndex(i);
      QCoreApplication::processEvents();
      note(tabs->tabText(i));
    }
    tabs->setCurrentIndex(was);
  }
  for (QStackedWidget* pages : window->findChildren<QStackedWidget*>()) {
    if (qobject_cast<QTabWidget*>(pages->parentWidget()) || !pages->isVisibleTo(window)) continue;
    const int was = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      note(QString("page %1").arg(i));
    }
    pages->setCurrentIndex(was);
  }
  return out;
}

std::set<QChar> menuBarKeys() {
  std::set<QChar> keys;
  for (const MenuItem& m : MainMenu()) keys.insert(accessKey(QString::fromUtf8(m.menu)));
  return keys;
}

class AccessKeys : public EveryWindowTest {};

}  // namespace

// The child windows open inside the main window, beside its menu bar.
TEST_F(AccessKeys, ChildWindowsLeaveTheMenuBarItsLetters) {
  MainWindow main(*dm);
  showMain(main);
  const std::set<QChar> menuKeys = menuBarKeys();
  ASSERT_EQ(menuKeys, (std::set<QChar>{'f', 't', 'a', 'p', 's'}));
  const int opened = forEachChild(main, [&](QWidget* w, const QString& key) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_EQ(clashesInEveryState(w, menuKeys), QStringList());
  });
  EXPECT_EQ(opened, 8);
  main.close();
}

// The dialogs are windows of their own: the menu bar does not reach them, so
// only their own keys must differ.
TEST_F(AccessKeys, EveryDialogHasEachKeyOnce) {
  MainWindow main(*dm);
  showMain(main);
  const std::set<QChar> none;
  auto check = [&](QWidget* d, const QString& what) {
    SCOPED_TRACE(what.toStdString());
    EXPECT_EQ(clashesInEveryState(d, none), QStringList());
  };
  EXPECT_EQ(forEachMenuDialog(main, [&](QDialog* d, const QString& what) { check(d, what); }), 7);
  // The small dialogs the windows open.
  forEachSmallDialog(main, check);
  main.close();
}
