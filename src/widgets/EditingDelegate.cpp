/*
 * Keeps the open editor so that endEdit can close it from outside the cell; any closeEditor clears
 * it.
 */
#include "widgets/EditingDelegate.h"

namespace sentor {

EditingDelegate::EditingDelegate(QObject* parent) : QStyledItemDelegate(parent) {
  connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* e) {
    if (e == editor_) editor_ = nullptr;
  });
}

void EditingDelegate::endEdit(bool keep) {
  if (!editor_) return;
  QWidget* e = editor_;
  // Cleared before the signals, so the closeEditor handler finds nothing left to clear.
  editor_ = nullptr;
  ending_ = true;
  if (keep) emit commitData(e);
  ending_ = false;
  emit closeEditor(e, QAbstractItemDelegate::NoHint);
}

}  // namespace sentor
