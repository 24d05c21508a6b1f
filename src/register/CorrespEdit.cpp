/*
 * Drives the completer by hand rather than letting it filter. Each edit recomputes the matching
 * names into the string model and opens the popup unfiltered. Picking a name looks it up in the
 * full suggestion list and emits that suggestion before the field takes its name.
 */
#include "register/CorrespEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

namespace sentor {

CorrespEdit::CorrespEdit(QWidget* parent)
    : QLineEdit(parent), completer_(new QCompleter(this)), model_(new QStringListModel(this)) {
  completer_->setModel(model_);
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setCaseSensitivity(Qt::CaseSensitive);
  completer_->setMaxVisibleItems(kMaxShown);
  completer_->setWidget(this);
  connect(this, &QLineEdit::textEdited, this, &CorrespEdit::typed);
  connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& name) { acceptSuggestion(name); });
}

void CorrespEdit::setSuggestions(std::vector<Suggestion> list) {
  all_ = std::move(list);
  // Empties the offered names so that names from the previous list are not shown; nothing is
  // offered again until the next edit.
  model_->setStringList({});
}

void CorrespEdit::clearSuggestions() {
  all_.clear();
  model_->setStringList({});
  completer_->popup()->hide();
}

QStringList CorrespEdit::matches(const QString& typed) const {
  QStringList out;
  if (typed.size() < kMinChars) return out;
  for (const Suggestion& s : all_) {
    if (!s.name.startsWith(typed, Qt::CaseSensitive)) continue;
    out << s.name;
    if (out.size() == kMaxShown) break;
  }
  return out;
}

QStringList CorrespEdit::shown() const {
  return completer_->popup()->isVisible() ? model_->stringList() : QStringList();
}

void CorrespEdit::typed(const QString& text) {
  const QStringList m = matches(text);
  model_->setStringList(m);
  if (m.isEmpty()) {
    completer_->popup()->hide();
    return;
  }
  // With unfiltered popup completion and an empty prefix, complete() shows the whole model, which
  // matches() has already narrowed to at most kMaxShown names.
  completer_->setCompletionPrefix(QString());
  completer_->complete();
}

bool CorrespEdit::acceptSuggestion(const QString& name) {
  if (name.isEmpty()) return false;
  for (const Suggestion& s : all_) {
    if (s.name != name) continue;
    completer_->popup()->hide();
    const Suggestion picked = s;  // the handler may refill the list
    emit suggestionAccepted(picked);
    // setText does not raise textEdited, so filling in the name does not rerun typed() and reopen
    // the list.
    setText(picked.name);
    return true;
  }
  return false;
}

}  // namespace sentor
