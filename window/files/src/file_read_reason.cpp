/*
 * Turns a failed read into a Russian phrase that completes a sentence, with no capital and no full
 * stop. FileReadReason() chooses by the kind of problem: system errors go to SystemReason(),
 * decoding errors to DecodingReason(), and the rest it words itself. A problem of kind kNone gives
 * an empty string.
 */
#include "file_read_reason.h"

#include <cerrno>
#include <cstring>

#include "glossomat/reports/russian_numbers.h"

namespace {

using glossomat::textfile::DecodeError;
using glossomat::textfile::ReadProblem;

// Only the digits are made upper case, before the prefix is joined: 10 becomes "a", "A", "0A" and
// then "0x0A".
QString Byte(unsigned char byte) {
  return QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

QString Position(std::uint64_t offset) {
  return GroupedNumber(static_cast<qint64>(offset));
}

QString DecodingReason(const DecodeError& error) {
  // There is no default, so a compiler can warn when a new kind lacks its case; kNone leaves by
  // break and gives an empty string.
  switch (error.kind) {
    case DecodeError::Kind::kNone:
      break;
    case DecodeError::Kind::kInvalidUtf8:
      // One kind has two wordings: a byte that cannot begin a character at all, and one that can
      // but begins a malformed sequence.
      if (glossomat::textfile::CannotStartUtf8(error.byte)) {
        return QStringLiteral("это не текст: байт %1 в позиции %2 не может начинать символ UTF-8")
            .arg(Byte(error.byte), Position(error.offset));
      }
      return QStringLiteral("это не текст: символ UTF-8 с байта %1 в позиции %2 записан неверно")
          .arg(Byte(error.byte), Position(error.offset));
    case DecodeError::Kind::kCutOffUtf8:
      return QStringLiteral(
                 "файл обрывается посреди символа UTF-8, начатого байтом %1 в позиции %2")
          .arg(Byte(error.byte), Position(error.offset));
    case DecodeError::Kind::kInvalidInEncoding:
      return QStringLiteral("байт %1 в позиции %2 не может быть текстом в кодировке %3")
          .arg(Byte(error.byte), Position(error.offset),
               QString::fromLatin1(glossomat::textfile::EncodingName(error.encoding)));
    case DecodeError::Kind::kOddUtf16:
      return QStringLiteral("в тексте UTF-16 нечётное число байтов");
  }
  return {};
}

QString SystemReason(int error) {
  switch (error) {
    case ENOENT:
      return QStringLiteral("нет такого файла");
    case EACCES:
    case EPERM:
      return QStringLiteral("нет прав на чтение этого файла");
    case EISDIR:
      return QStringLiteral("это папка, а не файл");
    case ENOTDIR:
      return QStringLiteral("в пути к файлу есть файл на месте папки");
    case ENAMETOOLONG:
      return QStringLiteral("слишком длинное имя файла");
    case ELOOP:
      return QStringLiteral("слишком много символических ссылок подряд");
    case EIO:
      return QStringLiteral("ошибка ввода-вывода");
    default:
      // strerror() may reuse its buffer on a later call and answers in the locale's encoding, so
      // the text is converted into a QString at once.
      return QStringLiteral("ошибка чтения (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
  }
}

}  // namespace

QString FileReadReason(const ReadProblem& problem, qint64 limit) {
  switch (problem.kind) {
    case ReadProblem::Kind::kNone:
      break;
    case ReadProblem::Kind::kSystem:
      return SystemReason(problem.systemError);
    case ReadProblem::Kind::kDecoding:
      return DecodingReason(problem.decoding);
    case ReadProblem::Kind::kTooLong:
      // The words «не больше» call for the genitive, hence the word forms passed to CountOf().
      return QStringLiteral("файл слишком длинный: поле для ввода вмещает не больше %1")
          .arg(CountOf(limit, russian::kCharactersGenitive));
    case ReadProblem::Kind::kCancelled:
      return QStringLiteral("чтение прервано");
    case ReadProblem::Kind::kShrank:
      return QStringLiteral("файл стал короче, пока его читали");
    case ReadProblem::Kind::kGrew:
      return QStringLiteral("файл стал длиннее, пока его читали");
  }
  return {};
}
