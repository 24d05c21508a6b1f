#pragma once
// Reads back a workbook (.xlsx) as a spreadsheet would see it: the first
// sheet's cells with their values and the number format and boldness of
// their style. The parts are taken out with unzip.

#include <QString>
#include <map>
#include <vector>

namespace sentor::test {

struct XlsxCell {
  QString value;        // the text, or the number as written
  bool number = false;  // a number (dates are numbers with a date format)
  QString format;       // number format code ("General" when none)
  bool bold = false;
};

struct XlsxSheet {
  bool ok = false;  // the file could be read
  QString name;
  QString footer;                           // the odd pages' footer
  std::vector<std::vector<XlsxCell>> rows;  // from row 1; missing cells empty
  const XlsxCell& at(size_t row, size_t col) const;
};

XlsxSheet ReadXlsx(const QString& file);

// The serial day number a spreadsheet stores for a date.
int XlsxDateSerial(int year, int month, int day);

}  // namespace sentor::test
