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

}  // namespace glossomat::cli
