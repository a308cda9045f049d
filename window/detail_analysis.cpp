#include "detail_analysis.h"

#include <string_view>
#include <unordered_map>

#include "glossomat/engine.h"
#include "glossomat/textmetrics/sentence_scan.h"

namespace {

std::u16string_view ViewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString FromU16(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Where each listed word occurs: the text's words cut and folded as the
// analysis cuts and folds them, looked up among the listed ones.
void FindPositions(std::u16string_view text, std::vector<DetailWord>& words,
                   const std::vector<std::u16string>& folded) {
  std::unordered_map<std::u16string_view, std::size_t> indexOf;
  indexOf.reserve(folded.size());
  for (std::size_t i = 0; i < folded.size(); ++i) indexOf.emplace(folded[i], i);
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
    if (const auto found = indexOf.find(word); found != indexOf.end()) {
      words[found->second].positions.push_back(static_cast<std::int32_t>(start));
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

  std::vector<std::u16string> folded;
  std::vector<std::int64_t> counts;
  for (const glossomat::TWordFreqList::Entry& entry : table.Entries()) {
    detail.words.push_back({FromU16(entry.word), entry.count, {}});
    detail.words.back().positions.reserve(static_cast<std::size_t>(entry.count));
    folded.emplace_back(entry.word);
    counts.push_back(entry.count);
  }
  glossomat::textmetrics::SentenceScan scan(true);
  scan.Feed(view);
  const glossomat::textmetrics::ScanCounts scanCounts = scan.Finish();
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

  FindPositions(view, detail.words, folded);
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
