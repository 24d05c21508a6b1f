/*
 * Records every call to the scripted seam as a UiCall in calls, and the query methods filter that
 * record by kind. A message box with several buttons takes the next queued answer or else a
 * default. ScopedScriptedUi swaps the seam in and later restores the one it replaced.
 */
#include "support/ScriptedUi.h"

namespace sentor {
namespace {

// Adds the bool flags to count the offered buttons; a count of 0 or 1 leaves no choice to script.
int offeredCount(const MsgButtons& b) { return b.ok + b.cancel + b.yes + b.no + b.abort + b.retry; }

// Picks the first offered button in a fixed order; None for a box with no buttons.
Answer onlyButton(const MsgButtons& b) {
  if (b.ok) return Answer::Ok;
  if (b.cancel) return Answer::Cancel;
  if (b.yes) return Answer::Yes;
  if (b.no) return Answer::No;
  if (b.abort) return Answer::Abort;
  if (b.retry) return Answer::Retry;
  return Answer::None;
}

// For an unscripted question. Yes and No give No; Yes and Retry, having none of No, Cancel, Abort
// or OK, fall to onlyButton and give Yes.
Answer refusingButton(const MsgButtons& b) {
  if (b.no) return Answer::No;
  if (b.cancel) return Answer::Cancel;
  if (b.abort) return Answer::Abort;
  if (b.ok) return Answer::Ok;
  return onlyButton(b);
}

}  // namespace

Answer ScriptedUi::message(MsgKind kind, const QString& caption, const QString& text, const MsgButtons& buttons) {
  UiCall call;
  call.kind = UiCall::Message;
  call.msgKind = kind;
  call.caption = caption;
  call.text = text;
  call.buttons = buttons;
  if (offeredCount(buttons) <= 1) {
    call.result = onlyButton(buttons);
  } else if (!answers.empty()) {
    call.result = answers.front();
    answers.pop_front();
  } else {
    call.defaulted = true;
    call.result = defaultAnswer != Answer::None ? defaultAnswer : refusingButton(buttons);
  }
  calls.push_back(call);
  return call.result;
}

QString ScriptedUi::openFileName(const QString& caption, const QString& dir, const QString& filter) {
  UiCall call;
  call.kind = UiCall::OpenFile;
  call.caption = caption;
  call.text = dir;
  call.filter = filter;
  if (!fileNames.empty()) {
    call.fileResult = fileNames.front();
    fileNames.pop_front();
  }
  calls.push_back(call);
  return call.fileResult;
}

QString ScriptedUi::saveFileName(const QString& caption, const QString& dir, const QString& filter) {
  const QString result = openFileName(caption, dir, filter);
  // Reuses openFileName for the queue and the record, then relabels the call it just pushed as a
  // save.
  calls.back().kind = UiCall::SaveFile;
  return result;
}

bool ScriptedUi::showHelp(const QString& htmlFile) {
  UiCall call;
  call.kind = UiCall::Help;
  call.text = htmlFile;
  call.result = helpShown ? Answer::Ok : Answer::None;
  calls.push_back(call);
  return helpShown;
}

bool ScriptedUi::openUrl(const QString& url) {
  UiCall call;
  call.kind = UiCall::Url;
  call.text = url;
  call.result = Answer::Ok;
  calls.push_back(call);
  return true;
}

QStringList ScriptedUi::urls() const {
  QStringList out;
  for (const UiCall& c : calls)
    if (c.kind == UiCall::Url) out << c.text;
  return out;
}

int ScriptedUi::count() const { return static_cast<int>(texts().size()); }

QStringList ScriptedUi::texts() const {
  QStringList out;
  for (const UiCall& c : calls)
    if (c.kind == UiCall::Message) out << c.text;
  return out;
}

QString ScriptedUi::lastText() const {
  const UiCall* last = lastMessage();
  return last ? last->text : QString();
}

// Scans from the end so that the newest message is found. The pointer is into calls, so a later
// push can invalidate it.
const UiCall* ScriptedUi::lastMessage() const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->kind == UiCall::Message) return &*it;
  return nullptr;
}

int ScriptedUi::defaultedCount() const {
  int n = 0;
  for (const UiCall& c : calls) n += c.defaulted;
  return n;
}

QStringList ScriptedUi::helpFiles() const {
  QStringList out;
  for (const UiCall& c : calls)
    if (c.kind == UiCall::Help) out << c.text;
  return out;
}

ScopedScriptedUi::ScopedScriptedUi() {
  auto scripted = std::make_unique<ScriptedUi>();
  // Keeps a raw pointer before ownership moves into the seam; setUi hands back the previous seam,
  // which the destructor restores.
  scripted_ = scripted.get();
  previous_ = setUi(std::move(scripted));
}

ScopedScriptedUi::~ScopedScriptedUi() { setUi(std::move(previous_)); }

}  // namespace sentor
