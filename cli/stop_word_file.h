// A user's own list of stop words, in place of the built-in one.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "glossomat/engine/stop_word_set.h"
#include "list_options.h"

namespace glossomat::cli {

// A stop-word file that cannot be used; what() names the file and the reason.
class StopWordFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Far more than any list of words needs; a larger file is refused.
inline constexpr std::uint64_t kMaxStopWordFileBytes = std::uint64_t{64} * 1024 * 1024;

// The words of a stop-word file: UTF-8 (a byte-order mark is dropped), one
// word per line. Spaces and tabs around a word and a line's CR are dropped;
// blank lines and lines starting with # (after any spaces) are skipped. The
// words are returned as written: StopWordSet folds them. Throws
// StopWordFileError.
std::vector<std::u16string> ReadStopWordFile(const std::string& path);

// The stop words the options choose: the built-in list, the words of a file,
// or none at all.
class ChosenStopWords {
 public:
  // Throws StopWordFileError.
  explicit ChosenStopWords(const ListOptions& options);

  const StopWordSet& Set() const { return own_ ? *own_ : StopWordSet::BuiltIn(); }

 private:
  std::optional<StopWordSet> own_;
};

}  // namespace glossomat::cli
