/*
 * Writes an account's register as an .xlsx workbook, a ZIP package that goes straight into the
 * output device. writeWorkbook builds the sheet XML row by row in a Part, which deflates its text
 * about every 64 KiB so the whole sheet never sits in memory as text. SharedStrings collects the
 * cells' texts along the way. Package then writes each part whole, with its header, in turn, and
 * puts the central directory last, so sharedStrings.xml can only be added once the sheet is
 * complete. WriteRegisterWorkbook wraps this in SafeOutput's start/commit and turns build errors
 * into a FileError; FindAccounts is a separate database lookup.
 */
#include "register/RegisterExport.h"

#include "common/Log.h"
#include "common/Money.h"
#include "common/SafeFile.h"
#include "register/EntryList.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace sentor {

// Pairs of a label and a pattern, separated by bars.
const char* const kWorkbookFilter = "Exceli failid|*.xlsx|Kõik failid|*";

// Example: " a:b " is simplified to "a:b" and written as "a_b"; a name that ends up empty or all
// spaces gives "Konto".
QString WorkbookSheetName(const QString& accountName) {
  // A spreadsheet refuses these characters and names longer than 31.
  QString name;
  // simplified() first trims the ends and collapses inner runs of whitespace to single spaces, so
  // the 31-character cut counts visible text.
  for (const QChar c : accountName.simplified())
    name += QStringLiteral("[]:*?/\\").contains(c) ? QChar('_') : c;
  // The cut comes before the apostrophes are stripped, so the result can be shorter than 31 but
  // never longer.
  name = name.left(31);
  // Nor may a name start or end with an apostrophe.
  while (name.startsWith('\'')) name.remove(0, 1);
  while (name.endsWith('\'')) name.chop(1);
  return name.trimmed().isEmpty() ? QString::fromUtf8("Konto") : name.trimmed();
}

// Example: "report" gives "report.xlsx", while "my.book" and an empty name come back unchanged,
// because any existing suffix counts as an extension.
QString WithWorkbookSuffix(const QString& fileName) {
  if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
  return fileName + QStringLiteral(".xlsx");
}

