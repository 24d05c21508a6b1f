#pragma once
// A date field that may also be empty: typed as dd.mm.yyyy or picked from the
// Estonian drop-down calendar. Empty means "no date", which a plain date
// editor cannot show.

#include <QDate>
#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;

namespace sentor {

class EstonianCalendar;

class OptionalDateEdit : public QWidget {
  Q_OBJECT
 public:
  explicit OptionalDateEdit(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  // The date shown; none when the field is empty or cannot be read.
  std::optional<QDate> date() const;
  // An invalid date empties the field.
  void setDate(const QDate& date);
  void clear();

  QLineEdit* lineEdit() const { return edit_; }
  // The drop-down calendar, made when first asked for.
  EstonianCalendar* calendar();
  void showCalendar();

 signals:
  void changed();  // the text changed, by the user or by code

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
  QToolButton* drop_;
  EstonianCalendar* calendar_ = nullptr;
};

}  // namespace sentor
