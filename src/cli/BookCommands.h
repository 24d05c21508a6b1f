#pragma once
// sentor-cli commands that work on the book as a whole: backup, restore,
// create and demo.

#include <QString>
#include <QStringList>

namespace sentor::cli {

// Help lines of these commands, for sentor-cli --help.
QString BookCommandsHelp();

// Runs the command in args (without the program name and --dir) when it is
// one of these; returns false when it is not, leaving exitCode alone.
bool RunBookCommand(const QString& programDir, const QStringList& args, int& exitCode);

}  // namespace sentor::cli
