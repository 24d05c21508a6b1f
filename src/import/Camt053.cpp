/*
 * Reads a camt.053 XML file into CamtStatement records and turns them into import lines.
 * ReadCamt053 streams the XML, keeping a stack of element names. Entering Stmt opens an account
 * slot and entering Ntry starts a CamtEntry; on each end tag, the element's text goes to
 * takeEntryText, which files it by the tail of the path. InterpretCamt053 requires exactly one
 * account and finds it by IBAN or by its other identification. It hands all references to the
 * look-ups first, then passes each entry through StatementRules, stopping when a line is refused.
 */
#include "import/Camt053.h"

#include <QXmlStreamReader>

#include <initializer_list>

#include "import/BankStatement.h"
#include "import/Iban.h"
#include "import/StatementFile.h"
#include "import/StatementRules.h"

namespace sentor {

namespace {

// The message version follows this prefix; only version 2 and later are read.
const QString kNamespacePrefix = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.");
const QString kXmlError =
    QStringLiteral("Importfaili töötlemine ei õnnestu. Kontrollige formaati. XML-i viga real %1.");

// Whether the path ends with these element names.
bool endsWith(const QStringList& path, std::initializer_list<const char*> names) {
  // Worked: the path Document,…,Ntry,BookgDt,Dt matches {"BookgDt","Dt"}; a list longer than the
  // path never matches.
  if (path.size() < static_cast<qsizetype>(names.size())) return false;
  qsizetype i = path.size() - static_cast<qsizetype>(names.size());
  for (const char* name : names)
    if (path.at(i++) != QLatin1String(name)) return false;
  return true;
}

// A date, or a date and time: the date as written.
QString datePart(const QString& text) {
  const QString t = text.trimmed();
  // Ten characters is the length of an ISO yyyy-mm-dd date, so a date-time keeps only its date;
  // shorter text stays whole for the date parser to judge.
  return t.size() > 10 ? t.left(10) : t;
}

void setOnce(QString& field, const QString& text) {
  // The first nonempty occurrence in an entry wins; later ones are ignored.
  if (field.isEmpty()) field = text.trimmed();
}

// One element's text, taken where its path says what it is.
void takeEntryText(const QStringList& path, qsizetype entryDepth, const QString& text, CamtEntry& e,
                   QString& transactionReference) {
  const qsizetype depth = path.size() - entryDepth;  // 1 for the entry's own children
  // Only direct children of Ntry give the entry's amount, direction and own reference; the same
  // names deeper down, in transaction details, are not taken here.
  if (depth == 1) {
    const QString& name = path.last();
    if (name == QLatin1String("Amt")) e.amount = text.trimmed();
    else if (name == QLatin1String("CdtDbtInd")) e.creditDebit = text.trimmed();
    else if (name == QLatin1String("AcctSvcrRef")) e.reference = text.trimmed();
    return;
  }
  // The booking date is taken only directly under Ntry/BookgDt, as either Dt or DtTm.
  if (depth == 2 && (endsWith(path, {"BookgDt", "Dt"}) || endsWith(path, {"BookgDt", "DtTm"}))) {
    e.bookingDate = datePart(text);
  } else if (endsWith(path, {"TxDtls", "Refs", "AcctSvcrRef"})) {
    // The first transaction's reference is kept apart and used only when the entry has none of its
    // own.
    setOnce(transactionReference, text);
  } else if (endsWith(path, {"BkTxCd", "Domn", "Fmly", "Cd"}) ||
             endsWith(path, {"BkTxCd", "Domn", "Fmly", "SubFmlyCd"})) {
    // Cash withdrawal is a sub-family of card and counter transactions.
    if (text.trimmed() == QLatin1String("CWDL")) e.cashWithdrawal = true;
  } else if (endsWith(path, {"RltdPties", "Cdtr", "Nm"}) || endsWith(path, {"RltdPties", "Cdtr", "Pty", "Nm"})) {
    // Party names are accepted with or without a Pty element between the party and Nm.
    setOnce(e.creditorName, text);
  } else if (endsWith(path, {"RltdPties", "Dbtr", "Nm"}) || endsWith(path, {"RltdPties", "Dbtr", "Pty", "Nm"})) {
    setOnce(e.debtorName, text);
  } else if (endsWith(path, {"RmtInf", "Ustrd"})) {
    // Every unstructured text is collected untrimmed; InterpretCamt053 joins them.
    e.remittance << text;
  } else if (endsWith(path, {"Strd", "CdtrRefInf", "Ref"})) {
    setOnce(e.structuredReference, text);
  } else if (path.last() == QLatin1String("PAN") || path.last() == QLatin1String("MskdPAN")) {
    // A PAN counts only inside a CardTx within this entry: the search starts at the entry's first
    // child, so a CardTx above the entry would not count.
    if (path.indexOf(QLatin1String("CardTx"), entryDepth) >= 0) setOnce(e.cardNumber, text);
  }
}

}  // namespace

bool LooksLikeXml(const QByteArray& bytes) {
  // Skips a UTF-8 byte-order mark, then spaces, tabs and line breaks; empty or blank input gives
  // false.
  qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  return i < bytes.size() && bytes[i] == '<';
}

bool ReadCamt053(const QByteArray& bytes, CamtStatement& out, QString& error) {
  // out is cleared first and again on each failure, so a refused file leaves no partial records.
  out = CamtStatement();
  QXmlStreamReader xml(bytes);
  QStringList path;  // local names from the root down
  QString text;      // of the element last opened
  qsizetype statementDepth = -1, entryDepth = -1;
  CamtEntry entry;
  QString transactionReference;
  bool statement = false;  // Document/BkToCstmrStmt of a version read here

  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartElement: {
        path << xml.name().toString();
        // text holds only the current element's characters; it is cleared at each start and end
        // tag, so a parent keeps only the text after its last child.
        text.clear();
        const qsizetype depth = path.size();
        if (depth == 1) {
          const QString ns = xml.namespaceUri().toString();
          bool known = true;
          if (!ns.isEmpty()) {
            // A root with no namespace is accepted. With one, the part after the prefix must read
            // as a number of at least 2, so ".02" passes, while ".01" or a different namespace
            // does not.
            known = ns.startsWith(kNamespacePrefix) && ns.mid(kNamespacePrefix.size()).toInt() >= 2;
          }
          statement = known && path.last() == QLatin1String("Document");
        } else if (depth == 2) {
          // statement stays true only when the root is Document and this second-level element is
          // BkToCstmrStmt; Stmt and Ntry are recognised only below it.
          statement = statement && path.last() == QLatin1String("BkToCstmrStmt");
        } else if (depth == 3 && statement && path.last() == QLatin1String("Stmt")) {
          statementDepth = depth;
          // Each Stmt adds an empty account slot for the end tags of its Acct/Id to fill; a
          // statement with no id keeps it empty.
          out.accounts << QString();
        } else if (depth == 4 && statementDepth == 3 && path.last() == QLatin1String("Ntry")) {
          entryDepth = depth;
          entry = CamtEntry();
          // lineNumber counts from 1, while CamtEntry.lineNo counts from 0.
          entry.lineNo = static_cast<int>(xml.lineNumber()) - 1;
          transactionReference.clear();
        } else if (entryDepth > 0 && depth == entryDepth + 1 && path.last() == QLatin1String("Amt")) {
          // The Ccy attribute is read here at the start tag, because attributes are available only
          // there; the amount's text arrives at the end tag.
          entry.currency = xml.attributes().value(QLatin1String("Ccy")).toString().trimmed();
        }
        break;
      }
      case QXmlStreamReader::Characters: text += xml.text(); break;
      case QXmlStreamReader::EndElement: {
        if (entryDepth > 0) {
          if (path.size() == entryDepth) {
            if (entry.reference.isEmpty()) entry.reference = transactionReference;
            out.entries.push_back(std::move(entry));
            entry = CamtEntry();
            entryDepth = -1;
          } else {
            takeEntryText(path, entryDepth, text, entry, transactionReference);
          }
        } else if (statementDepth > 0) {
          if (path.size() == statementDepth) {
            statementDepth = -1;
          } else if (path.size() == statementDepth + 3 && endsWith(path, {"Acct", "Id", "IBAN"})) {
            out.accounts.last() = text.trimmed();
          } else if (path.size() == statementDepth + 4 && endsWith(path, {"Acct", "Id", "Othr", "Id"})) {
            if (out.accounts.last().isEmpty()) out.accounts.last() = text.trimmed();
          }
        }
        path.removeLast();
        text.clear();
        break;
      }
      default: break;
    }
  }
  if (xml.hasError()) {
    out = CamtStatement();
    error = kXmlError.arg(xml.lineNumber());
    return false;
  }
  // Well-formed XML that is not a BkToCstmrStmt of version 2 or later, or that has no Stmt, gets
  // the general refused-format reason.
  if (!statement || out.accounts.isEmpty()) {
    out = CamtStatement();
    error = StatementFormatRefused();
    return false;
  }
  return true;
}

