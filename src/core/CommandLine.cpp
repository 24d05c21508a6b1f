/*
 * Parses the shared options with QCommandLineParser and turns the outcome into a CommandLine
 * answer with an Estonian error text, plus helpers for the help and version text and for plain
 * output. For the window program, Qt's own options are declared hidden so that they parse as
 * known; for sentor-cli, everything after the first positional argument stays positional for the
 * command. Help wins over version, and a --dir value is made absolute against the current folder.
 */
#include "core/CommandLine.h"

#include "common/Version.h"
#include "core/AppSettings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>

namespace sentor {

namespace {

// Qt's own options of a window program, which QApplication takes out of the
// arguments when it is made; read before that, they must not count as wrong.
struct QtOption {
  const char* name;
  bool value;
};
// With value true the option takes the next argument, so that argument is not counted as a
// positional one.
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", true},   {"reverse", false},
    {"widgetcount", false},    {"nograb", false},
    {"dograb", false},         {"sync", false},
};

}  // namespace

CommandLine ReadCommandLine(const QStringList& args, CommandLineOf program) {
  QCommandLineParser p;
  const QCommandLineOption dir("dir", QString(), "KAUST");
  const QCommandLineOption help(QStringList{"h", "help"});
  const QCommandLineOption version(QStringList{"v", "version"});
  p.addOptions({dir, help, version});
  if (program == CommandLineOf::Window) {
    // Qt's options come with one dash and a whole word.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QtOption& o : kQtOptions) {
      // A non-empty value name is what makes the parser expect a value; the name itself is never
      // shown, since the option is hidden.
      QCommandLineOption qt(QString::fromLatin1(o.name), QString(), o.value ? QStringLiteral("x") : QString());
      qt.setFlags(QCommandLineOption::HiddenFromHelp);
      p.addOption(qt);
    }
  } else {
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  }

  CommandLine c;
  // Positional arguments are kept even when parsing fails.
  const bool ok = p.parse(args);
  c.positional = p.positionalArguments();
  if (!ok) {
    c.answer = CommandLine::Answer::Wrong;
    const QStringList unknown = p.unknownOptionNames();
    // Example: an unknown option "x" is reported as "-x", and "foo" as "--foo".
    if (!unknown.isEmpty()) {
      c.error =
          QString::fromUtf8("Tundmatu võti: %1").arg((unknown.first().size() == 1 ? "-" : "--") + unknown.first());
    } else {
      // The parser names the option that lacks its value in quotes.
      const QRegularExpressionMatch m = QRegularExpression("'([^']+)'").match(p.errorText());
      // When no quoted name is found, --dir is named, as the only one of the program's own options
      // that takes a value.
      c.error = QString::fromUtf8("Võtmele %1 tuleb anda väärtus.").arg(m.hasMatch() ? m.captured(1) : "--dir");
    }
    return c;
  }
  // Help and version only set the answer and reading goes on, so an empty --dir still turns the
  // answer to Wrong.
  if (p.isSet(help)) c.answer = CommandLine::Answer::Help;
  else if (p.isSet(version)) c.answer = CommandLine::Answer::Version;
  if (p.isSet(dir)) {
    const QString d = p.value(dir);
    // "--dir=" or an empty argument gives an empty value, which the parser itself accepts.
    if (d.isEmpty()) {
      c.answer = CommandLine::Answer::Wrong;
      c.error = QString::fromUtf8("Võtmele --dir tuleb anda väärtus.");
      return c;
    }
    c.programDir = QDir(d).absolutePath();
  }
  return c;
}

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList args;
  // The argv bytes are read in the system's local encoding.
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return args;
}

QString DirOptionHelp(bool installed) {
  const DefaultPlaces places = DefaultProgramPlaces(installed);
  // Nineteen spaces are the width of "  --dir KAUST      ", so continuation lines line up with the
  // description column.
  const QString indent(19, QLatin1Char(' '));
  QString text = QString::fromUtf8(
                     "  --dir KAUST      kaust, milles on andmebaas (DATA/sentor.fdb), selle\n"
                     "                   varukoopiad ja seaded (forms.ini, print.ini%1);\n")
                     .arg(installed ? QStringLiteral(", sentor.ini") : QString());
  if (installed)
    text += indent + QString::fromUtf8("vaikimisi on andmebaas kaustas\n") + indent + "  " +
            QDir::toNativeSeparators(places.programDir) + "\n" + indent + QString::fromUtf8("ja seaded kaustas\n") +
            indent + "  " + QDir::toNativeSeparators(places.configDir) + "\n";
  else
    text += indent + QString::fromUtf8("vaikimisi jooksev kaust\n") + indent + "  " +
            QDir::toNativeSeparators(places.programDir) + "\n";
  return text;
}

QString VersionLine(const QString& program) { return program + " " + OwnVersion() + "\n"; }

void WriteText(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  // The UTF-8 bytes are written as they are, then flushed at once so the text is out before the
  // program goes on or ends.
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
  std::fflush(stream);
}

}  // namespace sentor
