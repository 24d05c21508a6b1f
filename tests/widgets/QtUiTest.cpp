// The real dialogs: Estonian button texts, the answer of a clicked button,
// and the help window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPageSize>
#include <QPrinter>
#include <QTreeView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>

#include "common/Common.h"
#include "widgets/QtUi.h"

namespace sentor {
namespace {

QStringList buttonTexts(const QMessageBox& box) {
  QStringList texts;
  for (QAbstractButton* b : box.buttons()) texts << b->text();
  texts.sort();
  return texts;
}

TEST(QtUi, MessageBoxesSpeakEstonian) {
  const struct {
    MsgButtons buttons;
    QStringList texts;  // sorted
    const char* defaultText;
  } cases[] = {
      {{false, true, true, true, false, false}, {"&Ei", "&Jah", "Loobu"}, "&Jah"},
      {{true, true, false, false, false, false}, {"Loobu", "OK"}, "OK"},
      {{false, false, false, false, true, true}, {"&Katkesta", "&Proovi uuesti"}, "&Katkesta"},
      {{}, {"OK"}, "OK"},  // a box always has a way out
      // A question that throws work away names its safe answer.
      {{false, false, true, true, false, false, Answer::No}, {"&Ei", "&Jah"}, "&Ei"},
      {{false, true, true, true, false, false, Answer::Cancel}, {"&Ei", "&Jah", "Loobu"}, "Loobu"},
      {{false, false, true, true, false, false, Answer::Retry}, {"&Ei", "&Jah"}, "&Jah"},  // not offered: the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.defaultText);
    const auto box = QtUi::makeMessageBox(MsgKind::Confirmation, "Kinnitus", "Kas kustutada?", c.buttons);
    EXPECT_EQ(buttonTexts(*box), c.texts);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), c.defaultText);
    EXPECT_EQ(box->windowTitle(), "Kinnitus");
    EXPECT_EQ(box->text(), "Kas kustutada?");
  }
  EXPECT_EQ(QtUi::makeMessageBox(MsgKind::Error, "Viga", "x", {})->icon(), QMessageBox::Critical);
  EXPECT_EQ(QtUi::makeMessageBox(MsgKind::Confirmation, "", "x", {})->icon(), QMessageBox::Question);
  EXPECT_EQ(QtUi::makeMessageBox(MsgKind::Information, "", "x", {})->icon(), QMessageBox::Information);
}

// A short text still gives a box wide enough for its caption beside a title
// bar's icon and buttons, and the text is shown whole.
TEST(QtUi, MessageBoxIsWideEnoughForItsCaptionAndText) {
  const struct {
    const char* caption;
    const char* text;
  } cases[] = {{"Viga", "Vigane arv"},
               {"Kinnitus", "Kas kustutada?"},
               {"Teade", "x"},
               {"Pangatehingute import: lugemine lõpetati", "Rida 3"}};
  const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
  constexpr int kBarButtons = 4 * 28;  // the window icon, minimise, maximise and close
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const auto box = QtUi::makeMessageBox(MsgKind::Error, c.caption, c.text, {});
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    EXPECT_GE(box->width(), title.horizontalAdvance(c.caption) + kBarButtons);
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(c.text));
    box->hide();
  }
}

TEST(QtUi, MessageTextsShowAsTyped) {
  const QString text = "Saaja <b>Rimi</b> & <i>Co</i>";
  const auto box = QtUi::makeMessageBox(MsgKind::Information, "Teade", text, {});
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  auto* label = box->findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), text);
}

TEST(QtUi, MessageReturnsTheClickedButton) {
  QtUi qtUi;
  MsgButtons yesNo;
  yesNo.yes = yesNo.no = true;
  QString seenText;
  // Runs once the box's own event loop is going.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      seenText = box->text();
      box->button(QMessageBox::No)->click();
    }
  });
  EXPECT_EQ(qtUi.message(MsgKind::Confirmation, "Kinnitus", "Kas kustutada?", yesNo), Answer::No);
  EXPECT_EQ(seenText, "Kas kustutada?");
}

