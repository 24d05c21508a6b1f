/*
 * Indexes help pages in memory and ranks the pages that hold every word of a query. addPage keeps
 * each page's title and plain text along with folded copies. find folds the query the same way,
 * counts each word in the folded title and text, drops pages missing any word, sorts by score and
 * cuts an excerpt from the unfolded text. Folding replaces characters one for one, so a position
 * found in the folded text is also valid in the original.
 */
#include "common/HelpSearch.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace sentor {

namespace {

// Characters of the excerpt before and after the word found.
constexpr qsizetype kBefore = 50;
constexpr qsizetype kAfter = 110;
// A word in a page's title weighs as much as this many in its text.
constexpr int kTitleWeight = 20;

QString readPage(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

QString decodeEntities(QString text) {
  static const std::pair<const char*, const char*> kNamed[] = {
      {"&rarr;", "\u2192"}, {"&nbsp;", " "},      {"&ndash;", "\u2013"}, {"&mdash;", "\u2014"},
      {"&lt;", "<"},        {"&gt;", ">"},        {"&quot;", "\""},      {"&#39;", "'"},
      {"&hellip;", "\u2026"}};
  for (const auto& [name, value] : kNamed) text.replace(QLatin1String(name), QString::fromUtf8(value));
  // Last, so that "&amp;lt;" stays "&lt;".
  return text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

int occurrences(const QString& haystack, const QString& word) {
  int n = 0;
  // Matches do not overlap: the search resumes after each match, so "aa" occurs twice in "aaaa".
  for (qsizetype at = haystack.indexOf(word); at >= 0; at = haystack.indexOf(word, at + word.size())) ++n;
  return n;
}

QString excerptAt(const QString& text, qsizetype at) {
  qsizetype from = std::max<qsizetype>(0, at - kBefore);
  // For a word at 200 in a 1000-character text, the window is 150..310 before it is trimmed to
  // whole words.
  qsizetype to = std::min(text.size(), at + kAfter);
  // Whole words only.
  if (from > 0) {
    const qsizetype space = text.indexOf(QLatin1Char(' '), from);
    // The start moves past the first space after it, unless that space lies at or beyond the word
    // found.
    if (space >= 0 && space < at) from = space + 1;
  }
  if (to < text.size()) {
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '), to);
    // The end moves back to the last space at or before it, provided that space lies after the
    // word's start.
    if (space > at) to = space;
  }
  QString out = text.mid(from, to - from).trimmed();
  if (from > 0) out.prepend(QStringLiteral("\u2026"));
  if (to < text.size()) out.append(QStringLiteral("\u2026"));
  return out;
}

}  // namespace

HelpSearch::HelpSearch(const QString& folder) {
  const QDir dir(folder);
  for (const QString& file : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
    // A page that cannot be read is still added, with its file name as title and no text.
    if (file == QLatin1String("index.html")) continue;
    addPage(file, readPage(dir.filePath(file)));
  }
}

void HelpSearch::addPage(const QString& file, const QString& html) {
  static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption |
                                            QRegularExpression::InvertedGreedinessOption);
  const QRegularExpressionMatch m = title.match(html);
  // The heading repeats the title, which counts apart; the line back to the
  // contents is on every page.
  static const QRegularExpression repeated(QStringLiteral("<h1>.*</h1>|<p class=\"nav\">.*</p>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption |
                                               QRegularExpression::InvertedGreedinessOption);
  Page p;
  p.file = file;
  p.title = m.hasMatch() ? decodeEntities(m.captured(1)).simplified() : file;
  p.text = PlainText(QString(html).remove(repeated));
  p.foldedTitle = Folded(p.title);
  p.foldedText = Folded(p.text);
  pages_.push_back(std::move(p));
}

std::vector<HelpHit> HelpSearch::find(const QString& query) const {
  // Any run of non-word characters splits the folded query, so "päevik, kanne" gives the two words
  // "paevik" and "kanne".
  const QStringList words = Folded(query).split(QRegularExpression(QStringLiteral("\\W+")), Qt::SkipEmptyParts);
  if (words.isEmpty()) return {};
  struct Scored {
    const Page* page;
    int score;
    qsizetype at;  // the first word's place in the text; -1: only in the title
  };
  std::vector<Scored> found;
  for (const Page& p : pages_) {
    int score = 0;
    bool all = true;
    for (const QString& w : words) {
      const int inTitle = occurrences(p.foldedTitle, w);
      const int inText = occurrences(p.foldedText, w);
      if (inTitle + inText == 0) {
        all = false;
        break;
      }
      // A word twice in the title and three times in the text adds 2 * 20 + 3 = 43.
      score += inTitle * kTitleWeight + inText;
    }
    // Only the first query word positions the excerpt. The position is -1 when that word occurs
    // only in the title.
    if (all) found.push_back({&p, score, p.foldedText.indexOf(words.first())});
  }
  std::stable_sort(found.begin(), found.end(), [](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score > b.score;
    // Equal scores are ordered by title in the user's locale.
    return a.page->title.localeAwareCompare(b.page->title) < 0;
  });
  std::vector<HelpHit> hits;
  hits.reserve(found.size());
  for (const Scored& s : found)
    hits.push_back({s.page->file, s.page->title, s.at >= 0 ? excerptAt(s.page->text, s.at) : QString()});
  return hits;
}

QString HelpSearch::PlainText(const QString& html) {
  static const QRegularExpression head(QStringLiteral("<head>.*</head>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption |
                                           QRegularExpression::InvertedGreedinessOption);
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  QString text = html;
  text.remove(head);
  // Tags become spaces, so words on either side of a tag do not run together; simplified then
  // collapses the extra spaces.
  text.replace(tag, QStringLiteral(" "));
  return decodeEntities(text).simplified();
}

QString HelpSearch::Folded(const QString& text) {
  QString out = text.toLower();
  for (QChar& c : out) {
    // Only non-ASCII characters with a canonical decomposition are touched. ä becomes a, while
    // characters whose base is not ASCII stay as they are.
    if (c.unicode() < 0x80 || c.decompositionTag() != QChar::Canonical) continue;
    const QString base = c.decomposition();
    if (!base.isEmpty() && base.at(0).unicode() < 0x80) c = base.at(0);
  }
  return out;
}

}  // namespace sentor
