#pragma once
// The "Fail" menu's backup and restore, as the user sees them: the file
// choice, a progress window and the messages. The work itself is Backup.h's.

class QWidget;

namespace sentor {

class MainWindow;

// "Varukoopia...": a backup of the open book to a file the user names.
void RunBackupDialog(QWidget* owner);
// "Taasta varukoopiast...": after a question, closes the child windows and the
// connection, restores, and opens the book again. Returns false when the book
// could not be opened again and the program must end.
bool RunRestoreDialog(MainWindow* main);

// The automatic backup when the program ends normally; a failure is told
// but does not keep the program from ending.
void BackupAtEnd();

}  // namespace sentor
