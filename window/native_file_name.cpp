/*
 * Turns the bytes of file names and command-line arguments into QString, even where they are not
 * valid UTF-8. A byte outside a valid sequence becomes one code unit from U+DC80 to U+DCFF, which
 * the other functions here look for.
 */
#include "native_file_name.h"

#include <QChar>

namespace {

// Where the escaped bytes 0x80..0xFF lie: a byte b is U+DC00 + b.
constexpr char16_t kEscapedByteBase = 0xDC00;
constexpr char16_t kFirstEscapedByte = 0xDC80;
constexpr char16_t kLastEscapedByte = 0xDCFF;

bool IsEscapedByte(QChar c) {
  return c.unicode() >= kFirstEscapedByte && c.unicode() <= kLastEscapedByte;
}

// The length of the valid UTF-8 sequence at `at`, or 0.
qsizetype ValidSequenceLength(const QByteArray& bytes, qsizetype at) {
  const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  qsizetype length = 0;
  // The narrowed ranges below also refuse overlong forms (E0, F0) and values above U+10FFFF (F4).
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so a sequence cut off by the end of the bytes is never read past it.
  if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (qsizetype i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

QString FileNameFromNative(const QByteArray& bytes) {
  QString name;
  for (qsizetype at = 0; at < bytes.size();) {
    const qsizetype length = ValidSequenceLength(bytes, at);
    if (length == 0) {
      name +=
          QChar(static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(bytes[at])));
      // Steps on by one byte only, so decoding resumes right after it: 41 FF 42 gives U+0041,
      // U+DCFF, U+0042.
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
  // Runs one step past the last character, so that the text after the last escaped byte is written
  // too.
  for (qsizetype i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsEscapedByte(name[i])) continue;
    bytes += QStringView(name).mid(runStart, i - runStart).toUtf8();
    if (i < name.size()) bytes += static_cast<char>(name[i].unicode() - kEscapedByteBase);
    runStart = i + 1;
  }
  return bytes;
}

QString DisplayedFileName(const QString& name) {
  QString shown = name;
  for (QChar& c : shown) {
    if (IsEscapedByte(c)) c = QChar::ReplacementCharacter;
  }
  return shown;
}

// Skips argv[0] and whatever starts with '-' until "--"; a lone "-" counts as a file. The
// arguments -v a -- -b give a and -b.
QStringList FileArguments(int argc, char** argv) {
  QStringList files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && argument.startsWith('-') && argument != "-") continue;
    files += FileNameFromNative(argument);
  }
  return files;
}
