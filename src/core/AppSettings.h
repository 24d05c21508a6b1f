#pragma once
// Where the program keeps its files, and the settings it reads at start.

#include "db/FbDatabase.h"
#include "import/StatementFile.h"

#include <QString>

namespace sentor {

struct AppSettings {
  // Folder against which DATA/sentor.fdb resolves.
  QString programDir;
  // Folder of forms.ini and print.ini: the program folder, but for an
  // installed program the user's ~/.config/sentor.
  QString configDir;
  // The program's own settings file (sentor.ini); only read (a password in
  // it makes it the owner's only, see ProtectSettingsFile).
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
  // Card payees cut to the shop's name and learned by payee key
  // ("Import"/"CleanPayees"; 0: as the bank wrote them, learned exactly).
  bool importCleanPayees = true;

  // Settings made without a settings folder keep them in the program folder.
  QString configFolder() const { return configDir.isEmpty() ? programDir : configDir; }
  QString formsIni() const { return configFolder() + "/forms.ini"; }
  QString printIni() const { return configFolder() + "/print.ini"; }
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
  //              CleanPayees=1
  // configDir is programDir.
  static AppSettings load(const QString& programDir, const QString& iniFile);
};

// A settings file of this user's that holds a password ([Database]
// Password) is made readable and writable by its owner only (0600); true
// when its mode was changed. load() calls it; whatever writes the file calls
// it after writing.
bool ProtectSettingsFile(const QString& iniFile);

// Whether this is an installed program (bin/ with share/sentor/ beside it).
bool InstalledProgram();

// Where a run without --dir keeps its files.
struct DefaultPlaces {
  QString programDir;  // the book and its backups
  QString configDir;   // forms.ini, print.ini, sentor.ini
};
// The current folder for both; for an installed program, never the install
// folder but the user's own: the book in ~/.local/share/sentor
// (XDG_DATA_HOME), the settings in ~/.config/sentor (XDG_CONFIG_HOME).
DefaultPlaces DefaultProgramPlaces(bool installed = InstalledProgram());

// The settings of a run on the program folder given with --dir (everything
// in that folder; an empty dir means none was given, the default places).
// sentor.ini is the one beside the program file, but for an installed
// program the user's own in the settings folder. An installed program's
// settings kept beside the book before they moved are still found: sentor.ini
// is read there while the settings folder has none, and forms.ini and
// print.ini are copied over once, so that the program writes the new place.
AppSettings LoadProgramSettings(const QString& dir, bool installed = InstalledProgram());

// Settings of this run; set once at start.
const AppSettings& Settings();
void SetSettings(const AppSettings& s);

}  // namespace sentor
