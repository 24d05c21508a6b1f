// The embedded engine's shared files in a folder of the user's own: two runs
// on one book still exclude each other, a killed run leaves nothing the next
// one waits on, and an engine or a server that does not answer is given up
// with a message. The runs are child runs of this test program.
#include "TestDb.h"

#include "db/EngineFolder.h"
#include "db/FbStatus.h"
#include "db/Services.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <ibase.h>
#include <netinet/in.h>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sentor;

namespace {

const char* const kChildDb = "SENTOR_ENGINE_CHILD_DB";    // the book a child opens
const char* const kChildEnd = "SENTOR_ENGINE_CHILD_END";  // after opening: "die" or "hold"

struct ChildRun {
  QString out;
  bool finished = false;
  QProcess::ExitStatus status = QProcess::NormalExit;
};

// The environment of a run of this user with no engine folder of its own set.
QProcessEnvironment freshUser(const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("FIREBIRD_LOCK");
  env.remove("FIREBIRD_TMP");
  env.remove("XDG_CACHE_HOME");
  env.insert("XDG_RUNTIME_DIR", home + "/run");
  env.insert("HOME", home);
  QDir().mkpath(home + "/run");
  ::chmod(QFile::encodeName(home + "/run").constData(), S_IRWXU);
  return env;
}

void startChild(QProcess& child, QProcessEnvironment env, const QString& book, const QString& end = QString()) {
  env.insert(kChildDb, book);
  if (!end.isEmpty()) env.insert(kChildEnd, end);
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=EngineFolderChild.*"});
}

ChildRun runChild(const QProcessEnvironment& env, const QString& book, const QString& end = QString()) {
  QProcess child;
  startChild(child, env, book, end);
  ChildRun r;
  r.finished = child.waitForFinished(120000);
  if (!r.finished) child.kill();
  r.out = QString::fromUtf8(child.readAllStandardOutput());
  r.status = child.exitStatus();
  return r;
}

QString line(const QString& out, const QString& key) {
  for (const QString& l : out.split('\n'))
    if (l.startsWith(key + ": ")) return l.mid(key.size() + 2);
  return QString();
}

QStringList engineFiles(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files);
  names.removeAll(db::kEngineFolderLock);
  return names;
}

db::ConnectParams bookParams(const QString& path) {
  db::ConnectParams p = test::OnServer() ? test::Server().params(QString()) : db::ConnectParams();
  p.path = path;
  return p;
}

}  // namespace

// What a child run reports: its engine folder, what it cleared, and how
// opening the book went; then it ends, dies holding the book, or holds it
// until its input is closed.
TEST(EngineFolderChild, Reports) {
  const QString book = qEnvironmentVariable(kChildDb);
  if (book.isEmpty()) GTEST_SKIP() << "runs only as the child of the engine folder tests";
  const db::EngineFolder& f = db::PrepareEngineFolder();
  struct stat st {};
  ::stat(QFile::encodeName(f.path).constData(), &st);
  std::printf("lock: %s\ntmp: %s\nmode: %o\nown: %d\nlocked: %d\ncleared: %d\n", qgetenv("FIREBIRD_LOCK").constData(),
              qgetenv("FIREBIRD_TMP").constData(), st.st_mode & 07777, f.ownChoice, f.locked, f.cleared);
  std::fflush(stdout);
  auto* conn = new db::Connection;  // left open when the run dies or holds
  try {
    conn->open(bookParams(book));
    db::Transaction tra(*conn);
    std::printf("opened: %lld\n",
                static_cast<long long>(db::QueryValue(*conn, tra, "select num from version").asInt()));
    std::printf("files: %s\n", qPrintable(engineFiles(qEnvironmentVariable("FIREBIRD_LOCK")).join(',')));
  } catch (const db::DbError& e) {
    std::printf("error: %s\n", e.what());
  }
  std::fflush(stdout);
  const QString end = qEnvironmentVariable(kChildEnd);
  if (end == "die") std::raise(SIGKILL);
  if (end == "hold") {
    char c;
    while (::read(0, &c, 1) > 0) {
    }
  }
}

