/*
 * Handles the backup, restore and automatic backup as the user sees them, around the services of
 * Backup.h. folder() prepares the backup folder that both dialogs start in. Progress pairs a busy
 * progress window with a wait cursor, and its callback lets the service pump events and learn of a
 * cancel. The restore follows a fixed order: close the child windows, commit the reader's
 * transaction, close the connection, restore, then start the database again.
 */
#include "main/BackupActions.h"

#include "common/Common.h"
#include "common/Log.h"
#include "common/SafeFile.h"
#include "core/AppSettings.h"
#include "core/Backup.h"
#include "core/DModule.h"
#include "main/MainWindow.h"
#include "main/Startup.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>

namespace sentor {

namespace {

const char* const kFilter = "Varukoopiad (*.fbk);;Kõik failid (*)";

// A modal progress window for the service's work, shown when it takes long.
class Progress {
 public:
  // A range of 0 to 0 makes the dialog a busy indicator with no percentage.
  Progress(QWidget* owner, const QString& text) : dlg_(text, QString::fromUtf8("Katkesta"), 0, 0, owner) {
    dlg_.setObjectName("BackupProgress");
    dlg_.setWindowTitle("Sentor");
    dlg_.setWindowModality(Qt::WindowModal);
    // It appears only when the work is still running after 500 ms.
    dlg_.setMinimumDuration(500);
    dlg_.setMinimumWidth(320);
    dlg_.setValue(0);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  // The destructor restores the cursor, so it also comes back when the service throws.
  ~Progress() { QGuiApplication::restoreOverrideCursor(); }
  // The returned callback holds this and is only valid while the Progress lives. Both callers
  // finish the service call inside that scope. Processing events lets the dialog paint and
  // register a cancel click, and false tells the service to stop.
  db::ServiceProgress callback() {
    return [this](qint64) {
      QCoreApplication::processEvents();
      return !dlg_.wasCanceled();
    };
  }

 private:
  QProgressDialog dlg_;
};

QString folder() {
  const QString f = BackupFolder(Settings().programDir);
  try {
    MakePrivateFolder(f);
    MakePrivate(f);
  } catch (const FileError& e) {
    // A folder that cannot be made is only logged, and the path is still returned.
    LogError(QStringLiteral("backup folder"), e);  // the dialog then starts elsewhere
  }
  return f;
}

}  // namespace

void RunBackupDialog(QWidget* owner) {
  const QString suggested = QDir(folder()).filePath(BackupFileName(QDateTime::currentDateTime()));
  const QString file =
      AskSaveFileName(QString::fromUtf8("Varukoopia"), suggested, QString::fromUtf8(kFilter),
                      [](const QString& f) { return QFileInfo(f).suffix().isEmpty() ? f + ".fbk" : f; },
                      {Settings().dbParams.path});
  // An empty name means the user cancelled.
  if (file.isEmpty()) return;
  try {
    Progress progress(owner, QString::fromUtf8("Teen varukoopiat..."));
    BackupBook(Settings().dbParams, file, progress.callback());
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return;
  }
  ShowMessage(QString::fromUtf8("Varukoopia on tehtud:\n%1").arg(QDir::toNativeSeparators(file)));
}

bool RunRestoreDialog(MainWindow* main) {
  const QString file =
      ui().openFileName(QString::fromUtf8("Taasta varukoopiast"), folder(), QString::fromUtf8(kFilter));
  // Returning true means the book stays usable, since nothing was touched.
  if (file.isEmpty()) return true;
  const QString question = QString::fromUtf8(
                               "Kas taastada andmed varukoopiast\n%1?\n\nPraegused andmed asendatakse "
                               "varukoopia omadega; need jäävad alles kõrvalfailina.")
                               .arg(QDir::toNativeSeparators(file));
  // Yes replaces the open book: a hasty Enter must not.
  if (Ask(Choices::YesNo, Answer::No, question) != Answer::Yes) return true;
  // Open windows hold the book's data; they close first, or nothing happens.
  QMdiArea* mdi = main->mdiArea();
  // A window may refuse to close, and then a visible one remains and the restore stops.
  mdi->closeAllSubWindows();
  for (QMdiSubWindow* s : mdi->subWindowList())
    if (!s->isHidden()) return true;
  TDModule& dm = main->module();
  try {
    db::TransactionGuard reader(dm.reader);
    // Pending work of the reader is committed before the connection closes under it.
    reader.commit();
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return true;
  }
  dm.connection.close();
  QString kept, failure;
  try {
    Progress progress(main, QString::fromUtf8("Taastan varukoopiast..."));
    // kept receives the side file that holds the former data, which the success message names.
    kept = RestoreBook(Settings().dbParams, file, QDateTime::currentDateTime(), progress.callback());
  } catch (const db::DbError& e) {
    failure = e.text();
  }
  // Opened again whatever happened: after a failure it is the untouched book.
  if (StartDatabase(dm, Settings()) != StartResult::Ok) return false;
  if (!failure.isEmpty()) {
    ErrorMsg(failure);
    return true;
  }
  ShowMessage(QString::fromUtf8("Andmed on taastatud varukoopiast\n%1.\n\nEndised andmed on alles failina\n%2")
                  .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(kept)));
  return true;
}

void BackupAtEnd() {
  const AppSettings& s = Settings();
  try {
    // A failure is only shown, so the program still ends.
    AutoBackup(s.dbParams, s.programDir, s.backupKeep, QDateTime::currentDateTime());
  } catch (const db::DbError& e) {
    ErrorMsg(QString::fromUtf8("Automaatset varukoopiat ei saanud teha:\n%1").arg(e.text()));
  }
}

}  // namespace sentor
