#pragma once
// The program's real dialogs behind the UI seam, and the Estonian texts of
// Qt's own dialogs. The message box buttons and file dialog labels are set
// here by hand as well, so that they keep the program's access keys.

#include <QFileDialog>
#include <memory>

#include "common/UiSeam.h"

class QFileInfo;
class QMessageBox;
class QTextBrowser;
class QWidget;

namespace sentor {

class QtUi : public UiSeam {
 public:
  Answer message(MsgKind kind, const QString& caption, const QString& text, const MsgButtons& buttons) override;
  QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
  // Shows the page in the help window, opening it when needed. Asked for
  // from a modal dialog, the window belongs to that dialog so that the
  // dialog's modality does not block it.
  bool showHelp(const QString& htmlFile) override;
  bool openUrl(const QString& url) override;
  void closeHelp() override;

  // The box message() shows, built but not run: icon by kind, Estonian
  // buttons in the order Yes, No, OK, Cancel, Abort, Retry; the default is the
  // one the buttons name, else the first.
  static std::unique_ptr<QMessageBox> makeMessageBox(MsgKind kind, const QString& caption, const QString& text,
                                                     const MsgButtons& buttons, QWidget* parent = nullptr);

  // The file dialog openFileName() and saveFileName() run, built but not run:
  // Qt's own (not the desktop's), Estonian labels and columns.
  static std::unique_ptr<QFileDialog> makeFileDialog(QFileDialog::AcceptMode mode, const QString& caption,
                                                     const QString& dir, const QString& filter,
                                                     QWidget* parent = nullptr);
  // The file dialog's size and type columns: "512 B", "2,0 kB", "14 MB";
  // "Kaust", "XLSX-fail", "Fail".
  static QString fileSizeText(qint64 bytes);
  static QString fileTypeText(const QFileInfo& info);

  // File filter in Qt's form. Also takes the classic "Text|*.txt|All|*.*"
  // pairs, which become "Text (*.txt);;All (*.*)".
  static QString qtFilter(const QString& filter);

  // The help window if it is open.
  static QWidget* helpWindow();
};

// Installs QtUi as the program's seam.
void InstallQtUi();

// Loads the Estonian texts of Qt's own dialogs (standard buttons, file and
// print dialogs, context menus), which Qt does not ship, into the running
// application. Returns whether they were found; once is enough.
bool InstallQtTranslation();

}  // namespace sentor
