#pragma once
// sentor-cli (or sentor) run as a user runs it, for the command-line tests.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace sentor::test {

struct CliRun {
  int status = -1;    // -1: it crashed or did not end
  QString out;        // stdout
  QStringList lines;  // stdout line by line, without the empty one after the last line end
  QString err;
};

// With env and workDir of the test's choosing (default: the test's own).
inline CliRun RunProgram(const QString& program, const QStringList& args,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                         const QString& workDir = QString()) {
  QProcess p;
  p.setProcessEnvironment(env);
  if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(120000));
  CliRun r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.lines = r.out.split('\n');
  if (r.lines.last().isEmpty()) r.lines.removeLast();
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

inline CliRun RunCli(const QStringList& args) { return RunProgram(SENTOR_CLI, args); }

}  // namespace sentor::test
