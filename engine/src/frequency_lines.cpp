/*
 * Puts the lines of a whole table into one array with nothing between them, and keeps where each
 * starts. The lines are split into contiguous chunks: a first threaded pass measures them, a
 * running sum turns the sizes into positions, and a second pass writes. Each chunk writes only its
 * own range, so no locks are needed.
 */
#include "glossomat/engine/frequency_lines.h"

#include <algorithm>

#include "glossomat/engine/frequency_line.h"
#include "glossomat/engine/word_freq_list.h"
#include "on_threads.h"

namespace glossomat {
namespace {

// A thread for each this many lines: for fewer, starting a thread would
// cost more than it saves.
constexpr std::size_t kLinesPerThread = std::size_t{1} << 10;

std::size_t LineUnits(const TWordFreqList::Entry& entry) {
  return FrequencyLineUnits(entry.word, entry.count);
}

char16_t* WriteLine(const TWordFreqList::Entry& entry, char16_t* at) {
  return WriteFrequencyLine(entry.word, entry.count, at);
}

}  // namespace

FrequencyLines::FrequencyLines(const TWordFreqList& table, unsigned threads) {
  const auto lines = static_cast<std::size_t>(table.Count());
  if (lines == 0) return;
  const std::size_t chunks = detail::ThreadsForWork(lines, kLinesPerThread, threads);
  const auto chunkBegin = [&](std::size_t chunk) {
    // The first lines % chunks chunks take one line more: 10 lines in 4 chunks begin at 0, 3, 6
    // and 8, and chunk 4 gives 10, the end.
    return lines / chunks * chunk + std::min(chunk, lines % chunks);
  };
  // Each chunk of lines is measured, then written where the chunks before
  // it end, so that no line is moved once written.
  std::vector<std::size_t> chunkStart(chunks + 1, 0);
  detail::OnThreads(chunks, [&](std::size_t chunk) {
    std::size_t units = 0;
    for (std::size_t i = chunkBegin(chunk); i < chunkBegin(chunk + 1); ++i)
      units += LineUnits(table.At(i));
    // Stored one place up, so that the running sum below leaves each chunk's start in its own
    // slot: sizes 5, 7 and 4 become 0, 5, 12 and 16, the last being the total.
    chunkStart[chunk + 1] = units;
  });
  for (std::size_t chunk = 1; chunk <= chunks; ++chunk) chunkStart[chunk] += chunkStart[chunk - 1];
  text_ = LargeArray<char16_t>(chunkStart[chunks]);
  starts_ = LargeArray<std::size_t>(lines + 1);
  detail::OnThreads(chunks, [&](std::size_t chunk) {
    char16_t* at = text_.data() + chunkStart[chunk];
    for (std::size_t i = chunkBegin(chunk); i < chunkBegin(chunk + 1); ++i) {
      starts_[i] = static_cast<std::size_t>(at - text_.data());
      at = WriteLine(table.At(i), at);
    }
  });
  // The extra start closes the last line, which has no next line to end it.
  starts_[lines] = text_.size();
}

FrequencyLines::operator std::vector<std::u16string>() const {
  std::vector<std::u16string> lines;
  lines.reserve(size());
  for (const std::u16string_view line : *this) lines.emplace_back(line);
  return lines;
}

// Sizes are compared first, as std::equal reads as many lines from b as a has.
bool operator==(const FrequencyLines& a, const FrequencyLines& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const FrequencyLines& a, const std::vector<std::u16string>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace glossomat
