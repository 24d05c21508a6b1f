/*
 * Provides a money entry field and the calculator behind it. MoneyEdit wraps a line edit whose
 * validator asks MoneyTextState about every edit, and on leaving the field rewrites a readable
 * nonzero amount as AmountFieldText gives it. Its "+-" button opens CalcDialog seeded with the
 * current amount. The dialog reads its expression through EvaluateExpression, which ExprReader
 * parses; the double is turned into Money once, and an accepted result goes back through setMoney.
 */
#include "register/MoneyEdit.h"

#include "register/EntryWriter.h"
#include "widgets/ThemeColours.h"

#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <map>

namespace sentor {

QValidator::State MoneyTextState(const QString& text) {
  // Every kind of whitespace becomes a plain space first, so that the pattern below and the parser
  // see one separator for thousands groups.
  QString s = text;
  for (QChar& c : s)
    if (c.isSpace()) c = QLatin1Char(' ');
  if (s.trimmed().isEmpty() || Money::parse(s)) return QValidator::Acceptable;
  // A sign or a decimal separator still waiting for digits, or a group of
  // thousands still being typed.
  static const QRegularExpression begun(QStringLiteral("^ *[+-]?(?:[.,]|\\d{1,3}(?: \\d{3})* \\d{0,2})?$"));
  return begun.match(s).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

namespace {

class MoneyValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // The cursor position is left as it is; only the text decides.
  State validate(QString& input, int&) const override { return MoneyTextState(input); }
};

}  // namespace

MoneyEdit::MoneyEdit(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)), calc_(new QToolButton(this)) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(1);
  // Fifteen characters, as the header promises; longer input is cut off by the line edit itself.
  edit_->setMaxLength(15);
  edit_->setPlaceholderText("0,00");
  edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Parented to the line edit, so the validator is deleted with it.
  edit_->setValidator(new MoneyValidator(edit_));
  // The filter below watches the inner line edit's focus-out, which this wrapper widget would not
  // otherwise see.
  edit_->installEventFilter(this);
  calc_->setText("+-");
  calc_->setToolTip("Arvuta");
  calc_->setAccessibleName("Arvuta");
  calc_->setFocusPolicy(Qt::NoFocus);  // opening the calculator is no leaving of the field
  lay->addWidget(edit_, 1);
  lay->addWidget(calc_);
  // Focus given to the wrapper goes straight to the line edit, so tab order and setFocus work on
  // the composite.
  setFocusProxy(edit_);
  connect(edit_, &QLineEdit::textChanged, this, &MoneyEdit::changed);
  connect(calc_, &QToolButton::clicked, this, &MoneyEdit::openCalculator);
}

QString MoneyEdit::text() const { return edit_->text(); }
void MoneyEdit::setText(const QString& text) { edit_->setText(text); }
bool MoneyEdit::isEmpty() const { return edit_->text().trimmed().isEmpty(); }

std::optional<Money> MoneyEdit::money() const { return Money::parse(edit_->text()); }

void MoneyEdit::setMoney(Money m) { edit_->setText(AmountFieldText(m)); }
void MoneyEdit::clear() { edit_->clear(); }

void MoneyEdit::setReadOnly(bool readOnly) {
  edit_->setReadOnly(readOnly);
  calc_->setVisible(!readOnly);
}

