// ErrorMsg, Ask and ShowMessage: what reaches the seam, and what comes back from the
// real message box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "common/Common.h"
#include "widgets/QtUi.h"
#include "support/ScriptedUi.h"

namespace sentor {
namespace {

// A value outside Choices, as a damaged caller could pass.
constexpr Choices kUnknown = static_cast<Choices>(9);

// One row per Choices value gives the message kind, caption and buttons the seam should receive.
// `wrongStyle` says whether the caller's text is replaced by the wrong-style notice.
struct StyleCase {
  Choices style;
  MsgKind kind;
  const char* caption;
  const char* buttons;  // letters: Y N O C A R
  bool wrongStyle;
};

// Writes the set buttons in a fixed order, Y N O C A R, so a whole button set compares as one
// string.
QString letters(const MsgButtons& b) {
  QString s;
  if (b.yes) s += 'Y';
  if (b.no) s += 'N';
  if (b.ok) s += 'O';
  if (b.cancel) s += 'C';
  if (b.abort) s += 'A';
  if (b.retry) s += 'R';
  return s;
}

TEST(Ask, EveryStyleOffersItsButtons) {
  const StyleCase cases[] = {
      {Choices::YesNoCancel, MsgKind::Confirmation, "Kinnitus", "YNC", false},
      {Choices::YesNo, MsgKind::Confirmation, "Kinnitus", "YN", false},
      {Choices::OkCancel, MsgKind::Information, "Teade", "OC", false},
      {Choices::AbortRetry, MsgKind::Information, "Teade", "AR", false},
      {Choices::Ok, MsgKind::Information, "Teade", "O", false},
      {kUnknown, MsgKind::Information, "Teade", "AR", true},
      {static_cast<Choices>(-1), MsgKind::Information, "Teade", "AR", true},
  };
  // Ask formats its text printf-style. An out-of-range style, 9 or -1, still shows an Abort/Retry
  // information box, but with the SYSTEM wrong-style notice instead of the caller's text.
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    ScopedScriptedUi scripted;
    Ask(c.style, "Konto %s on %d korda", "Pank", 3);
    ASSERT_EQ(scripted->count(), 1);
    const UiCall& call = *scripted->lastMessage();
    EXPECT_EQ(call.msgKind, c.kind);
    EXPECT_EQ(call.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(letters(call.buttons), QString::fromLatin1(c.buttons));
    EXPECT_EQ(call.text, c.wrongStyle ? QString("SYSTEM: Wrong MsgBox style") : QString("Konto Pank on 3 korda"));
  }
}

// The real box: each button of each set of choices, and Escape, give the
// answer the callers test.
TEST(Ask, ReturnsTheButtonPressed) {
  // NoButton names no real button, so it marks the rows that press Escape.
  constexpr auto kEscape = QMessageBox::NoButton;
  const struct {
    Choices style;
    QMessageBox::StandardButton press;  // kEscape: the Escape key
    Answer result;
  } cases[] = {
      {Choices::YesNoCancel, QMessageBox::Yes, Answer::Yes},
      {Choices::YesNoCancel, QMessageBox::No, Answer::No},
      {Choices::YesNoCancel, QMessageBox::Cancel, Answer::Cancel},
      {Choices::YesNoCancel, kEscape, Answer::Cancel},
      {Choices::YesNo, QMessageBox::Yes, Answer::Yes},
      {Choices::YesNo, QMessageBox::No, Answer::No},
      {Choices::YesNo, kEscape, Answer::No},
      {Choices::OkCancel, QMessageBox::Ok, Answer::Ok},
      {Choices::OkCancel, QMessageBox::Cancel, Answer::Cancel},
      {Choices::OkCancel, kEscape, Answer::Cancel},
      {Choices::AbortRetry, QMessageBox::Abort, Answer::Abort},
      {Choices::AbortRetry, QMessageBox::Retry, Answer::Retry},
      {Choices::Ok, QMessageBox::Ok, Answer::Ok},
      {Choices::Ok, kEscape, Answer::Ok},
      {kUnknown, QMessageBox::Retry, Answer::Retry},
  };
  // The real QtUi seam replaces the current one for this test. The one `setUi` hands back is put
  // back after the loop.
  std::unique_ptr<UiSeam> previous = setUi(std::make_unique<QtUi>());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << ", button " << c.press);
    bool pressed = false;
    // Runs once the box's own event loop is going.
    QTimer::singleShot(0, [&] {
      QMessageBox* box = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
      if (!box) return;
      if (c.press == kEscape) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else {
        QAbstractButton* button = box->button(c.press);
        if (!button) return box->done(-1);
        QTest::mouseClick(button, Qt::LeftButton);
      }
      pressed = true;
    });
    // Escape answers Cancel where Cancel is offered, No for Yes/No and Ok for a lone Ok. An
    // unknown style still offers Retry.
    EXPECT_EQ(Ask(c.style, "Kas jätkata?"), c.result);
    EXPECT_TRUE(pressed);
  }
  setUi(std::move(previous));
}

