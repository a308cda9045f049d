/*
 * Converts file names between the file system's bytes and QString, and picks them out of the
 * command line. A byte that does not belong to UTF-8 travels as a code unit from U+DC80 to U+DCFF,
 * whose low eight bits are the byte itself.
 */
#include "glossomat/files/native_file_name.h"

#include <QChar>
#include <string_view>

#include "glossomat/textfile/utf8_to_text.h"

namespace {

// Where the escaped bytes 0x80..0xFF lie: a byte b is U+DC00 + b.
constexpr char16_t kEscapedByteBase = 0xDC00;
constexpr char16_t kFirstEscapedByte = 0xDC80;
constexpr char16_t kLastEscapedByte = 0xDCFF;

bool IsEscapedByte(QChar c) {
  return c.unicode() >= kFirstEscapedByte && c.unicode() <= kLastEscapedByte;
}

}  // namespace

QString FileNameFromNative(const QByteArray& bytes) {
  QString name;
  for (qsizetype at = 0; at < bytes.size();) {
    const auto length = static_cast<qsizetype>(glossomat::textfile::ValidSequenceLength(
        std::string_view(bytes.constData() + at, static_cast<std::size_t>(bytes.size() - at))));
    // Just one byte is escaped and the next is tried afresh: the bytes 61 FF 62 give "a", U+DCFF,
    // "b".
    if (length == 0) {
      name +=
          QChar(static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(bytes[at])));
      ++at;
      continue;
    }
    name += QString::fromUtf8(bytes.constData() + at, length);
    at += length;
  }
  return name;
}

QByteArray NativeFileName(const QString& name) {
  QByteArray bytes;
  qsizetype runStart = 0;
  // Goes one step past the end to flush the last run: for "a", U+DCFF it writes "a" and the byte
  // FF at i = 1, then an empty run at i = 2.
  for (qsizetype i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsEscapedByte(name[i])) continue;
    bytes += QStringView(name).mid(runStart, i - runStart).toUtf8();
    if (i < name.size()) bytes += static_cast<char>(name[i].unicode() - kEscapedByteBase);
    runStart = i + 1;
  }
  return bytes;
}

// For showing only: the bytes 80 and FF both become U+FFFD, so such a result cannot be turned back
// into the file's name.
QString DisplayedFileName(const QString& name) {
  QString shown = name;
  for (QChar& c : shown) {
    if (IsEscapedByte(c)) c = QChar::ReplacementCharacter;
  }
  return shown;
}

QStringList FileArguments(int argc, char** argv) {
  QStringList files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" counts as a file: the arguments "-x - -- -y" give "-" and "-y".
    if (!optionsEnded && argument.startsWith('-') && argument != "-") continue;
    files += FileNameFromNative(argument);
  }
  return files;
}
