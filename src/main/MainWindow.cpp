#include "main/MainWindow.h"

#include "common/Clock.h"
#include "common/Common.h"
#include "main/AboutBox.h"
#include "core/AppSettings.h"
#include "main/BackupActions.h"
#include "core/DModule.h"
#include "core/DueOrders.h"
#include "main/FirstStartPanel.h"
#include "widgets/FormPlacement.h"
#include "main/PasswordDialogs.h"
#include "main/SplashScreen.h"
#include "main/UpdateCheck.h"
#include "main/Startup.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>

namespace sentor {

namespace {

const char* const kPlacementSection = "TFMainForm";  // its forms.ini section

QMdiSubWindow* subWindowOf(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
  return nullptr;
}

}  // namespace

QWidget* FindOpenChild(const QList<QWidget*>& children, const QString& key, const QString& skipKey) {
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    QWidget* w = *it;
    if (!w || !HasWindowKey(*w->metaObject(), key)) continue;
    if (!skipKey.isEmpty() && HasWindowKey(*w->metaObject(), skipKey)) continue;
    return w;
  }
  return nullptr;
}

MainWindow::MainWindow(TDModule& dm, QWidget* parent) : QMainWindow(parent), dm_(dm) {
  setObjectName("FMainForm");
  setWindowTitle("Sentor");
  const QIcon icon(ProgramPixmap(64));
  setWindowIcon(icon);
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon);
  marvik_ = Settings().marvik;

  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("MdiArea");
  mdi_->setBackground(QColor(0x6f, 0x86, 0x99));
  setCentralWidget(mdi_);
  guide_ = new FirstStartPanel(dm_, mdi_);
  statusBar()->setObjectName("StatusBar");

  dueCheckTimer = new QTimer(this);
  dueCheckTimer->setObjectName("Timer1");
  dueCheckTimer->setInterval(500);
  connect(dueCheckTimer, &QTimer::timeout, this, &MainWindow::checkDueOrders);

  buildMenu();
  updateMenuState();

  resize(1024, 720);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect avail = s->availableGeometry();
    resize(FirstStartSize(avail.size()));
    move(avail.center() - rect().center());
  }
  RestorePlacement(this, kPlacementSection);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu() {
  const std::map<QString, std::function<void()>> commands{
      {"close", [this] { close(); }},
      {"closeWindow",
       [this] {
         if (QMdiSubWindow* sub = mdi_->activeSubWindow()) sub->close();
       }},
      {"helpContents", [] { RunHelp(kHelpBaseName, HELP_FINDER, 0); }},
      {"checkForUpdate", [this] { checkForUpdate(); }},
      {"about", [this] { showAbout(); }},
      {"backup", [this] { RunBackupDialog(this); }},
      {"restore",
       [this] {
         if (!RunRestoreDialog(this)) QApplication::exit(1);
         else guide_->refresh();  // another book, perhaps with accounts
       }},
  };
  std::map<QString, QMenu*> menus;
  for (const MenuItem& m : MainMenu()) {
    QMenu*& menu = menus[QString::fromUtf8(m.menu)];
    if (!menu) {
      menu = menuBar()->addMenu(QString::fromUtf8(m.menu));
      connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateMenuState);
    }
    if (m.separatorBefore) menu->addSeparator();
    QAction* a = menu->addAction(QString::fromUtf8(m.caption));
    a->setObjectName(m.objectName);
    setStandardShortcut(a, QString::fromUtf8(m.key));
    if (m.hint) a->setStatusTip(QString::fromUtf8(m.hint));
    items_.push_back(a);
    const QString key = QString::fromUtf8(m.key);
    switch (m.kind) {
      case WindowKind::Command: {
        const auto command = commands.find(key);
        if (command == commands.end()) throw std::logic_error("no main window command " + key.toStdString());
        connect(a, &QAction::triggered, this, command->second);
        break;
      }
      case WindowKind::Child: connect(a, &QAction::triggered, this, [this, key] { openChild(key); }); break;
      case WindowKind::Dialog: connect(a, &QAction::triggered, this, [this, key] { runDialog(key); }); break;
    }
  }
}

namespace {

// The key Linux desktops agree on first, then any others the desktop's
// scheme binds (a scheme modelled on Windows binds no key for quitting).
QList<QKeySequence> desktopKeys(QKeySequence::StandardKey key, const QKeySequence& common) {
  QList<QKeySequence> keys{common};
  for (const QKeySequence& k : QKeySequence::keyBindings(key))
    if (!keys.contains(k)) keys << k;
  return keys;
}

}  // namespace

