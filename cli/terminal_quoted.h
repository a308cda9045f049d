// File names as glossomat-cli writes them into headers and messages.
#pragma once

#include <string>
#include <string_view>

namespace glossomat::cli {

// The name as it stands when it is printable UTF-8; otherwise quoted as `ls`
// quotes such names, in $'...' with C escapes (`$'a\nb'`, `$'\377.txt'`), so
// that no name can end a line of the output early or send the terminal a
// control sequence.
std::string TerminalQuoted(std::string_view name);

// A message that may hold what the user typed, with every control character
// and every byte that is not UTF-8 written as its C escape (\n, \033, \377)
// and the rest as it stands.
std::string WithoutControls(std::string_view message);

}  // namespace glossomat::cli
