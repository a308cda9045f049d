#include "detail_analysis.h"

#include <cstdint>
#include <exception>
#include <string_view>
#include <thread>

#include "glossomat/engine.h"
#include "glossomat/textmetrics/sentence_scan.h"

namespace {

std::u16string_view ViewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString FromU16(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::uint32_t HashOf(std::u16string_view word) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (const char16_t unit : word) hash = (hash ^ unit) * 0x100000001B3u;
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// Where each listed word occurs: the text's words cut and folded as the
// analysis cuts and folds them, looked up among the listed ones in an
// open-addressed table of small entries (a large vocabulary's node-based map
// missed the cache three times a word, most of the window's fill).
void FindPositions(std::u16string_view text, std::vector<DetailWord>& words,
                   const std::vector<std::u16string_view>& folded) {
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;  // index + 1; 0 for a free slot
  };
  std::size_t capacity = 16;
  while (capacity < 2 * folded.size()) capacity *= 2;
  const std::size_t mask = capacity - 1;
  std::vector<Slot> table(capacity);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const std::uint32_t hash = HashOf(folded[i]);
    std::size_t at = hash & mask;
    while (table[at].entry != 0) at = (at + 1) & mask;
    table[at] = {hash, static_cast<std::uint32_t>(i + 1)};
  }
  std::u16string word;
  for (std::size_t at = 0; at < text.size();) {
    if (!glossomat::IsLetter(text[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    word.clear();
    while (at < text.size() && glossomat::IsLetter(text[at]))
      word += glossomat::FoldRuEn(text[at++]);
    const std::uint32_t hash = HashOf(word);
    for (std::size_t slot = hash & mask; table[slot].entry != 0; slot = (slot + 1) & mask) {
      const std::size_t entry = table[slot].entry - 1;
      if (table[slot].hash == hash && folded[entry] == word) {
        words[entry].positions.push_back(static_cast<std::int32_t>(start));
        break;
      }
    }
  }
}

}  // namespace

DetailAnalysis BuildDetailAnalysis(const QString& text, const std::function<void(int)>& progress) {
  DetailAnalysis detail;
  detail.text = text;
  const std::u16string_view view = ViewOf(text);
  glossomat::TWordFreqList table;
  detail.stats =
      glossomat::AnalyzeText(view, table, [&progress](int percent) { progress(percent * 3 / 10); });
  table.OrderByCount([](int) {});
  progress(30);

  std::vector<std::u16string_view> folded;
  std::vector<std::int64_t> counts;
  // Entries() makes its list anew each time: once.
  const std::vector<glossomat::TWordFreqList::Entry> entries = table.Entries();
  detail.words.reserve(entries.size());
  folded.reserve(entries.size());
  counts.reserve(entries.size());
  for (const glossomat::TWordFreqList::Entry& entry : entries) {
    detail.words.push_back({FromU16(entry.word), entry.count, {}});
    detail.words.back().positions.reserve(static_cast<std::size_t>(entry.count));
    folded.push_back(entry.word);  // the table's own words, alive to the end
    counts.push_back(entry.count);
  }
  // The sentences are scanned on a thread of their own while the words'
  // places are found: neither reads what the other writes.
  glossomat::textmetrics::SentenceScan scan(true);
  glossomat::textmetrics::ScanCounts scanCounts;
  std::exception_ptr scanFailure;
  std::thread scanning([&] {
    try {
      scan.Feed(view);
      scanCounts = scan.Finish();
    } catch (...) {
      scanFailure = std::current_exception();
    }
  });
  FindPositions(view, detail.words, folded);
  scanning.join();
  if (scanFailure) std::rethrow_exception(scanFailure);
  progress(60);

  glossomat::textmetrics::MetricInputs inputs;
  inputs.letters = detail.stats.Letters;
  inputs.russianLetters = detail.stats.RussianLetters;
  inputs.latinLetters = detail.stats.LatinLetters;
  inputs.words = detail.stats.Words;
  inputs.stopWords = detail.stats.StopWordHits;
  inputs.distinctWords = detail.stats.DistinctWords;
  inputs.scan = scanCounts;
  inputs.listCounts = counts;
  detail.metrics = glossomat::textmetrics::ComputeMetrics(inputs);
  detail.sentenceLengths = scan.SentenceLengths(detail.metrics.language);

  progress(100);
  return detail;
}

ContextLine ContextOf(const QString& text, std::int32_t position, std::int32_t length, int width) {
  const auto flat = [](QString part) {
    for (QChar& c : part) {
      if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
    }
    return part;
  };
  const qsizetype leftStart = std::max<qsizetype>(0, position - width);
  const qsizetype rightEnd = std::min<qsizetype>(text.size(), position + length + width);
  return {flat(text.mid(leftStart, position - leftStart)), text.mid(position, length),
          flat(text.mid(position + length, rightEnd - position - length))};
}