// Enter goes to the button that has the focus when the box opens: the
// default one, so a hasty Enter gives the answer the question names as safe.
TEST(QtUi, EnterGivesTheDefaultAnswer) {
  const struct {
    Answer defaultButton;
    Answer result;
  } cases[] = {{Answer::None, Answer::Yes}, {Answer::No, Answer::No}, {Answer::Yes, Answer::Yes}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.defaultButton));
    QtUi qtUi;
    MsgButtons yesNo;
    yesNo.yes = yesNo.no = true;
    yesNo.defaultButton = c.defaultButton;
    QTimer enter;
    enter.setSingleShot(true);
    QObject::connect(&enter, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
      }
    });
    enter.start(0);
    EXPECT_EQ(qtUi.message(MsgKind::Confirmation, "Kinnitus", "Kas tühistada?", yesNo), c.result);
  }
}

// Qt's own dialogs and menus speak Estonian once the program's translation
// is loaded, as the program does at start.
TEST(QtUi, QtDialogsSpeakEstonian) {
  ASSERT_TRUE(InstallQtTranslation());
  EXPECT_TRUE(InstallQtTranslation());  // a second call changes nothing

  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No |
                       QDialogButtonBox::Close | QDialogButtonBox::Help);
  QStringList buttons;
  for (QAbstractButton* b : box.buttons()) buttons << b->text();
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"&Ei", "&Jah", "Loobu", "OK", "Spikker", "Sulge"}));

  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_EQ(files.labelText(QFileDialog::LookIn), "Kaust:");
  EXPECT_EQ(files.labelText(QFileDialog::FileName), "&Faili nimi:");
  EXPECT_EQ(files.labelText(QFileDialog::FileType), "Faili tüüp:");
  EXPECT_EQ(files.labelText(QFileDialog::Reject), "Loobu");
  auto* view = files.findChild<QTreeView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "Nimi");
  EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Suurus");

  QPrinter printer;
  QPrintDialog print(&printer);
  EXPECT_EQ(print.windowTitle(), "Printimine");
  // Page sizes the page setup lists, and file types of the file dialog.
  EXPECT_EQ(QPageSize(QSizeF(100, 150), QPageSize::Millimeter).name(), "Kohandatud (100mm x 150mm)");
  EXPECT_EQ(QPageSize(QPageSize::EnvelopeC5).name(), "Ümbrik C5");
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), "Kaust");

  QLineEdit edit;
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList actions;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) actions << a->text().section('\t', 0, 0);
  EXPECT_TRUE(actions.contains("&Kopeeri")) << actions.join('|').toStdString();
  EXPECT_TRUE(actions.contains("Kl&eebi"));
  EXPECT_TRUE(actions.contains("Vali kõik"));
}

// The program asks about an existing file itself, after adding the suffix;
// the file dialog asking too would make the user answer twice.
// A suite of its own, so a process of its own: after the Estonian
// translation test in the same process the file dialog is never accepted.
TEST(QtUiSaveDialog, LeavesTheOverwriteQuestionToTheProgram) {
  QTemporaryDir dir;
  const QString existing = dir.filePath("vana.xlsx");
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  int questions = 0;
  // Two timers: one may be inside the dialog's accept while the other
  // answers a box that accept opened.
  QTimer chooser, answerer;
  QObject::connect(&chooser, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* files = qobject_cast<QFileDialog*>(w);
      if (!files || !files->isVisible() || QApplication::activeModalWidget() != files) continue;
      // selectFile() leaves the name field alone while it has the focus,
      // which it has once the dialog is active: type the name instead.
      auto* name = files->findChild<QLineEdit*>("fileNameEdit");
      if (name) name->setText(existing);
      else files->selectFile(existing);
      QMetaObject::invokeMethod(files, "accept");
    }
  });
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      ++questions;
      QAbstractButton* yes = box->button(QMessageBox::Yes);
      if (yes) yes->click();
      else box->reject();
    }
  });
  chooser.start(20);
  answerer.start(20);
  QtUi qtUi;
  EXPECT_EQ(qtUi.saveFileName("Andmete eksport Excelisse", dir.path(), "Excel (*.xlsx)"), existing);
  EXPECT_EQ(questions, 0);
}

