#pragma once
// Payer or payee field with suggestions from the remembered correspondents:
// after 5 typed characters it offers at most 6 names that begin with the
// typed text (case-sensitive). Picking one fills the name and tells the
// window the remembered defaults.

#include "register/EntryWriter.h"

#include <QLineEdit>
#include <QMetaType>
#include <vector>

class QCompleter;
class QStringListModel;

namespace sentor {

class CorrespEdit : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kMinChars = 5;
  static constexpr int kMaxShown = 6;

  explicit CorrespEdit(QWidget* parent = nullptr);

  void setSuggestions(std::vector<Suggestion> list);
  void clearSuggestions();
  const std::vector<Suggestion>& suggestions() const { return all_; }
  // The names offered for a typed text.
  QStringList matches(const QString& typed) const;
  // The names the list offers now (empty when it is closed).
  QStringList shown() const;
  // Takes the suggestion with that name as if the user picked it; false when
  // there is none.
  bool acceptSuggestion(const QString& name);

 signals:
  void suggestionAccepted(const sentor::Suggestion& s);

 private:
  void typed(const QString& text);
  std::vector<Suggestion> all_;
  QCompleter* completer_;
  QStringListModel* model_;
};

}  // namespace sentor

Q_DECLARE_METATYPE(sentor::Suggestion)