void MainWindow::setStandardShortcut(QAction* a, const QString& key) {
  if (key == QLatin1String("close")) {
    a->setShortcuts(desktopKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
  } else if (key == QLatin1String("closeWindow")) {
    // Each window inside already closes on the desktop's keys (its own
    // window menu has them); the item only shows them, or a key owned twice
    // would do nothing. Ctrl+W, where the desktop's scheme lacks it, is the
    // main window's own.
    const QKeySequence common(Qt::CTRL | Qt::Key_W);
    a->setShortcuts(desktopKeys(QKeySequence::Close, common));
    a->setShortcutContext(Qt::WidgetShortcut);
    if (!QKeySequence::keyBindings(QKeySequence::Close).contains(common))
      connect(new QShortcut(common, this), &QShortcut::activated, a, &QAction::trigger);
  } else if (key == QLatin1String("helpContents")) {
    // Shown in the menu, live only there: the windows inside answer F1 with
    // their own page, and a second owner of the key would leave it to
    // neither. F1 that no window takes reaches keyPressEvent.
    a->setShortcuts(desktopKeys(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    a->setShortcutContext(Qt::WidgetShortcut);
  }
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
  const QKeySequence pressed(e->keyCombination());
  const QList<QKeySequence> help = desktopKeys(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1));
  if (std::any_of(help.begin(), help.end(), [&](const QKeySequence& k) { return k == pressed; })) {
    RunHelp(kHelpBaseName, HELP_FINDER, 0);
    return;
  }
  QMainWindow::keyPressEvent(e);
}

QAction* MainWindow::menuAction(const QString& caption) const {
  for (QAction* a : items_)
    if (a->text() == caption) return a;
  return nullptr;
}

void MainWindow::updateMenuState() {
  for (size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& m = MainMenu()[i];
    if (m.kind == WindowKind::Child) items_[i]->setEnabled(static_cast<bool>(FindChildFactory(m.key)));
    if (m.kind == WindowKind::Dialog) items_[i]->setEnabled(static_cast<bool>(FindDialogRunner(m.key)));
    // Without an update address the check can only tell the user about a
    // settings file: the item stays out of the way until one is set.
    if (m.kind == WindowKind::Command && qstrcmp(m.key, "checkForUpdate") == 0)
      items_[i]->setVisible(!UpdateUrl(Settings().iniFile).isEmpty());
  }
}

QString MainWindow::splashName() const { return marvik_ ? "Splash4" : "Splash"; }

void MainWindow::showSplash(int timeoutMs) {
  SplashScreen splash(marvik_ != 0);
  splash.showBlocking(timeoutMs);
}

QWidget* MainWindow::openChild(const QString& key) {
  const MenuItem* item = MenuItemFor(key);
  QList<QWidget*> open;
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (sub->widget()) open << sub->widget();
  if (QWidget* w = FindOpenChild(open, key, item && item->skipKey ? QString::fromUtf8(item->skipKey) : QString())) {
    if (QMdiSubWindow* sub = subWindowOf(w)) {
      if (sub->isMinimized()) sub->showMaximized();
      mdi_->setActiveSubWindow(sub);
    }
    return w;
  }
  const ChildFactory make = FindChildFactory(key);
  if (!make) return nullptr;
  QWidget* w = nullptr;
  try {
    w = make(dm_);
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
  } catch (const std::exception& e) {
    ErrorMsg(QString::fromUtf8(e.what()));
  }
  if (!w) return nullptr;
  // Child windows are destroyed when they close, and one that closes itself
  // takes its frame with it: an empty frame would stay behind otherwise.
  w->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = mdi_->addSubWindow(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
  sub->showMaximized();
  mdi_->setActiveSubWindow(sub);
  return w;
}

void MainWindow::runDialog(const QString& key) {
  const DialogRunner run = FindDialogRunner(key);
  if (!run) return;
  const MenuItem* item = MenuItemFor(key);
  const bool quiet = item && item->quiet;
  try {
    run(dm_, this);
  } catch (const db::DbError& e) {
    if (!quiet) ErrorMsg(e.text());
  } catch (const std::exception& e) {
    if (!quiet) ErrorMsg(QString::fromUtf8(e.what()));
  }
}

void MainWindow::checkDueOrders() {
  dueCheckTimer->stop();
  bool due = false;
  try {
    due = StandingOrdersDue(dm_.connection, dm_.reader, CurrentDate());
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  if (due) runDialog("TFRepeatPayoff");
}

void MainWindow::showAbout() {
  AboutBox box(marvik_, this);
  box.exec();
}

void MainWindow::checkForUpdate() {
  QAction* a = menuAction("&Programmi uuendus");
  if (a) a->setEnabled(false);  // one check at a time
  QPointer<QAction> guard(a);
  RunUpdateCheck(Settings().iniFile, [guard] {
    if (guard) guard->setEnabled(true);
  });
}

void MainWindow::bringToFront() {
  // Before the first show the login may still be open: a second start must
  // not make the window usable behind its back.
  if (!shown_) return;
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void MainWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!shown_) {
    shown_ = true;
    guide_->refresh();  // the book is open by now
    dueCheckTimer->start();
  }
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // Child windows first: one may still hold work the user wants to keep.
  mdi_->closeAllSubWindows();
  const QList<QMdiSubWindow*> left = mdi_->subWindowList();
  if (std::any_of(left.begin(), left.end(), [](QMdiSubWindow* s) { return !s->isHidden(); })) {
    e->ignore();
    return;
  }
  EndRun(dm_);
  SavePlacement(this, kPlacementSection);
  // Help open beside the program would keep it running, the database
  // open and the single-instance lock held.
  ui().closeHelp();
  e->accept();
}

void RegisterMainWindows() { RegisterModal<PasswordChangeDialog>(); }

}  // namespace sentor