// The file dialog's columns speak Estonian whatever the desktop's language:
// no "bytes", "KiB", "Folder" or "13 Dec".
TEST(QtUi, FileDialogColumnsSpeakEstonian) {
  const struct {
    qint64 bytes;
    const char* text;
  } sizes[] = {{0, "0 B"}, {1023, "1023 B"}, {1024, "1,0 kB"}, {15 * 1024 + 512, "16 kB"},
               {3 * 1024 * 1024 / 2, "1,5 MB"}, {5LL * 1024 * 1024 * 1024, "5,0 GB"}};
  for (const auto& c : sizes) EXPECT_EQ(QtUi::fileSizeText(c.bytes), c.text) << c.bytes;

  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("Arved"));
  for (const char* name : {"märts.xlsx", "LOEMIND"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'x'));
  }
  const auto dialog = QtUi::makeFileDialog(QFileDialog::AcceptOpen, "Ava", dir.path(), "Kõik failid|*");
  auto* view = dialog->findChild<QTreeView*>("treeView");
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* model = view->model();
  auto row = [&](const QString& name) {
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r)
      if (model->index(r, 0, root).data().toString() == name) {
        QStringList cells;
        for (int c = 1; c < 4; ++c) cells << model->index(r, c, root).data().toString();
        return cells;
      }
    return QStringList();
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return row("LOEMIND").size() == 3 && row("Arved").size() == 3; }));
  const QString today = QDate::currentDate().toString("dd.MM.yyyy");
  const QStringList file = row("märts.xlsx"), plain = row("LOEMIND"), folder = row("Arved");
  EXPECT_EQ(file.mid(0, 2), (QStringList{"2,0 kB", "XLSX-fail"}));
  EXPECT_TRUE(file[2].startsWith(today + " ")) << file[2].toStdString();
  EXPECT_EQ(plain[1], "Fail");
  EXPECT_EQ(folder[1], "Kaust");
  EXPECT_EQ(folder[0], "");
}

TEST(QtUi, ClassicFileFiltersBecomeQtFilters) {
  EXPECT_EQ(QtUi::qtFilter("CSV failid|*.csv|Kõik failid|*.*"), "CSV failid (*.csv);;Kõik failid (*.*)");
  EXPECT_EQ(QtUi::qtFilter("Pildid|*.png;*.jpg"), "Pildid (*.png *.jpg)");
  // A name that shows its pattern already keeps it once.
  EXPECT_EQ(QtUi::qtFilter("All files (*.*)|*.*|Excel files (*.xlsx)|*.xlsx"),
            "All files (*.*);;Excel files (*.xlsx)");
  EXPECT_EQ(QtUi::qtFilter("Excel (*.xlsx);;Kõik (*)"), "Excel (*.xlsx);;Kõik (*)");
  EXPECT_EQ(QtUi::qtFilter(""), "");
}

// The help window paints pages in the theme's colours; a page that fixed a
// colour of its own would be dark blue on dark in a dark theme.
TEST(QtUi, HelpPagesLeaveTheColoursToTheTheme) {
  const QDir help(QStringLiteral(SENTOR_SOURCE_DIR "/help"));
  const QStringList pages = help.entryList({"*.html"}, QDir::Files);
  ASSERT_FALSE(pages.isEmpty());
  const QRegularExpression fixed(R"((^|[^-\w])(color|background(-color)?)\s*:|bgcolor\s*=|<font\b)",
                                 QRegularExpression::CaseInsensitiveOption);
  for (const QString& page : pages) {
    QFile f(help.filePath(page));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    const QRegularExpressionMatch m = fixed.match(text);
    EXPECT_FALSE(m.hasMatch()) << page.toStdString() << ": " << m.captured(0).toStdString();
  }
}