// With no answer scripted, the scripted seam gives the refusing answer, No or Cancel, and counts
// each as defaulted. Setting `defaultAnswer` changes what it gives.
TEST(Ask, UnscriptedQuestionIsRefusedAndNoted) {
  ScopedScriptedUi scripted;
  EXPECT_EQ(Ask(Choices::YesNo, "Kustutada?"), Answer::No);
  EXPECT_EQ(Ask(Choices::OkCancel, "Jätkata?"), Answer::Cancel);
  EXPECT_EQ(scripted->defaultedCount(), 2);
  scripted->defaultAnswer = Answer::Yes;
  EXPECT_EQ(Ask(Choices::YesNo, "Kustutada?"), Answer::Yes);
}

// ErrorMsg, an Ok-only Ask and ShowMessage do not use up the queued Yes. It stays queued for the
// later Yes/No question.
TEST(Ask, SingleButtonBoxesDoNotTakeScriptedAnswers) {
  ScopedScriptedUi scripted;
  scripted->answers.push_back(Answer::Yes);
  ErrorMsg("Viga andmetes");
  EXPECT_EQ(Ask(Choices::Ok, "Valmis"), Answer::Ok);
  ShowMessage("Tehtud");
  // ShowMessage is an information box with a single Ok button.
  EXPECT_EQ(scripted->lastMessage()->msgKind, MsgKind::Information);
  EXPECT_EQ(letters(scripted->lastMessage()->buttons), QString("O"));
  EXPECT_EQ(Ask(Choices::YesNo, "Kustutada?"), Answer::Yes);
  EXPECT_EQ(scripted->texts(), QStringList({"Viga andmetes", "Valmis", "Tehtud", "Kustutada?"}));
}

TEST(ErrorMsg, ShowsErrorBoxWithOneOkButton) {
  ScopedScriptedUi scripted;
  ErrorMsg("Summa %s puudub (%d)", "Üür", 12);
  const UiCall& call = *scripted->lastMessage();
  EXPECT_EQ(call.msgKind, MsgKind::Error);
  EXPECT_EQ(call.caption, QString("Viga"));
  EXPECT_EQ(letters(call.buttons), QString("O"));
  EXPECT_EQ(call.text, QString::fromUtf8("Summa Üür puudub (12)"));
}

// A 5000-character text through the format overloads and 4000 through the string overload arrive
// uncut.
TEST(ErrorMsg, LongTextsArriveWhole) {
  const std::string body(5000, 'x');
  ScopedScriptedUi scripted;
  ErrorMsg("<%s>", body.c_str());
  Ask(Choices::Ok, "%s|", body.c_str());
  ErrorMsg(std::string(4000, 'y'));
  const QStringList texts = scripted->texts();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], "<" + QString::fromStdString(body) + ">");
  EXPECT_EQ(texts[1], QString::fromStdString(body) + "|");
  EXPECT_EQ(texts[2].size(), 4000);
}

// The QString and std::string overloads are not format strings, so %s, %d and %n appear exactly as
// written.
TEST(ErrorMsg, TextOverloadsShowPercentSignsVerbatim) {
  ScopedScriptedUi scripted;
  ErrorMsg(QString("100% %s %d"));
  ErrorMsg(std::string("50% %n"));
  Ask(Choices::Ok, QString("%s"));
  EXPECT_EQ(scripted->texts(), QStringList({"100% %s %d", "50% %n", "%s"}));
}

// While the inner seam lives it takes every message. Once it is destroyed the outer seam is back
// and has seen only the later one.
TEST(UiSeam, ScopedInstallRestoresThePreviousSeam) {
  ScopedScriptedUi outer;
  {
    ScopedScriptedUi inner;
    ErrorMsg("sisemine");
    EXPECT_EQ(inner->count(), 1);
  }
  ErrorMsg("välimine");
  EXPECT_EQ(outer->texts(), QStringList({QString::fromUtf8("välimine")}));
}

TEST(UiSeam, ConsoleDefaultNeverSaysYes) {
  // Passing nullptr installs the console seam. It answers No, Cancel, Abort or Ok, never Yes, and
  // returns an empty file name.
  std::unique_ptr<UiSeam> previous = setUi(nullptr);  // a fresh console seam
  EXPECT_EQ(Ask(Choices::YesNo, "Kustutada?"), Answer::No);
  EXPECT_EQ(Ask(Choices::YesNoCancel, "Salvestada?"), Answer::No);
  EXPECT_EQ(Ask(Choices::OkCancel, "Jätkata?"), Answer::Cancel);
  EXPECT_EQ(Ask(Choices::AbortRetry, "Uuesti?"), Answer::Abort);
  EXPECT_EQ(Ask(Choices::Ok, "Teade"), Answer::Ok);
  EXPECT_TRUE(ui().openFileName("Ava", "", "").isEmpty());
  setUi(std::move(previous));
}

}  // namespace
}  // namespace sentor
