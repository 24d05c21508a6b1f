// RunHelp: which page each help command leads to, and that the pages exist.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/Common.h"
#include "support/ScriptedUi.h"

namespace sentor {
namespace {

// Help context numbers the windows pass.
const int kContexts[] = {10, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180};

QString shownPage(int command, unsigned long data) {
  ScopedScriptedUi scripted;
  if (!RunHelp(kHelpBaseName, command, data)) return QString();
  const QStringList files = scripted->helpFiles();
  return files.size() == 1 ? QFileInfo(files[0]).fileName() : QString("several pages");
}

TEST(RunHelp, EveryWindowHasItsOwnTopic) {
  for (const int context : kContexts) {
    SCOPED_TRACE(context);
    EXPECT_EQ(shownPage(HELP_CONTEXT, static_cast<unsigned long>(context)), QString("%1.html").arg(context));
  }
}

TEST(RunHelp, CommandsLeadToTheirPages) {
  EXPECT_EQ(shownPage(HELP_FINDER, 0), "index.html");
  EXPECT_EQ(shownPage(HELP_CONTENTS, 0), "index.html");
  EXPECT_EQ(shownPage(HELP_HELPONHELP, 0), "spikker.html");
  EXPECT_EQ(shownPage(HELP_CONTEXT, 999), "index.html");  // missing topic
  EXPECT_EQ(shownPage(2, 0), QString());                  // not a command we know
}

TEST(RunHelp, ReportsWhetherThePageWasShown) {
  ScopedScriptedUi scripted;
  scripted->helpShown = false;
  EXPECT_FALSE(RunHelp(kHelpBaseName, HELP_CONTEXT, 80));
  ASSERT_EQ(scripted->helpFiles().size(), 1);
  EXPECT_TRUE(QFileInfo::exists(scripted->helpFiles()[0]));
}

TEST(HelpPages, ContentsLinksEveryTopicAndEveryLinkResolves) {
  const QDir dir(HelpDir());
  ASSERT_TRUE(dir.exists());
  const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
  QStringList linkedFromIndex;
  for (const QString& page : dir.entryList({"*.html"}, QDir::Files)) {
    SCOPED_TRACE(page.toStdString());
    QFile f(dir.filePath(page));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("charset=\"utf-8\"", Qt::CaseInsensitive));
    for (auto it = href.globalMatch(html); it.hasNext();) {
      const QString target = it.next().captured(1);
      if (target.startsWith("http")) continue;
      EXPECT_TRUE(dir.exists(target)) << target.toStdString();
      if (page == "index.html") linkedFromIndex << target;
    }
  }
  for (const int context : kContexts) EXPECT_TRUE(linkedFromIndex.contains(QString("%1.html").arg(context))) << context;
  EXPECT_TRUE(linkedFromIndex.contains("spikker.html"));
  // Pages of no window are found only through the contents.
  for (const QString& page : dir.entryList({"*.html"}, QDir::Files)) {
    if (page == "index.html") continue;
    EXPECT_TRUE(linkedFromIndex.contains(page)) << page.toStdString();
  }
}

// The help window takes its colours from the desktop's theme: a colour of a
// page's own, readable on a light background, is unreadable on a dark one.
TEST(HelpPages, LeaveColoursToTheDesktop) {
  const QDir dir(HelpDir());
  const QRegularExpression colour(QStringLiteral("color\\s*[:=]|background|bgcolor|#[0-9a-f]{3,6}\\b|<font"),
                                  QRegularExpression::CaseInsensitiveOption);
  const QStringList pages = dir.entryList({"*.html"}, QDir::Files);
  ASSERT_FALSE(pages.isEmpty());
  for (const QString& page : pages) {
    QFile f(dir.filePath(page));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch m = colour.match(QString::fromUtf8(f.readAll()));
    EXPECT_FALSE(m.hasMatch()) << page.toStdString() << ": " << m.captured().toStdString();
  }
}

}  // namespace
}  // namespace sentor
