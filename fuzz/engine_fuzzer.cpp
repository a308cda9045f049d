// Any bytes, read as UTF-16 code units, through the whole analysis: the
// figures, table, ordering and progress must keep their invariants, the
// analysis in parts must agree with the whole, and short texts must agree
// with the literal model.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "glossomat/engine/engine.h"
#include "literal_model.h"

namespace {

using glossomat::TTextStats;
using glossomat::TWordFreqList;

constexpr std::size_t kModelLimit = 512;  // the literal model is quadratic

void CheckFigures(const TTextStats& s, std::size_t length, const TWordFreqList& table) {
  for (const std::int32_t figure :
       {s.TotalChars, s.Spaces, s.CharsWithoutSpaces, s.Letters, s.RussianLetters, s.LatinLetters,
        s.Digits, s.Commas, s.FullStops, s.OtherChars, s.Words, s.DistinctWords, s.StopWordHits}) {
    FUZZ_CHECK(figure >= 0);
  }
  FUZZ_CHECK(s.TotalChars == static_cast<std::int32_t>(length));
  FUZZ_CHECK(s.CharsWithoutSpaces + s.Spaces == s.TotalChars);
  FUZZ_CHECK(s.Letters >= s.RussianLetters + s.LatinLetters);
  FUZZ_CHECK(s.Letters + s.Spaces + s.Digits + s.Commas + s.FullStops + s.OtherChars ==
             s.TotalChars);
  FUZZ_CHECK(s.DistinctWords == table.Count());
  std::int64_t recorded = 0;
  for (const auto& entry : table.Entries()) {
    FUZZ_CHECK(entry.count > 0 && !entry.word.empty());
    // A word is made of letters only: no sign, space or digit is ever glued in.
    FUZZ_CHECK(std::all_of(entry.word.begin(), entry.word.end(), glossomat::IsLetter));
    recorded += entry.count;
  }
  FUZZ_CHECK(s.Words == s.StopWordHits + recorded);
}

// Each value once, rising, within 0..100; at least one value for any step.
void CheckProgress(const std::vector<int>& progress, std::size_t steps) {
  FUZZ_CHECK(progress.size() <= std::min<std::size_t>(steps, 101));
  FUZZ_CHECK((steps == 0) == progress.empty());
  FUZZ_CHECK(std::adjacent_find(progress.begin(), progress.end(), std::greater_equal<int>()) ==
             progress.end());
  FUZZ_CHECK(progress.empty() || (progress.front() == 0 && progress.back() <= 100));
}

// Ordered by count, highest first, ties in order of first appearance; no word twice.
void CheckOrdering(const std::vector<std::pair<std::u16string, std::int32_t>>& firstAppearance,
                   const TWordFreqList& ordered) {
  std::map<std::u16string, std::size_t, std::less<>> firstPosition;
  for (std::size_t i = 0; i < firstAppearance.size(); ++i) {
    FUZZ_CHECK(firstPosition.emplace(firstAppearance[i].first, i).second);
  }
  const auto entries = ordered.Entries();
  FUZZ_CHECK(entries.size() == firstAppearance.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto found = firstPosition.find(entries[i].word);
    FUZZ_CHECK(found != firstPosition.end());
    FUZZ_CHECK(firstAppearance[found->second].second == entries[i].count);
    if (i == 0) continue;
    FUZZ_CHECK(entries[i - 1].count >= entries[i].count);
    if (entries[i - 1].count == entries[i].count) {
      FUZZ_CHECK(firstPosition.find(entries[i - 1].word)->second < found->second);
    }
  }
}

// The text fed to a TextAnalyzer in parts whose lengths come from the text
// itself, analysed on this thread and in batches on worker threads.
void CheckInParts(std::u16string_view text, const TTextStats& whole,
                  const std::vector<std::u16string>& wholeLines) {
  for (const unsigned threads : {1u, 3u}) {
    TWordFreqList table;
    glossomat::TextAnalyzer analyzer(table, glossomat::StopWordSet::BuiltIn(), threads);
    std::size_t begin = 0;
    for (std::size_t i = 0; begin < text.size(); ++i) {
      const std::size_t length = (text[i % text.size()] + i) % 17;  // sometimes empty
      analyzer.Feed(text.substr(begin, length));
      begin += std::min(length, text.size() - begin);
    }
    FUZZ_CHECK(analyzer.Finish() == whole);
    FUZZ_CHECK(analyzer.Lines() == glossomat::InputLineCount(text));
    FUZZ_CHECK(table.RenderLines() == wholeLines);
  }
}

// The whole text cut into parts on threads: the same figures, table and progress.
void CheckOnThreads(std::u16string_view text, const TTextStats& whole,
                    const std::vector<std::u16string>& wholeLines,
                    const std::vector<int>& wholeProgress) {
  TWordFreqList table;
  std::vector<int> progress;
  const TTextStats stats = glossomat::AnalyzeText(
      text, table, [&](int percent) { progress.push_back(percent); },
      glossomat::StopWordSet::BuiltIn(), 3);
  FUZZ_CHECK(stats == whole);
  FUZZ_CHECK(progress == wholeProgress);
  FUZZ_CHECK(table.RenderLines() == wholeLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * sizeof(char16_t));

  TWordFreqList table;
  std::vector<int> passProgress;
  const TTextStats stats = glossomat::AnalyzeText(
      text, table, [&](int percent) { passProgress.push_back(percent); },
      glossomat::StopWordSet::BuiltIn(), 1);
  CheckFigures(stats, text.size(), table);
  CheckProgress(passProgress, text.size() + 3);
  const std::vector<std::u16string> firstAppearanceLines = table.RenderLines();
  CheckInParts(text, stats, firstAppearanceLines);
  CheckOnThreads(text, stats, firstAppearanceLines, passProgress);

  // The list in order of first appearance, as owned copies to compare with after ordering.
  std::vector<std::pair<std::u16string, std::int32_t>> firstAppearance;
  for (const auto& entry : table.Entries()) firstAppearance.emplace_back(entry.word, entry.count);
  std::vector<int> orderingProgress;
  table.OrderByCount([&](int percent) { orderingProgress.push_back(percent); });
  CheckProgress(orderingProgress, firstAppearance.size());
  CheckOrdering(firstAppearance, table);

  if (text.size() <= kModelLimit) {
    const auto model = glossomat::testing::RunLiteralModel(text);
    FUZZ_CHECK(model.stats == stats);
    FUZZ_CHECK(glossomat::testing::WithoutRepeats(model.passProgress) == passProgress);
    FUZZ_CHECK(model.firstAppearanceLines == firstAppearanceLines);
    FUZZ_CHECK(glossomat::testing::WithoutRepeats(model.orderingProgress) == orderingProgress);
    FUZZ_CHECK(model.orderedLines == table.RenderLines());
  }
  return 0;
}
