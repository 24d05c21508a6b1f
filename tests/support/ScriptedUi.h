#pragma once
// Scripted answers for the UI seam: tests queue the answers, run the code and
// then look at what would have been shown.
//
//   ScopedScriptedUi scripted;              // installed until the end of scope
//   scripted->answers.push_back(Answer::Yes);  // the next question is answered Yes
//   ...
//   EXPECT_EQ(scripted->lastText(), "Kas kustutada?");
//
// Only boxes that offer a choice (more than one button) take a scripted
// answer; a box with a single button is answered with that button, so an
// error message never eats the answer meant for a question.

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

#include "common/UiSeam.h"

namespace sentor {

struct UiCall {
  enum Kind { Message, OpenFile, SaveFile, Help, Url };
  Kind kind = Message;
  MsgKind msgKind = MsgKind::Information;  // Message only
  QString caption;
  QString text;    // message text; dir for file dialogs; page for Help; address for Url
  QString filter;  // file dialogs only
  MsgButtons buttons;
  Answer result = Answer::None;  // what the box was answered
  bool defaulted = false;        // a question answered by defaultAnswer
  QString fileResult;            // file dialogs only
};

class ScriptedUi : public UiSeam {
 public:
  std::deque<Answer> answers;     // next answers to questions
  std::deque<QString> fileNames;  // next answers to file dialogs; empty queue = cancelled
  // Answer to a question when answers is empty. Answer::None means the box's
  // refusing button: No, else Cancel, else Abort, else OK.
  Answer defaultAnswer = Answer::None;
  bool helpShown = true;      // what showHelp reports
  std::vector<UiCall> calls;  // every call, in order

  Answer message(MsgKind kind, const QString& caption, const QString& text, const MsgButtons& buttons) override;
  QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
  bool showHelp(const QString& htmlFile) override;
  bool openUrl(const QString& url) override;

  // Message boxes only.
  int count() const;
  QStringList texts() const;
  QString lastText() const;
  const UiCall* lastMessage() const;  // nullptr when none
  int defaultedCount() const;         // questions nobody scripted
  // Help pages shown, in order.
  QStringList helpFiles() const;
  // Web addresses opened, in order.
  QStringList urls() const;
};

// Installs a ScriptedUi for its lifetime and puts the previous seam back.
class ScopedScriptedUi {
 public:
  ScopedScriptedUi();
  ~ScopedScriptedUi();
  ScopedScriptedUi(const ScopedScriptedUi&) = delete;
  ScopedScriptedUi& operator=(const ScopedScriptedUi&) = delete;

  ScriptedUi* operator->() const { return scripted_; }
  ScriptedUi& operator*() const { return *scripted_; }

 private:
  ScriptedUi* scripted_;  // owned by the seam while installed
  std::unique_ptr<UiSeam> previous_;
};

}  // namespace sentor
