/*
 * Keeps one process-wide interface seam behind ui() and setUi(), created on first use as a console
 * seam that writes to standard error and never waits for input. setUi swaps the stored pointer and
 * hands back the previous one, so a test can install its own seam and put the old one back
 * afterwards.
 */
#include "common/UiSeam.h"

#include <cstdio>

namespace sentor {
namespace {

// Used until the program installs its dialogs: command-line tools and tests
// must never wait for an answer nobody can give.
class ConsoleUi : public UiSeam {
 public:
  Answer message(MsgKind, const QString& caption, const QString& text, const MsgButtons& b) override {
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    // Checks the offered buttons in the order No, Cancel, Ok, Abort, Yes, Retry: Yes and No give
    // No, Ok and Cancel give Cancel, and none gives None.
    if (b.no) return Answer::No;
    if (b.cancel) return Answer::Cancel;
    if (b.ok) return Answer::Ok;
    if (b.abort) return Answer::Abort;
    if (b.yes) return Answer::Yes;
    if (b.retry) return Answer::Retry;
    return Answer::None;
  }
  QString openFileName(const QString&, const QString&, const QString&) override { return QString(); }
  QString saveFileName(const QString&, const QString&, const QString&) override { return QString(); }
  bool showHelp(const QString& htmlFile) override {
    std::fprintf(stderr, "Spikker: %s\n", htmlFile.toLocal8Bit().constData());
    return false;
  }
};

std::unique_ptr<UiSeam>& current() {
  static std::unique_ptr<UiSeam> seam;
  if (!seam) seam = std::make_unique<ConsoleUi>();
  return seam;
}

}  // namespace

UiSeam& ui() { return *current(); }

std::unique_ptr<UiSeam> setUi(std::unique_ptr<UiSeam> seam) {
  std::unique_ptr<UiSeam>& slot = current();
  std::unique_ptr<UiSeam> previous = std::move(slot);
  // An empty pointer puts a fresh console seam back, so ui() never has nothing to return.
  slot = seam ? std::move(seam) : std::make_unique<ConsoleUi>();
  return previous;
}

}  // namespace sentor
