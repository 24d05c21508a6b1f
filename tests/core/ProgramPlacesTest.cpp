// Where the program keeps the book and its settings, with the user's home and
// the XDG folders pointed at a temporary folder.
#include "core/AppSettings.h"
#include "core/CommandLine.h"
#include "widgets/FormPlacement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace sentor;

namespace {

// Sets environment variables for one scope (an empty value unsets one).
class ScopedEnv {
 public:
  // Each variable's earlier value, or nullopt when it was unset, is saved before it is changed, so
  // the destructor can restore or unset it.
  ScopedEnv(std::initializer_list<std::pair<const char*, QString>> vars) {
    for (const auto& [name, value] : vars) {
      saved_.push_back(
          {name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt});
      // An empty QString unsets the variable rather than setting it to an empty value.
      if (value.isEmpty()) qunsetenv(name);
      else qputenv(name, value.toLocal8Bit());
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) qputenv(name, *value);
      else qunsetenv(name);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

void write(const QString& file, const QByteArray& text) {
  // Parent folders are made first. An ASSERT failure returns only from this helper.
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

QByteArray read(const QString& file) {
  QFile f(file);
  // A file that cannot be opened reads as empty text.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ProgramPlaces, InstalledProgramKeepsTheBookInDataAndTheSettingsInConfig) {
  QTemporaryDir home;
  const QString h = home.path();
  struct Case {
    const char* what;
    QString xdgData, xdgConfig;  // empty: unset
    QString data, config;        // what the program uses
  };
  const Case cases[] = {
      {"only HOME", {}, {}, h + "/.local/share/sentor", h + "/.config/sentor"},
      {"XDG folders", h + "/andmed", h + "/seaded", h + "/andmed/sentor", h + "/seaded/sentor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv env{{"HOME", h}, {"XDG_DATA_HOME", c.xdgData}, {"XDG_CONFIG_HOME", c.xdgConfig}};
    // LoadProgramSettings with true makes both folders, as the exists checks below require.
    const AppSettings s = LoadProgramSettings(QString(), true);
    EXPECT_EQ(s.programDir, c.data);
    EXPECT_EQ(s.dbParams.path, c.data + "/DATA/sentor.fdb");
    EXPECT_EQ(s.configDir, c.config);
    EXPECT_EQ(s.iniFile, c.config + "/sentor.ini");
    EXPECT_EQ(s.formsIni(), c.config + "/forms.ini");
    EXPECT_EQ(s.printIni(), c.config + "/print.ini");
    EXPECT_TRUE(QDir(c.data).exists());
    EXPECT_TRUE(QDir(c.config).exists());
    const DefaultPlaces d = DefaultProgramPlaces(true);
    EXPECT_EQ(d.programDir, c.data);
    EXPECT_EQ(d.configDir, c.config);

    // FormsIniFile reads the global settings, so s is put in place for the call and the earlier
    // settings are restored afterwards.
    const AppSettings before = Settings();
    SetSettings(s);
    EXPECT_EQ(FormsIniFile(), c.config + "/forms.ini");
    SetSettings(before);
  }
}

TEST(ProgramPlaces, SettingsFoundBesideTheBookKeepWorking) {
  QTemporaryDir home;
  ScopedEnv env{{"HOME", home.path()}, {"XDG_DATA_HOME", {}}, {"XDG_CONFIG_HOME", {}}};
  const QString data = home.path() + "/.local/share/sentor";
  const QString config = home.path() + "/.config/sentor";
  write(data + "/forms.ini", "[TFMainForm]\nLeft=40\n");
  write(data + "/print.ini", "[TFExpenseRaport]\nCentered=true\n");
  write(data + "/sentor.ini", "[Type]\nMarvik=1\n");
  write(config + "/print.ini", "[TFExpenseRaport]\nCentered=false\n");  // already moved: kept

  // The config folder has no sentor.ini yet, so the one beside the book is used. forms.ini is
  // copied to the config folder, while the print.ini already there is kept as it was.
  AppSettings s = LoadProgramSettings(QString(), true);
  EXPECT_EQ(s.iniFile, data + "/sentor.ini");  // read where the user keeps it
  EXPECT_EQ(s.marvik, 1);
  EXPECT_EQ(read(s.formsIni()), "[TFMainForm]\nLeft=40\n");
  EXPECT_EQ(read(s.printIni()), "[TFExpenseRaport]\nCentered=false\n");
  EXPECT_TRUE(QFile::exists(data + "/forms.ini"));  // the old files stay

  // A copy is made once: what the program wrote at the new place stays.
  write(s.formsIni(), "[TFMainForm]\nLeft=90\n");
  // Once the config folder has a sentor.ini of its own, that file wins over the one beside the
  // book.
  write(config + "/sentor.ini", "[Type]\nMarvik=0\n");
  s = LoadProgramSettings(QString(), true);
  EXPECT_EQ(read(s.formsIni()), "[TFMainForm]\nLeft=90\n");
  EXPECT_EQ(s.iniFile, config + "/sentor.ini");
  EXPECT_EQ(s.marvik, 0);
}

TEST(ProgramPlaces, AFolderGivenOrAProgramNotInstalledKeepsEverythingInOneFolder) {
  QTemporaryDir home, dir;
  ScopedEnv env{{"HOME", home.path()}, {"XDG_DATA_HOME", {}}, {"XDG_CONFIG_HOME", {}}};
  write(dir.path() + "/sentor.ini", "[Type]\nMarvik=2\n");
  // A folder given on the command line holds the book, sentor.ini, forms.ini and print.ini
  // together.
  const AppSettings given = LoadProgramSettings(dir.path(), true);
  EXPECT_EQ(given.programDir, dir.path());
  EXPECT_EQ(given.configDir, dir.path());
  EXPECT_EQ(given.iniFile, dir.path() + "/sentor.ini");
  EXPECT_EQ(given.marvik, 2);
  EXPECT_EQ(given.formsIni(), dir.path() + "/forms.ini");
  EXPECT_EQ(given.printIni(), dir.path() + "/print.ini");

  // With false, everything lives in the current folder, and neither .config nor .local is made
  // under HOME.
  const AppSettings here = LoadProgramSettings(QString(), false);
  EXPECT_EQ(here.programDir, QDir::currentPath());
  EXPECT_EQ(here.configDir, QDir::currentPath());
  EXPECT_EQ(DefaultProgramPlaces(false).programDir, QDir::currentPath());
  EXPECT_FALSE(QDir(home.path() + "/.config").exists());  // nothing made in the home
  EXPECT_FALSE(QDir(home.path() + "/.local").exists());
}

TEST(ProgramPlaces, HelpNamesTheFoldersReallyUsed) {
  QTemporaryDir home;
  ScopedEnv env{{"HOME", home.path()}, {"XDG_DATA_HOME", {}}, {"XDG_CONFIG_HOME", home.path() + "/seaded"}};
  // The help must name the folders actually resolved, with XDG_CONFIG_HOME honoured. Each folder
  // ends a line, and no line may pass 79 characters.
  const QString installed = DirOptionHelp(true);
  EXPECT_TRUE(installed.contains(home.path() + "/.local/share/sentor\n")) << installed.toStdString();
  EXPECT_TRUE(installed.contains(home.path() + "/seaded/sentor\n")) << installed.toStdString();
  EXPECT_TRUE(DirOptionHelp(false).contains(QDir::currentPath() + "\n"));
  for (const QString& line : installed.split('\n')) EXPECT_LE(line.size(), 79) << line.toStdString();
}