TEST(EngineFolder, EachUserGetsAPrivateFolderUnlessOneIsSet) {
  if (test::OnServer()) GTEST_SKIP() << "the embedded engine's folder";
  test::TestDb db;
  db.disconnect();
  struct Case {
    const char* what;
    std::function<void(QProcessEnvironment&, const QString& home)> setup;
    QString lock;  // relative to home, or absolute
    QString tmp;
  };
  const QString set = QDir::tempPath() + "/fblock-set-" + QString::number(::getpid());
  const std::vector<Case> cases = {
      {"the session's runtime folder", [](QProcessEnvironment&, const QString&) {}, "run/sentor", "run/sentor"},
      {"no runtime folder", [](QProcessEnvironment& env, const QString&) { env.remove("XDG_RUNTIME_DIR"); },
       ".cache/sentor/firebird", ".cache/sentor/firebird"},
      {"a runtime folder of another user (runuser, su)",
       [](QProcessEnvironment&, const QString& home) {
         if (::geteuid() == 0) (void)!::chown(QFile::encodeName(home + "/run").constData(), 65534, 65534);
       },
       ::geteuid() == 0 ? ".cache/sentor/firebird" : "run/sentor",
       ::geteuid() == 0 ? ".cache/sentor/firebird" : "run/sentor"},
      {"the person's own lock folder",
       [&](QProcessEnvironment& env, const QString&) { env.insert("FIREBIRD_LOCK", set); }, set, "run/sentor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir home;
    QProcessEnvironment env = freshUser(home.path());
    c.setup(env, home.path());
    const ChildRun r = runChild(env, db.path());
    ASSERT_TRUE(r.finished) << r.out.toStdString();
    const QString lock = QDir::isAbsolutePath(c.lock) ? c.lock : home.path() + "/" + c.lock;
    EXPECT_EQ(line(r.out, "lock"), lock) << r.out.toStdString();
    EXPECT_EQ(line(r.out, "tmp"), home.path() + "/" + c.tmp) << r.out.toStdString();
    if (!QDir::isAbsolutePath(c.lock)) {
      EXPECT_EQ(line(r.out, "mode"), "700");
    }
    EXPECT_EQ(line(r.out, "locked"), "1");
    EXPECT_TRUE(line(r.out, "opened").toInt() > 0) << r.out.toStdString();
    // The engine's own files landed there, not in the machine's shared folder.
    EXPECT_TRUE(line(r.out, "files").contains("fb_lock_")) << r.out.toStdString();
  }
  QDir(set).removeRecursively();
}

// Two runs on one book, with one lock folder (one user) or two (two users
// sharing the file): the second is refused with the program's words and the
// book stays whole. A book on a server is the server's to share.
TEST(EngineFolder, TwoRunsOnOneBookExcludeEachOther) {
  test::TestDb db;
  db.exec("insert into accounts (id, name, atype, balance) values (1, 'Pank', 1, 12.34)");
  QTemporaryDir otherUser;
  const std::vector<std::pair<const char*, QProcessEnvironment>> runs = {
      {"same lock folder", QProcessEnvironment::systemEnvironment()},
      {"another user's lock folder", freshUser(otherUser.path())},
  };
  for (const auto& [what, env] : runs) {
    SCOPED_TRACE(what);
    const ChildRun r = runChild(env, db.path());
    ASSERT_TRUE(r.finished) << r.out.toStdString();
    if (test::OnServer()) {
      EXPECT_TRUE(line(r.out, "opened").toInt() > 0) << r.out.toStdString();
    } else {
      EXPECT_TRUE(line(r.out, "opened").isEmpty()) << r.out.toStdString();
      EXPECT_TRUE(line(r.out, "error").contains(QString::fromUtf8("on avatud teises programmis")))
          << r.out.toStdString();
    }
  }
  EXPECT_EQ(db.value("select balance from accounts where id = 1").asMoney().toPlain(), "12.34");
  db.disconnect();
  const ChildRun after = runChild(runs.back().second, db.path());
  EXPECT_TRUE(line(after.out, "opened").toInt() > 0) << after.out.toStdString();
  db.reconnect();
  EXPECT_EQ(db.count("accounts"), 1);
}

// A run killed holding the book leaves the engine's files behind; the next
// start of the user clears them before it attaches. While a run is alive its
// files are never touched.
TEST(EngineFolder, AKilledRunLeavesNothingTheNextStartWaitsOn) {
  if (test::OnServer()) GTEST_SKIP() << "the embedded engine's folder";
  test::TestDb db;
  db.disconnect();
  QTemporaryDir home;
  QProcessEnvironment env = freshUser(home.path());
  const QString folder = home.path() + "/run/sentor";
  // A stuck attach ends the child with a message instead of holding the test.
  env.insert("SENTOR_ENGINE_TIMEOUT", "30");

  const ChildRun killed = runChild(env, db.path(), "die");
  ASSERT_TRUE(killed.finished);
  EXPECT_EQ(killed.status, QProcess::CrashExit) << killed.out.toStdString();
  ASSERT_TRUE(line(killed.out, "opened").toInt() > 0) << killed.out.toStdString();
  const QStringList left = engineFiles(folder);
  ASSERT_FALSE(left.isEmpty());

  QProcess holder;
  startChild(holder, env, db.path(), "hold");
  QByteArray held;
  while (!held.contains("opened") && holder.waitForReadyRead(60000)) held += holder.readAllStandardOutput();
  ASSERT_TRUE(held.contains("opened: ")) << held.toStdString();
  const QStringList live = engineFiles(folder);
  const ChildRun beside = runChild(env, db.path());
  EXPECT_EQ(line(beside.out, "cleared"), "0") << beside.out.toStdString();
  EXPECT_TRUE(line(beside.out, "error").contains(QString::fromUtf8("on avatud teises programmis")))
      << beside.out.toStdString();
  for (const QString& name : live) EXPECT_TRUE(QFileInfo::exists(folder + "/" + name)) << name.toStdString();
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(60000));

  // The holder ended normally; kill one more run and start again.
  ASSERT_EQ(runChild(env, db.path(), "die").status, QProcess::CrashExit);
  const ChildRun next = runChild(env, db.path());
  ASSERT_TRUE(next.finished);
  EXPECT_GT(line(next.out, "cleared").toInt(), 0) << next.out.toStdString();
  EXPECT_TRUE(line(next.out, "opened").toInt() > 0) << next.out.toStdString();
}

