/*
 * Adds advice to an error recognised by the opening words of its message, and prints a note to
 * standard error about a guessed encoding.
 */
#include "encoding_hint.h"

#include <cstdio>

#include "glossomat/textfile/decode_error.h"
#include "terminal_quoted.h"

namespace glossomat::cli {

std::string WithEncodingHint(std::string error, textfile::Encoding requested) {
  // The wording of every UTF-8 error, whatever its offset.
  static const std::string kUtf8ErrorStart = [] {
    std::string start = textfile::InvalidUtf8Message(0);
    // Drops the offset's single digit, 0, so that the rest matches as a prefix; this relies on the
    // message ending with the offset.
    start.pop_back();
    return start;
  }();
  if (requested == textfile::Encoding::kAuto && error.starts_with(kUtf8ErrorStart)) {
    error += "; if this is text, name its encoding with --encoding";
  }
  return error;
}

void NoteWeakGuess(const std::string& name, std::string_view encoding) {
  // A string_view need not end in a null, so the precision passes its length.
  std::fprintf(stderr,
               "glossomat-cli: %s: read as %.*s, a guess on so few letters; if it is wrong, "
               "name the encoding with --encoding\n",
               TerminalQuoted(name).c_str(), static_cast<int>(encoding.size()), encoding.data());
}

}  // namespace glossomat::cli
