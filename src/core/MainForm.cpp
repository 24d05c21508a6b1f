/*
 * Main MDI window of the program. Menu items either open a child window through a registered
 * factory, reusing one already open of the same class, or run a registered modal dialog. Items
 * without a registration are disabled each time a menu opens. Notifications are forwarded to every
 * child window through SetChildNotifier. A timer started on the first show checks once for due
 * standing orders and opens the payment dialog. Closing first closes the child windows, then
 * commits DModule's transaction and saves the window placement.
 */
#include "core/MainForm.h"

#include "common/Common.h"
#include "core/AboutBox.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "core/FormPlacement.h"
#include "core/Notifications.h"
#include "core/PasswordDialogs.h"
#include "core/Splash.h"
#include "core/UpdateCheck.h"
#include "core/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace sentor {

namespace {

// Section name used to save and restore the window placement.
const char* const kPlacementSection = "TFMainForm";

// Dialogs whose errors are swallowed: they open by themselves at start
// (payment) or work on files the user picks (import).
bool quietDialog(const QString& className) {
  // Errors from these two dialogs are never shown to the user.
  return className == "TFRepeatPayoff" || className == "TFImportForm";
}

// Walks up the parents to the nearest QMdiSubWindow. Returns nullptr for a null widget or for one
// that is not inside any.
QMdiSubWindow* subWindowOf(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
  return nullptr;
}

}  // namespace

// Window classes may live in the program's namespace; Qt then knows them by
// their qualified name.
static bool inheritsClass(const QWidget* w, const QString& className) {
  return w->inherits(className.toLatin1().constData()) || w->inherits(("sentor::" + className).toLatin1().constData());
}

// Searches from the end of the list backwards. A window that also inherits skipClass is passed
// over, so a subclass window is not taken for its base class.
QWidget* FindOpenChild(const QList<QWidget*>& children, const QString& className, const QString& skipClass) {
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    QWidget* w = *it;
    if (!w || !inheritsClass(w, className)) continue;
    if (!skipClass.isEmpty() && inheritsClass(w, skipClass)) continue;
    return w;
  }
  return nullptr;
}

// Runs DModule's prepared QIsRepeat query and closes it again, so the next call can open it
// afresh.
bool StandingOrdersDue(TDModule& dm, const QDate& today) {
  dm.QIsRepeat.setParam("DATE", today);
  dm.QIsRepeat.open();
  const bool due = !dm.QIsRepeat.eof();
  dm.QIsRepeat.close();
  return due;
}

// buildMenu must run before UpdateMenuState, which walks items_. The fixed size is shrunk to the
// available screen area and centred, and RestorePlacement may then replace it with the saved one.
TFMainForm::TFMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("FMainForm");
  setWindowTitle("Sentor");
  const QIcon icon(ProgramPixmap(64));
  setWindowIcon(icon);
  // Sets the application icon only if none has been set yet.
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon);
  marvik_ = Settings().marvik;

  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("MdiArea");
  mdi_->setBackground(QColor(0x6f, 0x86, 0x99));
  setCentralWidget(mdi_);
  statusBar()->setObjectName("StatusBar");

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // Started on the first show and stopped on its first timeout, so it fires only once.
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TFMainForm::Timer1Timer);

  buildMenu();
  UpdateMenuState();

  resize(1024, 720);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect avail = s->availableGeometry();
    resize(size().boundedTo(avail.size()));
    move(avail.center() - rect().center());
  }
  RestorePlacement(this, kPlacementSection);

  // Cleared in the destructor, so no notification reaches a destroyed window.
  SetChildNotifier([this](int message) { NotifyChildren(message); });
}

TFMainForm::~TFMainForm() { SetChildNotifier(nullptr); }

// The stored className drives UpdateMenuState. An empty one leaves the item always enabled.
QAction* TFMainForm::addItem(QMenu* menu, const char* caption, const char* hint, const char* name,
                             const QString& className) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(name);
  if (hint) a->setStatusTip(QString::fromUtf8(hint));
  items_.push_back({a, className});
  return a;
}