// An attach the engine never answers (here: its start-up file held by
// another process, as a run stuck in the engine holds it) ends the run with
// the program's words after the answer time instead of hanging it.
TEST(EngineFolder, AnEngineThatDoesNotAnswerIsGivenUp) {
  if (test::OnServer()) GTEST_SKIP() << "the embedded engine's folder";
  test::TestDb db;
  db.disconnect();
  QTemporaryDir folder;
  const int fd = ::open(QFile::encodeName(folder.path() + "/fb_init").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("FIREBIRD_LOCK", folder.path());
  env.insert("SENTOR_ENGINE_TIMEOUT", "2");
  const ChildRun r = runChild(env, db.path());
  ::close(fd);
  ASSERT_TRUE(r.finished) << r.out.toStdString();
  EXPECT_EQ(r.status, QProcess::NormalExit);
  EXPECT_TRUE(line(r.out, "error").contains(QString::fromUtf8("Andmebaasimootor ei vastanud 2 sekundi jooksul")))
      << r.out.toStdString();
  EXPECT_TRUE(line(r.out, "error").contains(folder.path())) << r.out.toStdString();
}

// A server that takes the connection and never answers: the attach and the
// service manager give up after the time set, naming the server.
TEST(ServerConnection, AServerThatNeverAnswersIsGivenUp) {
  if (test::OnServer()) GTEST_SKIP() << "no server of the run takes part";
  qputenv("SENTOR_SERVER_TIMEOUT", "2");
  struct Unset {
    ~Unset() { qunsetenv("SENTOR_SERVER_TIMEOUT"); }
  } unset;
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(s, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(s, 8), 0);  // never accepted: the system takes the connection, nobody answers
  socklen_t len = sizeof addr;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  db::ConnectParams p;
  p.server = QString("127.0.0.1/%1").arg(ntohs(addr.sin_port));
  p.path = "/srv/sentor.fdb";
  p.password = "x";
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"attach", [&] { db::Connection().open(p); }},
      {"service manager",
       [&] {
         QBuffer out;
         out.open(QIODevice::WriteOnly);
         db::BackupToDevice(p, out);
       }},
  };
  // Each waits out the whole time limit, so they wait side by side.
  std::vector<std::future<std::optional<db::DbError>>> answers;
  for (const auto& entry : calls)
    answers.push_back(std::async(std::launch::async, [&call = entry.second]() -> std::optional<db::DbError> {
      try {
        call();
      } catch (const db::DbError& e) {
        return e;
      }
      return std::nullopt;
    }));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const char* what = calls[i].first;
    const std::optional<db::DbError> e = answers[i].get();
    if (!e) {
      ADD_FAILURE() << what;
      continue;
    }
    EXPECT_TRUE(e->text().contains(QString::fromUtf8("Andmebaasi server \"%1\"").arg(p.server)))
        << what << ": " << e->what();
    EXPECT_TRUE(e->text().contains(QString::fromUtf8("2 sekundi")))
        << what << ": " << e->what();
  }
  EXPECT_FALSE(db::EngineStuck()) << "the engine's own time limit did not end the calls";
  ::close(s);
}

// What the engine says when a server connection goes wrong reaches the user
// in Estonian.
TEST(ServerConnection, EngineMessagesAreSaidInEstonian) {
  struct Case {
    long code;
    bool attach;
    QString message;
  };
  const std::vector<Case> cases = {
      {isc_conn_lost, false, QString::fromUtf8("Ühendus andmebaasiga katkes")},
      {isc_net_read_err, false, QString::fromUtf8("Ühendus andmebaasiga katkes")},
      {isc_net_write_err, false, QString::fromUtf8("Ühendus andmebaasiga katkes")},
      {isc_att_shutdown, false, QString::fromUtf8("Ühendus andmebaasiga katkes")},
      {isc_conf_access_denied, true, QString::fromUtf8("ei luba oma seadetes kasutada andmebaasi \"/srv/x.fdb\"")},
      {isc_connect_reject, true, QString::fromUtf8("võttis ühenduse vastu, kuid ei vastanud")},
  };
  db::ConnectParams p;
  p.server = "kodu";
  p.path = "/srv/x.fdb";
  for (const Case& c : cases) {
    Firebird::IStatus* st = db::detail::master()->getStatus();
    const intptr_t v[] = {isc_arg_gds, static_cast<intptr_t>(c.code), isc_arg_end};
    st->setErrors(v);
    db::DbError e = db::ErrorFromStatus(st);
    st->dispose();
    if (c.attach) e = db::ExplainAttachError(e, p);
    EXPECT_TRUE(e.text().contains(c.message)) << c.code << ": " << e.what();
    if (c.attach) {
      EXPECT_TRUE(e.text().contains("kodu")) << c.code;
    }
  }
}
