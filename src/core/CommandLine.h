#pragma once
// The options both programs share (--dir, --help, --version), read the same
// way by both, and what their help says of them.

#include <QString>
#include <QStringList>

#include <cstdio>

namespace sentor {

struct CommandLine {
  enum class Answer { Run, Help, Version, Wrong };
  Answer answer = Answer::Run;
  QString programDir;      // --dir DIR, absolute; empty when none was given
  QStringList positional;  // what is not an option (sentor-cli: the command and its arguments)
  QString error;           // why the arguments are wrong (Estonian), with Answer::Wrong
};

enum class CommandLineOf {
  // The window program: Qt's own options (-platform, -style ...) are let
  // through for the application object to take.
  Window,
  // sentor-cli: options end at the command, whose own options follow it.
  Cli,
};

// args with the program name first, as QCoreApplication::arguments() gives them.
CommandLine ReadCommandLine(const QStringList& args, CommandLineOf program);

// The program's arguments before any application object is made.
QStringList ArgumentsOf(int argc, char** argv);

// The help lines of --dir, naming the folders used when it is not given.
QString DirOptionHelp(bool installed);
// "Sentor 2.0.6.0".
QString VersionLine(const QString& program);

// UTF-8 to stdout or stderr.
void WriteText(std::FILE* stream, const QString& text);

}  // namespace sentor
