// The help window's search: which pages a query finds, in which order, and
// the line shown for each.
#include <gtest/gtest.h>

#include "common/Common.h"
#include "common/HelpSearch.h"

namespace sentor {
namespace {

QString page(const QString& title, const QString& body) {
  return QStringLiteral("<!DOCTYPE html><html lang=\"et\"><head><meta charset=\"utf-8\"><title>%1</title>"
                        "<style>p { margin: 4px; }</style></head><body><h1>%1</h1>%2</body></html>")
      .arg(title, body);
}

HelpSearch fixture() {
  HelpSearch s;
  s.addPage("180.html", page("Varukoopia ja taastamine",
                             "<p>Menüü <b class=\"menu\">Fail &rarr; Varukoopia...</b> teeb andmetest koopia.</p>"));
  s.addPage("80.html", page("Rahavoogude liikumine",
                            "<p>Päeviku read. Kustutatud rida ei tule varukoopiast tagasi, kui koopia on uuem.</p>"));
  s.addPage("90.html", page("Summa jagamine", "<p>Jaotus mitme liigi vahel &amp; &lt;Jaotatud&gt;.</p>"));
  return s;
}

QStringList files(const std::vector<HelpHit>& hits) {
  QStringList out;
  for (const HelpHit& h : hits) out << h.file;
  return out;
}

TEST(HelpSearch, FindsThePagesHoldingEveryWordBestFirst) {
  const HelpSearch s = fixture();
  const struct {
    const char* query;
    QStringList expected;
  } cases[] = {
      {"varukoopia", {"180.html", "80.html"}},  // the title counts more; an ending still matches
      {"VARUKOOPIA", {"180.html", "80.html"}},  // case does not matter
      {"paeviku", {"80.html"}},                 // nor do the marks of letters
      {"menu fail", {"180.html"}},              // every word must be on the page
      {"koopia uuem", {"80.html"}},
      {"rahavoog", {"80.html"}},      // the start of a word
      {"style margin", {}},           // the head is not text
      {"class", {}},                  // nor are the tags
      {"<jaotatud>", {"90.html"}},    // entities are read as the reader sees them
      {"", {}},
      {"  ,. ", {}},
      {"laen", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(files(s.find(QString::fromUtf8(c.query))), c.expected);
  }
}

TEST(HelpSearch, ShowsTheTextAroundTheFirstWord) {
  const std::vector<HelpHit> hits = fixture().find("Jaotatud");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].title, "Summa jagamine");
  EXPECT_EQ(hits[0].excerpt, "Jaotus mitme liigi vahel & <Jaotatud>.");
  // Only the title has it: the heading and the line to the contents are no text.
  HelpSearch nav;
  nav.addPage("40.html", page("Filter", "<p class=\"nav\"><a href=\"index.html\">Sisukord</a></p><p>Valik.</p>"));
  EXPECT_EQ(nav.find("filter")[0].excerpt, "");
  EXPECT_TRUE(nav.find("sisukord").empty());

  HelpSearch s;
  s.addPage("1.html", page("Pikk", QString("sõna ").repeated(40) + "leitud " + QString("teine ").repeated(40)));
  const QString excerpt = s.find("leitud")[0].excerpt;
  EXPECT_TRUE(excerpt.startsWith(QStringLiteral("\u2026sõna"))) << excerpt.toStdString();
  EXPECT_TRUE(excerpt.endsWith(QStringLiteral("teine\u2026"))) << excerpt.toStdString();
  EXPECT_TRUE(excerpt.contains("leitud"));
  EXPECT_LT(excerpt.size(), 180);
}

TEST(HelpSearch, FoldsLettersOneForOne) {
  EXPECT_EQ(HelpSearch::Folded(QStringLiteral("ÕÄÖÜ šž Ab")), QStringLiteral("oaou sz ab"));
  EXPECT_EQ(HelpSearch::Folded(QStringLiteral("Кириллица")), QStringLiteral("кириллица"));
}

// The program's own pages, as the help window reads them.
TEST(HelpSearch, SearchesTheProgramsPagesButNotTheContents) {
  const HelpSearch s(HelpDir());
  EXPECT_GT(s.pageCount(), 16);
  const QStringList backup = files(s.find("varukoopia"));
  ASSERT_FALSE(backup.isEmpty());
  EXPECT_FALSE(backup.contains("index.html"));
  EXPECT_EQ(files(s.find("sentor-cli")).value(0), "cli.html");
  EXPECT_EQ(files(s.find("CleanPayees")), (QStringList{"seaded.html", "170.html"}));
}

}  // namespace
}  // namespace sentor