namespace {

// Every build error becomes a std::runtime_error, which WriteRegisterWorkbook catches and reports
// as a FileError.
[[noreturn]] void fail(const QString& cause) { throw std::runtime_error(cause.toStdString()); }

// A failed write into the output; commit() then tells the system's reason.
struct WriteStopped {};

// writeWorkbook refuses more than kSheetRows - 1 entries, because row 1 holds the captions.
constexpr int kSheetRows = 1048576;  // a spreadsheet's last row

// One part of the package, packed as it is written. The sheet grows with the
// account, so its text goes through a small buffer and is packed at the
// fastest level: the default level costs twice the time for a file a
// quarter smaller.
class Part {
 public:
  // A raw deflate stream (negative window bits), because ZIP adds its own headers and CRC instead
  // of zlib's wrapper.
  explicit Part(const char* name) : name_(name) {
    if (deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      fail(QString::fromUtf8("Mälu ei jätkunud."));
    // The extra 4096 leaves room for the row that pushes text past kSpill before spill() is
    // called.
    text.reserve(kSpill + 4096);
  }
  // Frees zlib's state on every path, including when a throw unwinds out of writeWorkbook.
  ~Part() { deflateEnd(&z_); }
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;

  // Callers append XML here directly; spill() and finish() move it into packed_ and empty it.
  std::string text;  // not yet packed

  // Call after each row: nothing is packed until at least kSpill bytes are waiting, so short parts
  // are packed only once, by finish().
  void spill() {
    if (text.size() >= kSpill) pack(Z_NO_FLUSH);
  }
  // Must be called exactly once, last; Package::add does so, and after it the crc, size and packed
  // bytes are final.
  void finish() { pack(Z_FINISH); }

  const char* name() const { return name_; }
  const QByteArray& packed() const { return packed_; }
  quint32 crc() const { return crc_; }
  // Safe to narrow, because pack() refuses any total above 0xFFFFFFFF.
  quint32 size() const { return static_cast<quint32>(size_); }

 private:
  // 64 KiB of text before a pack.
  static constexpr size_t kSpill = 1 << 16;

  // The CRC and the uncompressed size are taken over the plain text before it is deflated, as
  // ZIP's headers need them.
  void pack(int flush) {
    crc_ = static_cast<quint32>(crc32(crc_, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    size_ += text.size();
    // ZIP's 32-bit size fields cannot hold more, and this package writes no ZIP64 records.
    if (size_ > 0xFFFFFFFFu) fail(QString::fromUtf8("Tööraamat on liiga suur."));
    z_.next_in = reinterpret_cast<Bytef*>(text.data());
    z_.avail_in = static_cast<uInt>(text.size());
    for (;;) {
      const qsizetype used = packed_.size();
      // deflateBound plus a margin gives room for all pending output, so one pass normally ends
      // the loop.
      const qsizetype room = static_cast<qsizetype>(deflateBound(&z_, z_.avail_in)) + 64;
      packed_.resize(used + room);
      z_.next_out = reinterpret_cast<Bytef*>(packed_.data() + used);
      z_.avail_out = static_cast<uInt>(room);
      const int rc = deflate(&z_, flush);
      // Trims the buffer back to what deflate actually wrote, so packed_ holds only compressed
      // bytes.
      packed_.resize(used + room - static_cast<qsizetype>(z_.avail_out));
      // Z_FINISH ends at Z_STREAM_END; with Z_NO_FLUSH the pass is done once all input is taken
      // and output room was left, meaning deflate had nothing more to give.
      if (rc == Z_STREAM_END || (flush == Z_NO_FLUSH && z_.avail_in == 0 && z_.avail_out > 0)) break;
      // Z_BUF_ERROR only means no progress was possible this pass and is not fatal.
      if (rc != Z_OK && rc != Z_BUF_ERROR) fail(QString::fromUtf8("Tööraamatut ei saanud pakkida."));
    }
    // The text buffer keeps its capacity, so the next rows do not reallocate.
    text.clear();
  }

  const char* name_;
  // Value-initialised so that zalloc, zfree and opaque are null, which makes deflateInit2 use
  // zlib's default allocator.
  z_stream z_{};
  QByteArray packed_;
  quint32 crc_ = 0;
  // 64 bits wide, so the 4 GiB overflow can be seen before it wraps.
  quint64 size_ = 0;
};

// The ZIP package written straight into the output, each part whole after
// its header, the directory last.
class Package {
 public:
  explicit Package(QIODevice& out) : out_(out) {}

  // Each part is finished, then written as local header, name and packed bytes, while its
  // directory entry is kept in memory until close().
  void add(Part& p) {
    p.finish();
    const QByteArray name(p.name());
    // 30 is the fixed length of a local header (4-byte signature plus the 26 bytes common()
    // writes); the directory offsets must fit 32 bits too.
    if (at_ + static_cast<quint64>(p.packed().size()) + 30 + name.size() > 0xFFFFFFFFu)
      fail(QString::fromUtf8("Tööraamat on liiga suur."));
    QByteArray head;
    u32(head, 0x04034b50);
    common(head, p, name);
    head += name;
    put(head);
    put(p.packed());
    u32(directory_, 0x02014b50);
    u16(directory_, 20);  // made by
    common(directory_, p, name);
    u16(directory_, 0);  // comment
    u16(directory_, 0);  // disk
    u16(directory_, 0);  // internal attributes
    u32(directory_, 0);  // external attributes
    // at_ has not yet been advanced, so this is the offset of the local header just written.
    u32(directory_, static_cast<quint32>(at_));
    directory_ += name;
    at_ += static_cast<quint64>(head.size() + p.packed().size());
    ++count_;
  }

  // A small part whose text is complete: packed in one go and written at once.
  void add(const char* name, const std::string& text) {
    Part p(name);
    p.text = text;
    add(p);
  }

  // Must come after the last add(): the end record points at the directory, which starts at at_
  // because the directory follows the last part directly.
  void close() {
    QByteArray end;
    u32(end, 0x06054b50);
    u16(end, 0);
    u16(end, 0);
    // Entries on this disk and in total are the same, because the package is a single file.
    u16(end, count_);
    u16(end, count_);
    u32(end, static_cast<quint32>(directory_.size()));
    u32(end, static_cast<quint32>(at_));
    u16(end, 0);
    put(directory_);
    put(end);
  }

 private:
  // ZIP's fields are little-endian: 0x1234 is written as 0x34 then 0x12.
  static void u16(QByteArray& b, quint32 v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
  }
  static void u32(QByteArray& b, quint32 v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
  }
  // The fields a local header and its directory entry share, from the
  // version needed to the extra field's length.
  static void common(QByteArray& b, const Part& p, const QByteArray& name) {
    u16(b, 20);      // version needed: deflate
    u16(b, 0);       // flags
    u16(b, 8);       // deflate
    u16(b, 0);       // time 00:00
    u16(b, 0x21);    // date 1980-01-01
    u32(b, p.crc());
    u32(b, static_cast<quint32>(p.packed().size()));
    u32(b, p.size());
    u16(b, static_cast<quint32>(name.size()));
    u16(b, 0);  // extra field
  }
  void put(const QByteArray& b) {
    // A short write leaves the package incomplete; WriteStopped skips the rest, and
    // SafeOutput::commit() reports why.
    if (out_.write(b) != b.size()) throw WriteStopped{};
  }

  QIODevice& out_;
  QByteArray directory_;
  quint64 at_ = 0;
  quint32 count_ = 0;
};

// Digits are collected lowest first and then appended in reverse; 305 is stored as '5','0','3' and
// written as "305". 24 places hold the 20 digits of the largest quint64.
void appendNumber(std::string& s, quint64 v) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  while (n) s += digits[--n];
}

void appendNumber(std::string& s, qint64 v) {
  if (v < 0) s += '-';
  // Negating in unsigned arithmetic also gives the magnitude of the smallest qint64, which has no
  // positive counterpart.
  appendNumber(s, v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v));
}

// The amount exactly, as a spreadsheet writes a number: no trailing zeros
// among the cents, none at all for a whole amount.
void appendMoney(std::string& s, const Money& m) {
  // The value is taken as hundredths, as the division by 100 shows: -1250 gives "-12.5", 1205
  // gives "12.05" and 1200 gives "12".
  const qint64 cents = m.units();
  const quint64 abs = cents < 0 ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
  if (cents < 0) s += '-';
  appendNumber(s, abs / 100);
  const unsigned fraction = static_cast<unsigned>(abs % 100);
  if (fraction) {
    s += '.';
    s += static_cast<char>('0' + fraction / 10);
    // The second digit of the cents appears only when it is not zero.
    if (fraction % 10) s += static_cast<char>('0' + fraction % 10);
  }
}

// A spreadsheet's day number, with its 29 February 1900 that never was.
qint64 dateSerial(const QDate& d) {
  // Day 0 falls on 30 December 1899. For dates from 1 March 1900 the count equals the
  // spreadsheet's serial; earlier ones are one less, so 1 January 1900 gives 2 - 1 = 1.
  const qint64 days = QDate(1899, 12, 30).daysTo(d);
  return d < QDate(1900, 3, 1) ? days - 1 : days;
}

// Text for an element or an attribute. Control characters, which XML cannot
// carry, go as a spreadsheet's escapes (_x0001_).
void appendText(std::string& s, const QByteArray& utf8, bool attribute = false) {
  for (const char c : utf8) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"':
        if (attribute) s += "&quot;";
        else s += c;
        break;
      default:
        // Tab and newline are allowed in XML and pass through unchanged. Bytes of multi-byte UTF-8
        // characters are 0x80 or higher and are not escaped.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
          static const char hex[] = "0123456789ABCDEF";
          s += "_x00";
          s += hex[(c >> 4) & 0xF];
          s += hex[c & 0xF];
          s += '_';
        } else {
          s += c;
        }
    }
  }
}

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The texts of the sheet, each stored once and named by its place.
class SharedStrings {
 public:
  // Returns the text's place in insertion order, which matches the order of the <si> entries in
  // xml_, so the cells' <v> indexes line up.
  int index(const QString& text) {
    // Counts every use, repeats included, for the count attribute; uniqueCount is the number of
    // distinct texts.
    ++uses_;
    const auto found = places_.constFind(text);
    if (found != places_.constEnd()) return found.value();
    const int place = static_cast<int>(places_.size());
    places_.insert(text, place);
    const QByteArray utf8 = text.toUtf8();
    // A text that starts or ends with a space keeps it.
    const bool edges = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    xml_ += edges ? "<si><t xml:space=\"preserve\">" : "<si><t>";
    appendText(xml_, utf8);
    xml_ += "</t></si>";
    return place;
  }
  // Call only after the last index(), since count and uniqueCount are read here.
  std::string part() const {
    std::string s = kXmlHead;
    s += std::string("<sst xmlns=\"") + kMain + "\" count=\"";
    appendNumber(s, static_cast<qint64>(uses_));
    s += "\" uniqueCount=\"";
    appendNumber(s, static_cast<qint64>(places_.size()));
    s += "\">" + xml_ + "</sst>";
    return s;
  }

