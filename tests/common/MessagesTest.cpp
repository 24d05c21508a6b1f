// ErrorMsg and MsgBox: what reaches the seam, and what comes back from the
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

struct StyleCase {
  int style;
  MsgKind kind;
  const char* caption;
  const char* buttons;  // letters: Y N O C A R
  bool wrongStyle;
};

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

TEST(MsgBox, EveryStyleOffersItsButtons) {
  const StyleCase cases[] = {
      {msYesNoCancel, MsgKind::Confirmation, "Kinnitus", "YNC", false},
      {msYesNo, MsgKind::Confirmation, "Kinnitus", "YN", false},
      {msOkCancel, MsgKind::Information, "Teade", "OC", false},
      {msAbortRetry, MsgKind::Information, "Teade", "AR", false},
      {msOk, MsgKind::Information, "Teade", "O", false},
      {9, MsgKind::Information, "Teade", "AR", true},
      {-1, MsgKind::Information, "Teade", "AR", true},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.style);
    ScopedScriptedUi scripted;
    MsgBox(c.style, "Konto %s on %d korda", "Pank", 3);
    ASSERT_EQ(scripted->count(), 1);
    const UiCall& call = *scripted->lastMessage();
    EXPECT_EQ(call.msgKind, c.kind);
    EXPECT_EQ(call.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(letters(call.buttons), QString::fromLatin1(c.buttons));
    EXPECT_EQ(call.text, c.wrongStyle ? QString("SYSTEM: Wrong MsgBox style") : QString("Konto Pank on 3 korda"));
  }
}

// The real box: each button of each style, and Escape, give the number the
// callers test (6 Yes, 7 No, 1 OK, 2 Cancel, 3 Abort, 4 Retry).
TEST(MsgBox, ReturnsTheButtonPressed) {
  constexpr auto kEscape = QMessageBox::NoButton;
  const struct {
    int style;
    QMessageBox::StandardButton press;  // kEscape: the Escape key
    int result;
  } cases[] = {
      {msYesNoCancel, QMessageBox::Yes, 6}, {msYesNoCancel, QMessageBox::No, 7},
      {msYesNoCancel, QMessageBox::Cancel, 2}, {msYesNoCancel, kEscape, 2},
      {msYesNo, QMessageBox::Yes, 6},        {msYesNo, QMessageBox::No, 7},
      {msYesNo, kEscape, 7},                 {msOkCancel, QMessageBox::Ok, 1},
      {msOkCancel, QMessageBox::Cancel, 2},  {msOkCancel, kEscape, 2},
      {msAbortRetry, QMessageBox::Abort, 3}, {msAbortRetry, QMessageBox::Retry, 4},
      {msOk, QMessageBox::Ok, 1},            {msOk, kEscape, 1},
      {9, QMessageBox::Retry, 4},
  };
  std::unique_ptr<UiSeam> previous = setUi(std::make_unique<QtUi>());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", button " << c.press);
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
    EXPECT_EQ(MsgBox(c.style, "Kas jätkata?"), c.result);
    EXPECT_TRUE(pressed);
  }
  setUi(std::move(previous));
}

TEST(MsgBox, UnscriptedQuestionIsRefusedAndNoted) {
  ScopedScriptedUi scripted;
  EXPECT_EQ(MsgBox(msYesNo, "Kustutada?"), mrNo);
  EXPECT_EQ(MsgBox(msOkCancel, "Jätkata?"), mrCancel);
  EXPECT_EQ(scripted->defaultedCount(), 2);
  scripted->defaultAnswer = mrYes;
  EXPECT_EQ(MsgBox(msYesNo, "Kustutada?"), mrYes);
}

TEST(MsgBox, SingleButtonBoxesDoNotTakeScriptedAnswers) {
  ScopedScriptedUi scripted;
  scripted->answers.push_back(mrYes);
  ErrorMsg("Viga andmetes");
  EXPECT_EQ(MsgBox(msOk, "Valmis"), mrOk);
  EXPECT_EQ(MsgBox(msYesNo, "Kustutada?"), mrYes);
  EXPECT_EQ(scripted->texts(), QStringList({"Viga andmetes", "Valmis", "Kustutada?"}));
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

TEST(ErrorMsg, LongTextsArriveWhole) {
  const std::string body(5000, 'x');
  ScopedScriptedUi scripted;
  ErrorMsg("<%s>", body.c_str());
  MsgBox(msOk, "%s|", body.c_str());
  ErrorMsg(std::string(4000, 'y'));
  const QStringList texts = scripted->texts();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], "<" + QString::fromStdString(body) + ">");
  EXPECT_EQ(texts[1], QString::fromStdString(body) + "|");
  EXPECT_EQ(texts[2].size(), 4000);
}

TEST(ErrorMsg, TextOverloadsShowPercentSignsVerbatim) {
  ScopedScriptedUi scripted;
  ErrorMsg(QString("100% %s %d"));
  ErrorMsg(std::string("50% %n"));
  MsgBox(msOk, QString("%s"));
  EXPECT_EQ(scripted->texts(), QStringList({"100% %s %d", "50% %n", "%s"}));
}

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
  std::unique_ptr<UiSeam> previous = setUi(nullptr);  // a fresh console seam
  EXPECT_EQ(MsgBox(msYesNo, "Kustutada?"), mrNo);
  EXPECT_EQ(MsgBox(msYesNoCancel, "Salvestada?"), mrNo);
  EXPECT_EQ(MsgBox(msOkCancel, "Jätkata?"), mrCancel);
  EXPECT_EQ(MsgBox(msAbortRetry, "Uuesti?"), mrAbort);
  EXPECT_EQ(MsgBox(msOk, "Teade"), mrOk);
  EXPECT_TRUE(ui().openFileName("Ava", "", "").isEmpty());
  setUi(std::move(previous));
}

}  // namespace
}  // namespace sentor
