#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace glossomat {

// The words an analysis counts apart from the frequency list. The built-in
// set is the fixed list of Russian function words; a caller may bring its
// own list, or none at all.
class StopWordSet {
 public:
  // No stop words: every word goes to the table.
  StopWordSet() = default;
  // The given words, folded as the analysis folds words; empty ones are ignored.
  explicit StopWordSet(const std::vector<std::u16string>& words);

  StopWordSet(StopWordSet&&) = default;
  StopWordSet& operator=(StopWordSet&&) = default;
  StopWordSet(const StopWordSet&) = delete;
  StopWordSet& operator=(const StopWordSet&) = delete;

  // The fixed Russian function words (kStopWords).
  static const StopWordSet& BuiltIn();

  // Whether a folded word is in the set (exact code-unit equality).
  bool Contains(std::u16string_view foldedWord) const {
    if (builtIn_) return IsBuiltInStopWord(foldedWord);
    return foldedWord.size() <= longest_ && !lookup_.empty() && lookup_.contains(foldedWord);
  }

  std::size_t Size() const;
  // The set's words, each once, in code-unit order: what tells two sets apart.
  std::vector<std::u16string_view> SortedWords() const;
  // The length of the longest word in the set: longer words need no lookup.
  std::size_t Longest() const { return longest_; }

 private:
  struct BuiltInTag {};
  explicit StopWordSet(BuiltInTag tag);
  static bool IsBuiltInStopWord(std::u16string_view foldedWord);

  bool builtIn_ = false;
  std::vector<std::u16string> words_;               // owns the texts the lookup views
  std::unordered_set<std::u16string_view> lookup_;  // views stay valid when words_ moves
  std::size_t longest_ = 0;
};

}  // namespace glossomat