 private:
  QHash<QString, int> places_;
  std::string xml_;
  qint64 uses_ = 0;
};

// A cell's opening with its reference: <c r="B12"
void openCell(std::string& s, int column, quint32 row) {
  s += "<c r=\"";
  // One letter only, which covers the four columns used here; column 1 and row 12 give B12.
  s += static_cast<char>('A' + column);
  appendNumber(s, static_cast<qint64>(row));
  s += '"';
}

// Fills the sheet, then adds the parts in a fixed order: the content types, the relationships, the
// properties, the workbook, the styles, then the sheet, and sharedStrings last because only the
// finished sheet has used all its texts.
void writeWorkbook(QIODevice& out, const std::vector<EntryRow>& rows, const QString& sheetName) {
  // Checked before anything is written, so an overlong list leaves the output empty.
  if (rows.size() + 1 > static_cast<size_t>(kSheetRows))
    fail(QString::fromUtf8("Ridu on rohkem, kui tööleht mahutab (%1).").arg(kSheetRows - 1));
  const QByteArray sheet = WorkbookSheetName(sheetName).toUtf8();

  SharedStrings strings;
  Part cells("xl/worksheets/sheet1.xml");
  std::string& s = cells.text;
  s = kXmlHead;
  s += std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel + "\"><dimension ref=\"A1:D";
  // The used range ends at row rows.size() + 1 because of the caption row; with no rows it is
  // A1:D1.
  appendNumber(s, static_cast<qint64>(rows.size() + 1));
  s += "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" "
       "activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/></sheetView></sheetViews>"
       "<sheetFormatPr defaultRowHeight=\"15\"/><cols>";
  // Widths in characters, stored with the padding a spreadsheet adds (5
  // pixels of 7 to a character, in 256ths).
  const int widths[RegisterColumns::colCount] = {12, 32, 50, 14};
  for (int c = 0; c < RegisterColumns::colCount; ++c) {
    // Example: 12 characters gives (84 + 5) / 7 * 256 = 3254.857, floored to 3254, and 3254 / 256
    // = 12.7109375.
    const double stored = std::floor((widths[c] * 7.0 + 5) / 7 * 256) / 256;
    s += "<col min=\"" + std::to_string(c + 1) + "\" max=\"" + std::to_string(c + 1) + "\" width=\"" +
         QByteArray::number(stored, 'g', 15).toStdString() + "\" customWidth=\"1\"/>";
  }
  // Row 1 holds the captions with style 1 (bold), and the frozen pane above keeps it in view.
  s += "</cols><sheetData><row r=\"1\" spans=\"1:4\">";
  for (int c = 0; c < RegisterColumns::colCount; ++c) {
    openCell(s, c, 1);
    s += " s=\"1\" t=\"s\"><v>";
    appendNumber(s, static_cast<qint64>(strings.index(RegisterColumns::caption(c))));
    s += "</v></c>";
  }
  s += "</row>";

  // Entries begin on row 2, directly under the captions.
  quint32 at = 2;
  for (const EntryRow& r : rows) {
    s += "<row r=\"";
    appendNumber(s, static_cast<qint64>(at));
    s += "\" spans=\"1:4\">";
    // An invalid date leaves the date cell out altogether rather than writing 0.
    if (r.date.isValid()) {
      openCell(s, RegisterColumns::colDate, at);
      s += " s=\"2\"><v>";
      appendNumber(s, dateSerial(r.date));
      s += "</v></c>";
    }
    for (const auto& [column, text] : {std::pair<int, const QString*>{RegisterColumns::colName, &r.benName},
                                       std::pair<int, const QString*>{RegisterColumns::colDetails, &r.details}}) {
      // Empty texts get no cell, so they do not add an empty shared string either.
      if (text->isEmpty()) continue;
      openCell(s, column, at);
      s += " t=\"s\"><v>";
      appendNumber(s, static_cast<qint64>(strings.index(*text)));
      s += "</v></c>";
    }
    // The amount cell is written for every row, zero included.
    openCell(s, RegisterColumns::colAmount, at);
    s += " s=\"3\"><v>";
    appendMoney(s, r.income);
    s += "</v></c></row>";
    // Keeps the unpacked text near kSpill however long the account is.
    cells.spill();
    ++at;
  }
  s += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
       "footer=\"0.3\"/><headerFooter><oddFooter>";
  // &C centres the footer, and &P and &N are the page number and page count; appendText turns each
  // & into &amp;.
  appendText(s, QString::fromUtf8("&CLehekülg &P / &N").toUtf8());
  s += "</oddFooter></headerFooter></worksheet>";

  std::string name;
  // Escaped as an attribute, because it goes inside name="...", where a quote must become &quot;.
  appendText(name, sheet, true);
  std::string title;
  appendText(title, sheet);
  // The same UTC time, to the second, is used as both created and modified.
  const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();

  // Parts go straight into out from here on, so an exception after this point leaves a partial
  // file that SafeOutput never commits.
  Package zip(out);
  zip.add("[Content_Types].xml",
          std::string(kXmlHead) +
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
              "ContentType=\"application/xml\"/><Override PartName=\"/docProps/app.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/><Override "
              "PartName=\"/docProps/core.xml\" "
              "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/><Override "
              "PartName=\"/xl/styles.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/><Override "
              "PartName=\"/xl/workbook.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
              "PartName=\"/xl/worksheets/sheet1.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/><Override "
              "PartName=\"/xl/sharedStrings.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>");
  zip.add("_rels/.rels",
          std::string(kXmlHead) +
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
              "Id=\"rId1\" Type=\"" + kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" "
              "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
              "Target=\"docProps/core.xml\"/><Relationship Id=\"rId3\" Type=\"" + kRel +
              "/extended-properties\" Target=\"docProps/app.xml\"/></Relationships>");
  zip.add("docProps/app.xml",
          std::string(kXmlHead) +
              "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
              "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><Application>Microsoft "
              "Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector "
              "size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant>"
              "<vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"1\" "
              "baseType=\"lpstr\"><vt:lpstr>" + title +
              "</vt:lpstr></vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate>"
              "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000"
              "</AppVersion></Properties>");
  zip.add("docProps/core.xml",
          std::string(kXmlHead) +
              "<cp:coreProperties "
              "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
              "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy><dcterms:created "
              "xsi:type=\"dcterms:W3CDTF\">" + now + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" +
              now + "</dcterms:modified></cp:coreProperties>");
  zip.add("xl/workbook.xml",
          std::string(kXmlHead) + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
              "\"><fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/><workbookPr "
              "defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" "
              "windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets><sheet name=\"" + name +
              "\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>");
  zip.add("xl/_rels/workbook.xml.rels",
          std::string(kXmlHead) +
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
              "Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
              "Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"" + kRel +
              "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
  // The cells' s="N": 0 plain, 1 the bold captions, 2 dates, 3 amounts.
  zip.add("xl/styles.xml",
          std::string(kXmlHead) + "<styleSheet xmlns=\"" + kMain +
              "\"><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/><numFmt numFmtId=\"165\" "
              "formatCode=\"#,##0.00\"/></numFmts><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/>"
              "<family val=\"2\"/></font><font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
              "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
              "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/>"
              "<diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
              "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
              "borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
              "applyFont=\"1\"/><xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
              "applyNumberFormat=\"1\"/><xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
              "applyNumberFormat=\"1\"/></cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
              "builtinId=\"0\"/></cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
              "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>");
  // The sheet's text is packed and written here, after the first seven parts have gone out.
  zip.add(cells);
  // Evaluated only now, after every index() call on the sheet has been made.
  zip.add("xl/sharedStrings.xml", strings.part());
  zip.close();
}

}  // namespace

