#pragma once
// Where the program keeps its files, and the settings it reads at start.

#include "db/FbDatabase.h"
#include "import/StatementFile.h"

#include <QString>

namespace sentor {

struct AppSettings {
  // Folder against which DATA/sentor.fdb, forms.ini and print.ini resolve.
  QString programDir;
  // The program's own settings file (sentor.ini beside the program file); only read
  // (a password in it makes it the owner's only, see ProtectSettingsFile).
  QString iniFile;
  // Edition switch ("Type"/"Marvik").
  int marvik = 0;
  db::ConnectParams dbParams;
  // How many automatic backups are kept ("Backup"/"Keep"); 0 makes none.
  int backupKeep = 10;
  // The one home currency of statement lines ("Import"/"Currency"); empty:
  // the national currency at each line's date.
  QString importCurrency;
  // Statement files above this are refused unread ("Import"/"MaxFileSize", MiB).
  qint64 importMaxBytes = kStatementMaxBytes;

  QString formsIni() const { return programDir + "/forms.ini"; }
  // When the index statistics were last recomputed.
  QString statisticsStamp() const { return programDir + "/DATA/statistika.ini"; }

  // Reads iniFile (a missing file or section gives the defaults):
  //   [Type]     Marvik=0
  //   [Database] Server=            (empty: embedded engine; e.g. localhost)
  //              Path=DATA/sentor.fdb (relative to programDir)
  //              User=SYSDBA
  //              Password=masterkey
  //   [Backup]   Keep=10
  //   [Import]   Currency=          (e.g. EUR; stored in capitals)
  //              MaxFileSize=64     (MiB; 0 or less: the default)
  static AppSettings Load(const QString& programDir, const QString& iniFile);
};

// A settings file of this user's that holds a password ([Database]
// Password) is made readable and writable by its owner only (0600); true
// when its mode was changed. Load() calls it; whatever writes the file calls
// it after writing.
bool ProtectSettingsFile(const QString& iniFile);

// Whether this is an installed program (bin/ with share/sentor/ beside it).
bool InstalledProgram();
// The program folder when none is given: the current folder, but for an
// installed program the user's own ~/.local/share/sentor, never the install folder.
QString DefaultProgramDir();
// The settings file of a run on this program folder: sentor.ini beside the
// program file, but for an installed program the one in the program folder,
// which the user may edit.
QString SettingsFileFor(const QString& programDir);

// Settings of this run; set once at start.
const AppSettings& Settings();
void SetSettings(const AppSettings& s);

}  // namespace sentor