bool MoneyEdit::eventFilter(QObject* watched, QEvent* event) {
  // Returns QWidget::eventFilter's answer at the end, so the line edit still receives its own
  // focus-out.
  if (watched == edit_ && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
    // Pop-ups and other windows take the focus only for a moment.
    if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) {
      const std::optional<Money> m = money();
      // A zero amount is left as typed rather than rewritten.
      if (m && !m->isZero()) edit_->setText(AmountFieldText(*m));  // "50" reads "50,00"
      emit left();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MoneyEdit::openCalculator() {
  // An unreadable or empty field starts the calculator at zero.
  CalcDialog dlg(money().value_or(Money()), this);
  // The dialog opens just below the field, in screen coordinates.
  dlg.move(mapToGlobal(QPoint(0, height())));
  if (dlg.exec() == QDialog::Accepted) {
    setMoney(dlg.result());
    // Focus returns to the line edit so the user can go on typing; a cancelled dialog changes
    // nothing.
    edit_->setFocus();
  }
}

// ---- Expression reading ------------------------------------------------------

namespace {

// A recursive descent reader: expr handles + and -, term handles * and /, factor handles signs,
// brackets and numbers, so "2+3*4" is read as 2+(3*4) = 14.
class ExprReader {
 public:
  explicit ExprReader(const QString& s) : s_(s) {}
  bool read(double& out) {
    if (!expr(out)) return false;
    skip();
    // The whole text must be used up and the result finite; "1 234" stops after "1" and so fails,
    // as does any result that overflows to infinity.
    return pos_ == s_.size() && std::isfinite(out);
  }

 private:
  void skip() {
    while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
  }
  // Skips leading whitespace before looking, so spaces between tokens are allowed anywhere.
  bool eat(QChar c) {
    skip();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool expr(double& v) {
    if (!term(v)) return false;
    for (;;) {
      double r = 0;
      if (eat('+')) {
        if (!term(r)) return false;
        v += r;
      } else if (eat('-')) {
        if (!term(r)) return false;
        v -= r;
      } else {
        return true;
      }
    }
  }
  bool term(double& v) {
    if (!factor(v)) return false;
    for (;;) {
      double r = 0;
      if (eat('*')) {
        if (!factor(r)) return false;
        v *= r;
      } else if (eat('/')) {
        // A zero divisor makes the whole expression unreadable rather than giving infinity.
        if (!factor(r) || r == 0) return false;
        v /= r;
      } else {
        return true;
      }
    }
  }
  bool factor(double& v) {
    // Unary signs nest, so "--5" reads 5 and "-(2+3)" reads -5.
    if (eat('-')) {
      if (!factor(v)) return false;
      v = -v;
      return true;
    }
    if (eat('+')) return factor(v);
    if (eat('(')) return expr(v) && eat(')');
    skip();
    const int start = pos_;
    while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == '.' || s_[pos_] == ',')) ++pos_;
    if (pos_ == start) return false;
    QString num = s_.mid(start, pos_ - start);
    num.replace(',', '.');
    bool ok = false;
    v = num.toDouble(&ok);
    return ok;
  }
  QString s_;
  int pos_ = 0;
};

}  // namespace

bool EvaluateExpression(const QString& text, double& result) {
  double v = 0;
  // The result is written only on success; on failure the caller's variable keeps its value.
  if (!ExprReader(text).read(v)) return false;
  result = v;
  return true;
}

// ---- Calculator ---------------------------------------------------------------

CalcDialog::CalcDialog(Money start, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Kalkulaator");
  auto* lay = new QVBoxLayout(this);
  expr_ = new QLineEdit(this);
  expr_->setObjectName("Expression");
  expr_->setAccessibleName("Avaldis");
  expr_->setAlignment(Qt::AlignRight);
  // The calculator starts from the amount in the field, written as the field would show it.
  expr_->setText(AmountFieldText(start));
  lay->addWidget(expr_);
  hint_ = new QLabel(this);
  QPalette hintColours = hint_->palette();
  // The hint is drawn in the colour used for negative amounts against this window's background.
  hintColours.setColor(QPalette::WindowText, NegativeAmountColour(hintColours.color(QPalette::Window)));
  hint_->setPalette(hintColours);
  lay->addWidget(hint_);
  auto* keys = new QGridLayout;
  const char* labels[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2", "3", "-", "0", ",", "=", "+"};
  // What a screen reader says for the signs.
  const std::map<QString, const char*> spoken{{"/", "Jaga"},  {"*", "Korruta"}, {"-", "Lahuta"},
                                               {"+", "Liida"}, {",", "Koma"},    {"=", "Võrdub"}};
  // Sixteen keys laid out four to a row: key i goes to row i/4, column i%4, so "*" (i = 7) is row
  // 1, column 3.
  for (int i = 0; i < 16; ++i) {
    auto* b = new QPushButton(labels[i], this);
    if (const auto s = spoken.find(labels[i]); s != spoken.end()) b->setAccessibleName(QString::fromUtf8(s->second));
    // No key becomes the default button when focused, so Enter always reaches the OK button and so
    // accept().
    b->setAutoDefault(false);
    b->setFixedSize(36, 28);
    const QString key = labels[i];
    connect(b, &QPushButton::clicked, this, [this, key] {
      if (key == "=") evaluate();
      else expr_->insert(key);
      // Focus goes back to the expression after each key, so typing and clicking can be mixed.
      expr_->setFocus();
    });
    keys->addWidget(b, i / 4, i % 4);
  }
  auto* clear = new QPushButton("C", this);
  clear->setAutoDefault(false);
  connect(clear, &QPushButton::clicked, expr_, &QLineEdit::clear);
  // The clear key spans the whole fifth row under the keypad.
  keys->addWidget(clear, 4, 0, 1, 4);
  lay->addLayout(keys);
  auto* box = new QDialogButtonBox(this);
  box->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
  box->addButton("Katkesta", QDialogButtonBox::RejectRole);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  lay->addWidget(box);
}

bool CalcDialog::evaluate() {
  double v = 0;
  // Rounding to Money happens only here, once, after the double arithmetic.
  const std::optional<Money> m = EvaluateExpression(expr_->text(), v) ? Money::fromDouble(v) : std::nullopt;
  if (!m) {
    hint_->setText("Avaldist ei saa arvutada");
    return false;
  }
  hint_->clear();
  result_ = *m;
  // A zero result is written out as "0,00" so the field does not look empty after "=".
  expr_->setText(m->isZero() ? QStringLiteral("0,00") : AmountFieldText(*m));
  return true;
}

void CalcDialog::accept() {
  // An empty expression counts as zero and closes the dialog without evaluating.
  if (expr_->text().trimmed().isEmpty()) {
    result_ = Money();
    QDialog::accept();
  } else if (evaluate()) {
    QDialog::accept();
  }
}

}  // namespace sentor
