// Fuzz target: any bytes as a statement file, through the reader (copy,
// encoding, every separator, camt.053 XML) and every bank's rules, the
// account number given as a domestic number and as each bank's IBAN. Look-ups
// answer from memory. Besides crashes and bad reads, the properties the
// import window relies on are checked.
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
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
  std::optional<AccountRef> accountByNumber(const QString& number) override {
    if (number.size() % 2) return std::nullopt;
    return AccountRef{1, "Konto", number};
  }
  std::optional<AccountRef> accountLike(const QString& pattern) override {
    if (pattern.size() % 2) return std::nullopt;
    return AccountRef{2, "Sularaha", pattern};
  }
  std::optional<AccountRef> accountByCompactNumber(const QString& number) override {
    if (number.size() % 3 == 0) return std::nullopt;
    return AccountRef{3, "Kaart", number};
  }
  bool wasImportedBefore(const QString& reference) override { return reference.endsWith(QLatin1Char('1')); }
};

// A property that fails names itself before the abort.
#define check(ok) ((ok) ? void() : (std::fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #ok), std::abort()))

void checkResult(const StatementImport& r, int rows) {
  QSet<QString> texts;
  for (const ImportMessage& m : r.messages) {
    check(!texts.contains(m.text));  // each message at most once
    texts.insert(m.text);
  }
  for (const ImportLine& l : r.lines) {
    check(l.State == 1 || l.State == -1);
    check(l.Import == (l.State == 1));
    check(l.Kind >= -1 && l.Kind <= 1);
    check(l.Amount.abs().units() < 2000000000000000LL);  // at most two 13-digit amounts read together
    check(l.Reference.size() <= kReferenceLength);
    check(l.State == -1 || l.Date.isValid());
    check(l.Cash == 0 || l.State == 1);
    check(l.LineNo >= 0 && l.LineNo < rows);
  }
  if (r.outcome == StatementImport::Outcome::Refused) check(r.lines.empty());
}

void interpret(const StatementTable& table, const PayeeLearning& learning, const ImportOptions& options) {
  AnyLookups look;
  // Line 1's number decides the bank; try it as it is, as each bank's
  // domestic number and as each bank's IBAN.
  StatementTable t = table;
  for (const char* number : {"", "2200", "1000", "3300", "EE352200221012345678", "EE661010220012345678",
                             "EE293300033012345678", "EE597700771000123456"}) {
    if (*number && t.rowCount() > 1 && !t.rows[1].isEmpty()) t.rows[1][0] = QString::fromLatin1(number);
    checkResult(InterpretStatement(t, look, &learning, options), t.rowCount());
  }
}

void interpretCamt(const CamtStatement& statement, int lines, const PayeeLearning& learning,
                   const ImportOptions& options) {
  AnyLookups look;
  const StatementImport r = InterpretCamt053(statement, look, &learning, options);
  checkResult(r, lines);
  check(r.lines.size() <= statement.entries.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PayeeLearning learning = [] {
    PayeeLearning l;
    l.addRow("Hansapank", 1, "Pank");
    l.addRow("A", 2, "Toit");
    return l;
  }();
  static QTemporaryDir dir;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  // The whole path as the window takes it, from a file.
  const QString file = QDir(dir.path()).filePath("statement.csv");
  {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    f.write(bytes);
  }
  const ImportOptions national, fixed{QStringLiteral("EUR")};
  const int lines = static_cast<int>(bytes.count('\n') + bytes.count('\r')) + 1;
  const StatementFile read = ReadStatementFile(file);
  if (read.format == StatementFormat::Delimited) {
    check(read.ok == (read.table.widest() >= kStatementMinFields));
    interpret(read.table, learning, national);
  } else {
    check(read.ok == read.messages.empty());
    if (read.ok) interpretCamt(read.camt, lines + 1, learning, national);
  }

  // The reader on the raw text too (no line-end normalising), with every separator.
  const QString text = DecodeStatementText(bytes);
  for (const QChar sep : {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')}) {
    const StatementTable t = ParseDelimited(text, sep);
    for (const QStringList& row : t.rows) check(!row.isEmpty());
    interpret(t, learning, sep == QLatin1Char(',') ? fixed : national);
  }
  // And as camt.053 whatever its first character.
  CamtStatement camt;
  QString error;
  if (ReadCamt053(bytes, camt, error)) {
    check(error.isEmpty());
    interpretCamt(camt, lines, learning, fixed);
  } else {
    check(!error.isEmpty() && camt.entries.empty());
  }
  return 0;
}
