// A file's name as JSON carries it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace glossomat::cli {

// The name as a string when it is UTF-8; otherwise {"bytes": "<base64>"}, so
// that a name with bytes that are not UTF-8 can still be matched back to its
// file, where a replacement character would lose them.
nlohmann::ordered_json JsonFileName(const std::string& name);

// The base64 of `bytes` (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

}  // namespace glossomat::cli