void TFMainForm::buildMenu() {
  auto child = [this](QAction* a, const QString& cls, const QString& skip = QString()) {
    connect(a, &QAction::triggered, this, [this, cls, skip] { OpenChild(cls, skip); });
  };
  auto dialog = [this](QAction* a, const QString& cls) {
    connect(a, &QAction::triggered, this, [this, cls] { RunDialog(cls); });
  };
  QMenuBar* bar = menuBar();

  QMenu* file = bar->addMenu("&Fail");
  file->addSeparator();
  connect(addItem(file, "&Lõpp", "Lõpeta programmi töö", "Lopp1", {}), &QAction::triggered, this, &QWidget::close);

  QMenu* actions = bar->addMenu("&Tegevused");
  child(addItem(actions, "&Sissekanded...", "Sissetulekud ja väljaminekud", "Sissekanded1", "TFTransfers"),
        "TFTransfers", "TFRepeats");
  dialog(addItem(actions, "Püsimaksete maksmine...", "Kontrollida tähtaja ületanud püsimakseid ", "Psimaksetemaksmine1",
                 "TFRepeatPayoff"),
         "TFRepeatPayoff");
  dialog(addItem(actions, "&Eelarve koostamine...", "Aasta eelarve koostamine", "Eelarvekoostamine1", "TFBudget"),
         "TFBudget");
  dialog(addItem(actions, "Toimingute &import", "Toimingute import internetipangast saadud failist",
                 "Toiminguteimport1", "TFImportForm"),
         "TFImportForm");

  QMenu* reports = bar->addMenu("&Aruanded");
  child(addItem(reports, "&Kuu kokkuvõte...", "Ühe kuu tulemuste võrdlus eelarvega", "Kuukokkuvte1",
                "TFExpenseMonthlyRaport"),
        "TFExpenseMonthlyRaport");
  child(addItem(reports, "&Aasta kokkuvõte...", "Eelarve aastaaruanne kuude lõikes", "Aastakokkuvte1",
                "TFExpenseRaport"),
        "TFExpenseRaport");
  child(addItem(reports, "Kulude &jaotus...", "Kulude jaotuse diagramm", "Kuludejaotus1", "TFPieGraph"),
        "TFPieGraph");
  child(addItem(reports, "&Eelarve täitmine...", "Kulude eelarve täitmise ülevaade", "Eelarvetitmine1",
                "TFBudgetGraph"),
        "TFBudgetGraph");
  child(addItem(reports, "&Saajate nimekiri", "Nimekiri firmadest, kelledele on makseid tehtud", "Saajatenimekiri1",
                "TFCompanyRaport"),
        "TFCompanyRaport", "TFCompanyIncomeRaport");
  child(addItem(reports, "&Maksjate nimekiri", "Nimekiri firmadest, kes on raha maksnud", "Maksjatenimekiri1",
                "TFCompanyIncomeRaport"),
        "TFCompanyIncomeRaport");

  QMenu* data = bar->addMenu("&Püsiandmed");
  dialog(addItem(data, "Kontode &omanikud...", "Kontode omanikeringi määramine", "Kontodeomanikud1",
                 "TFAccountGroups"),
         "TFAccountGroups");
  dialog(addItem(data, "&Kontode haldus...", "Kasutusel olevate kontode määramine", "Kontodehaldus1", "TFAndmeloend"),
         "TFAndmeloend");
  dialog(addItem(data, "Eelarve &struktuur...", "Eelarve struktuuri koostamine", "Eelarvestruktuur1",
                 "TFExpenseTypes"),
         "TFExpenseTypes");
  child(addItem(data, "&Püsimaksed...", "Perioodiliselt korduvad ülekanded", "Psimaksed1", "TFRepeats"),
        "TFRepeats");
  dialog(addItem(data, "P&arool...", "Juurdepääsu piiramine parooliga", "Parool1", "TFChangePassw"),
         "TFChangePassw");

  QMenu* help = bar->addMenu("&Spikker");
  connect(addItem(help, "&Spikriteemad", nullptr, "Spikriteemad1", {}), &QAction::triggered, this,
          [] { RunHelp(kHelpBaseName, HELP_FINDER, 0); });
  help->addSeparator();
  connect(addItem(help, "&Programmi uuendus", "Programmi uuenduse tõmbamine nternetist", "Programmiuuendus1", {}),
          &QAction::triggered, this, &TFMainForm::CheckForUpdate);
  help->addSeparator();
  connect(addItem(help, "&Teave programmi kohta...", "Programmi andmed", "Teaveprogrammikohta1", {}),
          &QAction::triggered, this, &TFMainForm::ShowAbout);

  // Enabled states are refreshed each time a menu opens, so registrations made after construction
  // still count.
  for (QMenu* m : {file, actions, reports, data, help})
    connect(m, &QMenu::aboutToShow, this, &TFMainForm::UpdateMenuState);
}

// Compares the caption including its '&' mnemonic and returns the first match, or nullptr if there
// is none.
QAction* TFMainForm::MenuAction(const QString& caption) const {
  for (const Item& i : items_)
    if (i.action->text() == caption) return i.action;
  return nullptr;
}

void TFMainForm::UpdateMenuState() {
  for (const Item& i : items_) {
    if (i.className.isEmpty()) continue;
    i.action->setEnabled(FindChildFactory(i.className) || FindDialogRunner(i.className));
  }
}

QString TFMainForm::SplashName() const { return marvik_ ? "Splash4" : "Splash"; }

void TFMainForm::ShowSplash(int timeoutMs) {
  TSplash splash(marvik_ != 0);
  splash.ShowBlocking(timeoutMs);
}

