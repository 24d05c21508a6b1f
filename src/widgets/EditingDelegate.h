#pragma once
// What the grid and tree editors' delegates share: they know the editor that
// is open, so that a button or a key outside the cell can end the edit,
// keeping what was typed or throwing it away.

#include <QPointer>
#include <QStyledItemDelegate>

namespace sentor {

class EditingDelegate : public QStyledItemDelegate {
 public:
  explicit EditingDelegate(QObject* parent);

  QWidget* openEditor() const { return editor_; }
  bool editing() const { return !editor_.isNull(); }
  // Ends an open edit; keep stores what was typed first.
  void endEdit(bool keep);

 protected:
  // createEditor hands its new editor through here.
  QWidget* track(QWidget* editor) const {
    editor_ = editor;
    return editor;
  }
  // True while endEdit stores the text.
  bool ending() const { return ending_; }

 private:
  mutable QPointer<QWidget> editor_;
  bool ending_ = false;
};

}  // namespace sentor