void WriteRegisterWorkbook(const QString& fileName, const std::vector<EntryRow>& rows, const QStringList& keepOff,
                           const QString& sheetName) {
  // The file is written as a whole and only appears, replacing the old one, on commit().
  SafeOutput out(fileName, keepOff);
  out.start();
  try {
    // Any throw leaves out uncommitted; what ends up in the file is decided by the handlers below
    // and by commit().
    writeWorkbook(out, rows, sheetName);
  } catch (const WriteStopped&) {
    // commit() throws with the system's reason for the failed write.
  } catch (const std::runtime_error& e) {
    // The build error is logged in detail, while the user sees only the file name and a general
    // reason.
    LogError(QStringLiteral("export"), e);
    throw FileError(QString::fromUtf8("Faili \"%1\" ei saanud kirjutada: tööraamatut ei saanud koostada.")
                        .arg(QDir::toNativeSeparators(fileName)));
  }
  // Also reached after WriteStopped, so the write error is reported with the reason the system
  // gave.
  out.commit();
}

// Matches by name first and falls back to the number only when no name matches; results are in id
// order, and deleted accounts (negative ids) are left out.
std::vector<AccountMatch> FindAccounts(db::Connection& conn, db::Transaction& tra, const QString& nameOrNumber) {
  std::vector<AccountMatch> out;
  // The column name comes from this fixed list only; the searched text goes in as a bound
  // parameter.
  for (const char* column : {"name", "number"}) {
    // Cast, so that a text longer than the column is compared rather than refused.
    db::Query q(conn, tra,
                QString("select id, name from accounts where id>-1 and %1=CAST(:KEY AS VARCHAR(1000)) order by id")
                    .arg(column));
    q.setParam("KEY", nameOrNumber);
    for (q.open(); !q.eof(); q.next()) out.push_back({static_cast<int>(q.field(0).asInt()), q.field(1).asString()});
    q.close();
    // The first column that matches settles it, so a name match is never mixed with number
    // matches.
    if (!out.empty()) break;
  }
  return out;
}

}  // namespace sentor