// An open window of the class is reused: it is maximized again if minimized, then activated.
// Otherwise the registered factory builds one. Its errors are shown and nullptr is returned, as it
// is when no factory is registered.
QWidget* TFMainForm::OpenChild(const QString& className, const QString& skipClass) {
  QList<QWidget*> open;
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (sub->widget()) open << sub->widget();
  if (QWidget* w = FindOpenChild(open, className, skipClass)) {
    if (QMdiSubWindow* sub = subWindowOf(w)) {
      if (sub->isMinimized()) sub->showMaximized();
      mdi_->setActiveSubWindow(sub);
    }
    return w;
  }
  const ChildFactory make = FindChildFactory(className);
  if (!make) return nullptr;
  QWidget* w = nullptr;
  try {
    w = make();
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
  // The frame is deleted once its widget is gone.
  connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
  sub->showMaximized();
  mdi_->setActiveSubWindow(sub);
  return w;
}

void TFMainForm::RunDialog(const QString& className) {
  if (const DialogRunner run = FindDialogRunner(className)) {
    const bool quiet = quietDialog(className);
    try {
      run(this);
    } catch (const db::DbError& e) {
      if (!quiet) ErrorMsg(e.text());
    } catch (const std::exception& e) {
      if (!quiet) ErrorMsg(QString::fromUtf8(e.what()));
    }
  }
  // Sent whether or not anything changed, and after Cancel too.
  if (className == "TFAndmeloend") NotifyChildren(AccountsChanged);
  else if (className == "TFExpenseTypes") NotifyChildren(ExpenseTypesChanged);
}

void TFMainForm::NotifyChildren(int message) {
  // A child may close itself on the news; later ones still get it.
  QList<QPointer<QWidget>> targets;
  const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
  for (auto it = subs.crbegin(); it != subs.crend(); ++it)
    if ((*it)->widget()) targets << (*it)->widget();
  for (const QPointer<QWidget>& w : targets) {
    if (!w) continue;
    NotifyEvent ev(message);
    QCoreApplication::sendEvent(w, &ev);
  }
}

void TFMainForm::Timer1Timer() {
  // Stopped before anything else, so an error or an open dialog cannot make it fire again.
  Timer1->stop();
  if (!DModule) return;
  bool due = false;
  try {
    // A query error is shown and no dialog opens.
    due = StandingOrdersDue(*DModule, QDate::currentDate());
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  if (due) RunDialog("TFRepeatPayoff");
}

void TFMainForm::ShowAbout() {
  TAboutBox box(marvik_, this);
  box.exec();
}

void TFMainForm::CheckForUpdate() {
  QAction* a = MenuAction("&Programmi uuendus");
  // The item is enabled again by the completion callback. The QPointer keeps that callback from
  // touching an action that has since been destroyed.
  if (a) a->setEnabled(false);  // one check at a time
  QPointer<QAction> guard(a);
  RunUpdateCheck(Settings().iniFile, [guard] {
    if (guard) guard->setEnabled(true);
  });
}

void TFMainForm::BringToFront() {
  // Before the first show the login may still be open: a second start must
  // not make the window usable behind its back.
  if (!shown_) return;
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TFMainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!shown_) {
    shown_ = true;
    Timer1->start();
  }
}

void TFMainForm::closeEvent(QCloseEvent* e) {
  // Child windows first: one may still hold work the user wants to keep.
  mdi_->closeAllSubWindows();
  const QList<QMdiSubWindow*> left = mdi_->subWindowList();
  // A child window that refused to close stays visible, and then the whole close is cancelled.
  if (std::any_of(left.begin(), left.end(), [](QMdiSubWindow* s) { return !s->isHidden(); })) {
    e->ignore();
    return;
  }
  if (DModule) {
    try {
      // If the commit fails, the user chooses between staying open and quitting. Quitting rolls
      // back, and a failed rollback is only printed to stderr.
      DModule->Trans.commit();
    } catch (const db::DbError& err) {
      if (MsgBox(msYesNo, QString("Muudatuste salvestamine ebaõnnestus:\n%1\n\nKas lõpetada programmi töö?")
                              .arg(err.text())) != mrYes) {
        e->ignore();
        return;
      }
      // The user gave up what could not be kept; nothing is left to try
      // again when the program ends.
      try {
        DModule->Trans.rollback();
      } catch (const db::DbError& gone) {
        std::fprintf(stderr, "%s\n", gone.what());
      }
    }
  }
  SavePlacement(this, kPlacementSection);
  // Help open beside the program would keep it running, the database
  // open and the single-instance lock held.
  ui().closeHelp();
  e->accept();
}

// Registers the password dialog, which runs modally with the given owner as its parent.
void RegisterMainWindows() {
  RegisterDialog("TFChangePassw", [](QWidget* owner) {
    TFChangePassw dlg(owner);
    dlg.exec();
  });
}

}  // namespace sentor
