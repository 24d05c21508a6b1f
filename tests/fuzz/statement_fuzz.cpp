// Fuzz target: any bytes as a statement file, through the reader (copy,
// encoding, both separators) and every bank's rules. Look-ups answer from
// memory. Besides crashes and bad reads, the properties the import window
// relies on are checked.
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "import/BankStatement.h"
#include "import/PayeeLearning.h"
#include "import/StatementFile.h"

using namespace sentor;

namespace {

// Every account number is known, so that the lines of any bank are reached;
// cash keys are found for half of them.
class AnyLookups : public ImportLookups {
 public:
  std::optional<AccountRef> AccountByNumber(const QString& number) override {
    if (number.size() % 2) return std::nullopt;
    return AccountRef{1, "Konto", number};
  }
  std::optional<AccountRef> AccountLike(const QString& pattern) override {
    if (pattern.size() % 2) return std::nullopt;
    return AccountRef{2, "Sularaha", pattern};
  }
  std::optional<AccountRef> AccountByCompactNumber(const QString& number) override {
    if (number.size() % 3 == 0) return std::nullopt;
    return AccountRef{3, "Kaart", number};
  }
  bool ImportedBefore(const QString& reference) override { return reference.endsWith(QLatin1Char('1')); }
};

void check(bool ok) {
  if (!ok) std::abort();
}

void interpret(const StatementTable& table, const PayeeLearning& learning) {
  AnyLookups look;
  // Line 1's number decides the bank; try it as it is and as each bank's.
  StatementTable t = table;
  for (const char* prefix : {"", "22", "10", "33"}) {
    if (*prefix && t.rowCount() > 1 && !t.rows[1].isEmpty()) t.rows[1][0] = QString(prefix) + "00";
    const StatementImport r = InterpretStatement(t, look, &learning);
    QSet<QString> texts;
    for (const ImportMessage& m : r.messages) {
      check(!texts.contains(m.text));  // each message at most once
      texts.insert(m.text);
    }
    for (const ImportLine& l : r.lines) {
      check(l.State == 1 || l.State == -1);
      check(l.Import == (l.State == 1));
      check(l.Kind >= -1 && l.Kind <= 1);
      check(std::isfinite(l.Amount));
      check(l.Reference.size() <= 20);
      check(l.State == -1 || l.Date.isValid());
      check(l.Cash == 0 || l.State == 1);
      check(l.LineNo >= 0 && l.LineNo < t.rowCount());
    }
    if (r.outcome == StatementImport::Outcome::Refused) check(r.lines.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PayeeLearning learning = [] {
    PayeeLearning l;
    l.AddRow("Hansapank", 1, "Pank");
    l.AddRow("A", 2, "Toit");
    return l;
  }();
  static QTemporaryDir dir;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  // The whole path as the window takes it, through the ".$$$" copy.
  const QString file = QDir(dir.path()).filePath("statement.csv");
  {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    f.write(bytes);
  }
  const StatementFile read = ReadStatementFile(file);
  check(read.ok == (read.table.widest() >= kStatementMinFields));
  interpret(read.table, learning);

  // The reader on the raw text too (no line-end normalising), with both separators.
  const QString text = DecodeStatementText(bytes);
  for (const QChar sep : {QLatin1Char(';'), QLatin1Char(',')}) {
    const StatementTable t = ParseDelimited(text, sep);
    for (const QStringList& row : t.rows) check(!row.isEmpty());
    interpret(t, learning);
  }
  return 0;
}