namespace {

using namespace statement_text;

const QString kCashDetailsPrefix = QStringLiteral("ATM ");

// A masked card number ("492112******1234") as a pattern: each hidden digit
// stands for any one character.
bool masked(const QString& card) {
  for (const QChar c : card)
    if (c == QLatin1Char('*') || c == QLatin1Char('X') || c == QLatin1Char('x')) return true;
  return false;
}
// Worked: "492112******1234" becomes "492112______1234", where each _ is LIKE's wildcard for any
// one character.
QString maskPattern(QString card) {
  for (QChar& c : card)
    if (c == QLatin1Char('*') || c == QLatin1Char('X') || c == QLatin1Char('x')) c = QLatin1Char('_');
  return card;
}

// Only plain spaces are removed; other whitespace stays.
QString withoutBlanks(QString text) {
  text.remove(QLatin1Char(' '));
  return text;
}

}  // namespace

StatementImport InterpretCamt053(const CamtStatement& s, ImportLookups& lookups, const PayeeLearning* learning,
                                 const ImportOptions& options, const BankFormatTable& formats) {
  StatementImport r;
  StatementRules rules(r, lookups, learning, options);
  // Statements of several accounts or days, as one account at a time in the
  // delimited files.
  if (s.accounts.size() != 1) {
    rules.message(MsgKind::Error, kOneAccount);
    return r;
  }
  const QString& number = s.accounts.first();
  const QString iban = CompactIban(number);
  std::optional<AccountRef> account;
  // An IBAN of any country is accepted if its check digits agree; r.bank may stay null when no
  // format has that bank, and the reading goes on.
  if (!iban.isEmpty()) {
    if (!IbanCheckDigitsOk(iban)) {
      rules.message(MsgKind::Error, kBadIban.arg(ShownField(number)));
      return r;
    }
    r.bank = FormatOfIban(formats, iban);  // any bank: the format is the same
    account = FindAccountByIban(lookups, iban);
  } else if (!number.trimmed().isEmpty()) {
    // Without an IBAN, the other identification is matched against account numbers with blanks
    // removed; an empty one finds nothing and is refused as unknown.
    account = lookups.accountByCompactNumber(withoutBlanks(number));
  }
  if (!account) {
    rules.message(MsgKind::Error, kUnknownAccount.arg(ShownField(number)));
    return r;
  }
  r.account = *account;
  // The account is checked before the entries, so an unknown account is reported even for a
  // statement with no entries.
  if (s.entries.empty()) {
    rules.message(MsgKind::Error, kNoLines);
    return r;
  }
  r.outcome = StatementImport::Outcome::Read;
  r.lines.reserve(s.entries.size());
  QStringList references;
  // Every entry's reference goes to the look-ups before any line is judged, foreign-currency ones
  // included.
  for (const CamtEntry& e : s.entries) references << e.reference.left(kReferenceLength);
  lookups.expectReferences(references);

  for (const CamtEntry& e : s.entries) {
    QDate date;
    const bool dateRead = ParseStatementDate(e.bookingDate, DateForm::Iso, date);
    if (rules.skippedAsForeign(e.currency, date, kCurrency)) continue;

    ImportLine line;
    line.LineNo = e.lineNo;
    line.AccountName = r.account.name;
    line.DateText = e.bookingDate;
    line.Date = date;
    // Kind is 1 for CRDT, -1 for DBIT, and 0 for any other or missing indicator.
    line.Kind = e.creditDebit == QLatin1String("CRDT") ? 1 : e.creditDebit == QLatin1String("DBIT") ? -1 : 0;
    // The other party: who was paid, or who paid.
    line.Correspondent = line.Kind == 1              ? e.debtorName
                         : line.Kind == -1           ? e.creditorName
                         : !e.creditorName.isEmpty() ? e.creditorName
                                                     : e.debtorName;
    // Remittance texts are joined with single blanks; the structured creditor reference is used
    // only when that gives nothing.
    line.Details = e.remittance.join(QLatin1Char(' ')).trimmed();
    if (line.Details.isEmpty()) line.Details = e.structuredReference;
    line.Reference = e.reference.left(kReferenceLength);
    QString badAmount;
    const std::optional<Money> amount = ParseStatementAmount(e.amount);
    // An empty amount counts as bad here, although ParseStatementAmount reads it as 0, so a
    // missing Amt does not pass as a zero line.
    if (!amount || e.amount.isEmpty()) badAmount = e.amount;
    // The sign comes only from Kind: "12,50" with DBIT gives -12,50, and with Kind 0 the amount
    // becomes 0.
    line.Amount = amount.value_or(Money()).abs() * line.Kind;

    const bool read = rules.add(std::move(line), dateRead, badAmount, DateForm::Iso, [&](ImportLine& l) {
      // Marks card lines. A cash withdrawal gets "ATM " plus the details, and its cash account is
      // sought by card number: a masked number as a LIKE pattern, a plain one by compact match.
      l.Card = !e.cardNumber.isEmpty();
      if (!e.cashWithdrawal) return;
      l.CashDetails = kCashDetailsPrefix + l.Details;
      const QString card = withoutBlanks(e.cardNumber);
      if (masked(card)) rules.findCashAccount(l, maskPattern(card), StatementRules::KeyMatch::Like, false);
      else rules.findCashAccount(l, card, StatementRules::KeyMatch::Compact, card.isEmpty());
    });
    if (!read) return r;
  }
  return r;
}

}  // namespace sentor