TEST(QtUi, HelpOpensOneReusedWindow) {
  QtUi qtUi;
  EXPECT_FALSE(qtUi.showHelp("/no/such/help/page.html"));
  const QString topic = HelpFile(HELP_CONTEXT, 80);
  const QString contents = HelpFile(HELP_FINDER, 0);
  ASSERT_TRUE(qtUi.showHelp(topic));
  QWidget* window = QtUi::helpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Sentor - spikker");
  EXPECT_TRUE(window->isVisible());
  auto* browser = window->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->source().toLocalFile(), topic);
  EXPECT_FALSE(browser->toPlainText().isEmpty());

  ASSERT_TRUE(qtUi.showHelp(contents));
  EXPECT_EQ(QtUi::helpWindow(), window);
  EXPECT_EQ(browser->source().toLocalFile(), contents);
  EXPECT_TRUE(browser->isBackwardAvailable());
  window->close();  // deletes itself
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(QtUi::helpWindow(), nullptr);
}

// A modal dialog blocks input to every other window; help asked for from it
// must still take clicks, here on its contents button.
TEST(QtUi, HelpOpenedFromAModalDialogTakesClicks) {
  QtUi qtUi;
  const QString topic = HelpFile(HELP_CONTEXT, 80);
  const QString contents = HelpFile(HELP_FINDER, 0);
  QDialog dialog;
  dialog.setWindowTitle("Modaalne");
  QString shownAfterClick;
  bool helpVisible = false;
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_TRUE(qtUi.showHelp(topic));
    QWidget* help = QtUi::helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
    helpVisible = help->isVisible();
    auto* button = help->findChild<QPushButton*>("helpContents");
    ASSERT_NE(button, nullptr);
    // Through the window system, where a blocked window drops the click.
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(help, button->rect().center()));
    shownAfterClick = help->findChild<QTextBrowser*>()->source().toLocalFile();
    dialog.accept();
  });
  dialog.exec();
  EXPECT_TRUE(helpVisible);
  EXPECT_EQ(shownAfterClick.toStdString(), contents.toStdString());

  // Outside a dialog the window stands on its own again.
  ASSERT_TRUE(qtUi.showHelp(topic));
  EXPECT_EQ(QtUi::helpWindow()->parentWidget(), nullptr);
  EXPECT_FALSE(QtUi::helpWindow()->testAttribute(Qt::WA_QuitOnClose));
  qtUi.closeHelp();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(QtUi::helpWindow(), nullptr);
}

// The search field lists the pages that hold the words; a found page opens
// with the word marked, and an empty field gives the page its room back.
TEST(QtUi, HelpSearchListsAndOpensPages) {
  QtUi qtUi;
  ASSERT_TRUE(qtUi.showHelp(HelpFile(HELP_FINDER, 0)));
  QWidget* help = QtUi::helpWindow();
  ASSERT_NE(help, nullptr);
  auto* field = help->findChild<QLineEdit*>("helpSearch");
  auto* results = help->findChild<QListWidget*>("helpResults");
  auto* browser = help->findChild<QTextBrowser*>();
  ASSERT_TRUE(field && results && browser);
  EXPECT_FALSE(results->isVisible());

  QTest::keyClicks(field, "varukoopia taastamine");
  ASSERT_TRUE(results->isVisible());
  ASSERT_GT(results->count(), 0);
  EXPECT_TRUE(results->item(0)->text().startsWith("Varukoopia")) << results->item(0)->text().toStdString();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(QFileInfo(browser->source().toLocalFile()).fileName(), "varukoopia.html");
  EXPECT_EQ(browser->textCursor().selectedText().toLower(), "varukoopia");

  field->setText("sõnaüheski");
  ASSERT_EQ(results->count(), 1);
  EXPECT_EQ(results->item(0)->flags(), Qt::NoItemFlags);  // a note, not a page
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(QFileInfo(browser->source().toLocalFile()).fileName(), "varukoopia.html");

  field->clear();
  EXPECT_FALSE(results->isVisible());

  // Ctrl+F goes back to the field from the page.
  browser->setFocus();
  help->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QTest::keyClick(browser, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(field->hasFocus());
  qtUi.closeHelp();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace sentor
