#pragma once
// The main window: the frame of the child windows, the menu that opens every
// other window, the due standing orders check shortly after start, and the
// commit of the shared transaction when the program ends.

#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace sentor {

class FirstStartPanel;
class TDModule;

// Of the open child windows (in creation order), the last one whose class
// (or one it derives from) has the window key, and none has skipKey; nullptr
// when none. The register command skips the standing orders window derived
// from it, the payee list the payer list.
QWidget* FindOpenChild(const QList<QWidget*>& children, const QString& key, const QString& skipKey = QString());

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Every window it opens works on the module's database.
  explicit MainWindow(TDModule& dm, QWidget* parent = nullptr);
  ~MainWindow() override;

  QMdiArea* mdiArea() const { return mdi_; }
  // The data module its windows work on.
  TDModule& module() const { return dm_; }
  // The edition switch read from the settings file ("Type"/"Marvik").
  int marvik() const { return marvik_; }

  // The splash of the edition: "Splash4" for Marvik, else "Splash".
  QString splashName() const;
  // Shows it; returns after timeoutMs or at a click.
  void showSplash(int timeoutMs = 3000);

  // The menu item with this caption ("&Sissekanded..."), nullptr when none.
  QAction* menuAction(const QString& caption) const;
  // Enables the items whose windows are registered; runs before a menu shows,
  // so windows registered later are found.
  void updateMenuState();

  // Brings the open child window of the key (window registry) to the front,
  // passing by the class its menu item skips, or makes and shows a new one
  // maximised. Returns it (nullptr when the key is not registered or the
  // window could not be made).
  QWidget* openChild(const QString& key);
  // Runs the modal dialog of the key with this window as its owner; the
  // other windows follow what its writes announce.
  void runDialog(const QString& key);

  void checkDueOrders();
  void showAbout();
  void checkForUpdate();
  // A second start of the program asked for this window; nothing happens
  // before the window was first shown (start-up, login).
  void bringToFront();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TDModule& dm_;
  // "Timer1": 500 ms after the first show, once, the due standing orders check.
  QTimer* dueCheckTimer;
  // Builds the menu from the window registry's table.
  void buildMenu();
  // The desktop's own key for quitting, closing a window and the help
  // contents, shown beside the item.
  void setStandardShortcut(QAction* a, const QString& key);

  QMdiArea* mdi_;
  // Over the empty frame of a book without accounts: what to do first.
  FirstStartPanel* guide_;
  int marvik_ = 0;
  bool shown_ = false;
  std::vector<QAction*> items_;  // one per item of MainMenu(), in order
};

// Registers the windows of this module that the menu opens (PasswordChangeDialog).
void RegisterMainWindows();

}  // namespace sentor
