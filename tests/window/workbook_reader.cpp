/*
 * Unpacks a zip archive held in memory and turns the first sheet of a workbook into rows of cells.
 * ZipEntries finds the directory at the archive's end, follows it to each entry and inflates the
 * packed ones. ReadFirstSheet takes the sheet, the styles and the shared strings from that map,
 * and reads the strings first because cells refer to them by index. Failures are not thrown: they
 * show as an empty map, an empty entry or `readable` left false.
 */
#include "workbook_reader.h"

#include <zlib.h>

#include <QXmlStreamReader>

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr int kStored = 0;
constexpr int kDeflated = 8;

// Zip numbers are little-endian, so the bytes are taken from the last to the first: 50 4B 05 06
// gives 0x06054b50.
quint32 Little(const QByteArray& bytes, qsizetype at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
  return value;
}

// `expected` is the unpacked size from the directory and sets the whole output buffer. Data that
// is broken, cut off or longer than that does not reach Z_STREAM_END and gives an empty array.
QByteArray Inflate(const QByteArray& raw, qsizetype expected) {
  QByteArray out(expected, '\0');
  z_stream stream{};
  // Negative window bits tell zlib to expect bare deflate data, as zip entries hold it, without
  // the zlib header and checksum.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return {};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : QByteArray();
}

// "B12" -> column 1 (from 0).
int ColumnOf(QStringView reference) {
  int column = 0;
  for (const QChar c : reference) {
    if (!c.isUpper()) break;
    // Letters act as digits from 1 to 26, with no zero: "AB7" gives 1, then 1 * 26 + 2 = 28,
    // returned as 27.
    column = column * 26 + (c.unicode() - u'A' + 1);
  }
  return column - 1;
}

// An <si> with formatted runs has several <t> parts, which are joined into one string. Appending
// at </si> lets an empty item keep its place, so the indexes in the cells stay right.
QStringList SharedStrings(const QByteArray& xml) {
  QStringList strings;
  QXmlStreamReader reader(xml);
  QString current;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == u"si") current.clear();
    if (reader.isStartElement() && reader.name() == u"t") current += reader.readElementText();
    if (reader.isEndElement() && reader.name() == u"si") strings.append(current);
  }
  return strings;
}

}  // namespace

QMap<QString, QByteArray> ZipEntries(const QByteArray& zip) {
  QMap<QString, QByteArray> entries;
  // Searched from the back because the end record comes after all entries, and packed data may
  // hold the same four bytes by chance.
  const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (end < 0 || Little(zip, end, 4) != kEndOfDirectory) return {};
  const quint32 count = Little(zip, end + 10, 2);
  qsizetype at = Little(zip, end + 16, 4);
  for (quint32 i = 0; i < count; ++i) {
    if (Little(zip, at, 4) != kDirectoryEntry) return {};
    const int method = static_cast<int>(Little(zip, at + 10, 2));
    const qsizetype packed = Little(zip, at + 20, 4);
    const qsizetype size = Little(zip, at + 24, 4);
    const qsizetype nameLength = Little(zip, at + 28, 2);
    const qsizetype extraLength = Little(zip, at + 30, 2);
    const qsizetype commentLength = Little(zip, at + 32, 2);
    const qsizetype local = Little(zip, at + 42, 4);
    const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
    if (Little(zip, local, 4) != kLocalHeader) return {};
    // The local header has its own name and extra lengths, and its extra field may differ from the
    // directory's, so the start of the data is worked out from these.
    const qsizetype data = local + 30 + Little(zip, local + 26, 2) + Little(zip, local + 28, 2);
    const QByteArray raw = zip.mid(data, packed);
    if (method == kStored)
      entries[name] = raw;
    else if (method == kDeflated)
      entries[name] = Inflate(raw, size);
    // A directory record is 46 fixed bytes followed by three fields of varying length; leaving one
    // out would put the next signature check in the wrong place.
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

WorkbookSheet ReadFirstSheet(const QByteArray& xlsx) {
  const QMap<QString, QByteArray> entries = ZipEntries(xlsx);
  WorkbookSheet sheet;
  sheet.sheetXml = entries.value(QStringLiteral("xl/worksheets/sheet1.xml"));
  sheet.stylesXml = entries.value(QStringLiteral("xl/styles.xml"));
  if (sheet.sheetXml.isEmpty()) return sheet;
  const QStringList strings = SharedStrings(entries.value(QStringLiteral("xl/sharedStrings.xml")));
  QXmlStreamReader reader(sheet.sheetXml);
  // Stays at -1 until a row with a number is met, and cells found before that are skipped.
  qsizetype rowIndex = -1;
  int column = 0;
  QString type;
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement()) continue;
    if (reader.name() == u"row") {
      // Rows without cells are left out of the file; "r" numbers them from 1.
      rowIndex = reader.attributes().value(QLatin1String("r")).toLongLong() - 1;
      while (sheet.rows.size() <= rowIndex) sheet.rows.append(QList<WorkbookCell>());
    } else if (reader.name() == u"c") {
      // Empty cells may be left out of a row, so the column comes from the reference and not from
      // counting; the gap is filled with blank cells below.
      column = ColumnOf(reader.attributes().value(QLatin1String("r")));
      type = reader.attributes().value(QLatin1String("t")).toString();
    } else if ((reader.name() == u"v" || reader.name() == u"t") && rowIndex >= 0) {
      // <v> holds a number or an index into the shared strings; <is><t> a
      // string written inline.
      const bool inline_ = reader.name() == u"t";
      const QString value = reader.readElementText();
      QList<WorkbookCell>& row = sheet.rows[rowIndex];
      while (row.size() <= column) row.append(WorkbookCell());
      // A cell without a `t` attribute is a number by default, hence the test for an empty type.
      // Other types, such as formula strings, keep their text and are not marked as numbers.
      if (inline_)
        row[column] = {value, false};
      else if (type == u"s")
        row[column] = {strings.value(value.toInt()), false};
      else
        row[column] = {value, type.isEmpty() || type == u"n"};
    }
  }
  // The loop also ends at an XML error, and the rows read up to there stay in `rows`, so callers
  // need this flag to tell a whole sheet from a part.
  sheet.readable = !reader.hasError();
  return sheet;
}
