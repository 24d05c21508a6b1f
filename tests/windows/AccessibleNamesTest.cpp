// What a screen reader has to go by: every control without a text of its own
// (icon buttons, grids, fields) has a name, from a label that is its buddy or
// from its accessible name, and a label with an access key leads to its field.
// Each window is checked as it opens and with every page of its tabs and
// stacks, since a control on a page not shown is still reached there.
#include "EveryWindow.h"

#include "common/Common.h"
#include "widgets/QtUi.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>

#include <map>
#include <set>

using namespace sentor;
using namespace sentor::test;

namespace {

// Parts that Qt builds inside its own controls name themselves through them.
bool insideQtControl(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QComboBox*>(p) || qobject_cast<const QTabBar*>(p) || qobject_cast<const QScrollBar*>(p))
      return true;
  return false;
}

// Left out on purpose: hidden by the window itself (not merely on a page
// not shown).
bool leftOut(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
    if (!p->isHidden()) continue;
    if (qobject_cast<const QStackedWidget*>(p->parentWidget())) continue;  // a page not shown
    return true;
  }
  return false;
}

bool needsName(const QWidget* w) {
  // "-" or "+-" on a button says nothing when read out.
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return !b->text().contains(QRegularExpression("\\w"));
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QSlider*>(w);
}

QString describe(const QWidget* w) {
  return QString("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()),
                              w->objectName().isEmpty() ? QString("(no name)") : w->objectName());
}

// The faults of one window: controls nobody names, labels that lead nowhere.
QStringList unnamed(QWidget* window) {
  std::set<const QWidget*> labelled;
  QStringList out;
  const QList<QWidget*> all = window->findChildren<QWidget*>();
  for (QWidget* w : all) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || leftOut(label, window)) continue;
    if (label->buddy()) labelled.insert(label->buddy());
    else if (label->text().contains(QRegularExpression("&[^&\\s]")) && label->textFormat() != Qt::RichText)
      out << "label without a buddy: " + label->text();
  }
  for (QWidget* w : all) {
    if (w->isWindow() || leftOut(w, window) || insideQtControl(w, window) || !needsName(w)) continue;
    if (w->objectName().startsWith("qt_")) continue;  // Qt's own parts
    // A field inside a control of its own (an amount with its calculator
    // button) is named through that control, which passes it the focus.
    const QWidget* owner = w->parentWidget() && w->parentWidget()->focusProxy() == w ? w->parentWidget() : w;
    auto named = [&](const QWidget* c) { return labelled.count(c) || !c->accessibleName().trimmed().isEmpty(); };
    if (named(w) || named(owner)) continue;
    out << describe(w);
  }
  return out;
}

class AccessibleNames : public EveryWindowTest {};

}  // namespace

TEST_F(AccessibleNames, EveryWindowNamesItsControls) {
  MainWindow main(*dm);
  showMain(main);
  std::map<QString, QStringList> faults;
  auto check = [&](QWidget* w, const QString& what) {
    const QStringList found = unnamed(w);
    if (!found.isEmpty()) faults[what] = found;
  };
  check(&main, "main window");
  EXPECT_EQ(forEachChild(main, check), 8);
  EXPECT_EQ(forEachMenuDialog(main, [&](QDialog* d, const QString& what) { check(d, what); }), 7);
  forEachSmallDialog(main, check);

  // The help window.
  std::unique_ptr<UiSeam> scripted = setUi(std::make_unique<QtUi>());
  ASSERT_TRUE(RunHelp(kHelpBaseName, HELP_FINDER, 0));
  ASSERT_TRUE(QtUi::helpWindow());
  check(QtUi::helpWindow(), "help");
  QtUi::helpWindow()->close();
  setUi(std::move(scripted));

  for (const auto& [what, list] : faults) ADD_FAILURE() << what.toStdString() << ": " << list.join(", ").toStdString();
  main.close();
}
