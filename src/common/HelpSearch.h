#pragma once
// Search over the help pages: which pages hold every word the user typed,
// best first, each with a line of its text around the first word found.
// Letters are compared without case and without their marks ("paevik"
// finds "päevik"), and a word may be the start or the middle of a longer
// one, since Estonian words take endings ("varukoopia" finds "varukoopiast").

#include <QString>
#include <QStringList>

#include <vector>

namespace sentor {

struct HelpHit {
  QString file;     // the page's file name ("170.html")
  QString title;    // its <title>
  QString excerpt;  // plain text around the first word found, empty when only the title has it
};

class HelpSearch {
 public:
  HelpSearch() = default;
  // Reads every page of the folder but the contents (index.html), which
  // names every topic and would be found for everything.
  explicit HelpSearch(const QString& folder);

  void addPage(const QString& file, const QString& html);
  int pageCount() const { return static_cast<int>(pages_.size()); }

  // The pages holding every word of the query; a word in the title counts
  // more than one in the text. An empty query finds nothing.
  std::vector<HelpHit> find(const QString& query) const;

  // The text a reader sees: no head, no tags, entities decoded, white space
  // collapsed.
  static QString PlainText(const QString& html);
  // Lower case without diacritical marks, one character for one, so that
  // positions in the folded text are positions in the original.
  static QString Folded(const QString& text);

 private:
  struct Page {
    QString file;
    QString title;
    QString text;
    QString foldedTitle;
    QString foldedText;
  };
  std::vector<Page> pages_;
};

}  // namespace sentor
