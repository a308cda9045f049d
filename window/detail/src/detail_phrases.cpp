#include "glossomat/detail/detail_phrases.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/phrases/phrase_counter.h"

namespace {

using glossomat::StopWordSet;
using glossomat::phrases::CountPhrases;
using glossomat::phrases::RepeatGroup;

// Characters of context before the first occurrence and after the last.
constexpr qsizetype kContextAround = 20;

}  // namespace

DetailPhrases BuildDetailPhrases(std::u16string_view text) {
  DetailPhrases built;
  std::exception_ptr failures[2];
  std::thread others[2];
  for (int i = 0; i < 2; ++i) {
    others[i] = std::thread([&, i] {
      try {
        glossomat::phrases::PhraseTable& table = built.phrases[static_cast<std::size_t>(i)];
        table =
            CountPhrases(text, glossomat::phrases::kFewestPhraseWords + i, StopWordSet::BuiltIn());
        table.OrderByCount();
      } catch (...) {
        failures[i] = std::current_exception();
      }
    });
  }
  std::exception_ptr failure;
  try {
    built.repeats = DetailRepeats(text, built.span);
  } catch (...) {
    failure = std::current_exception();
  }
  for (std::thread& other : others) other.join();
  for (const std::exception_ptr& other : failures) {
    if (other) std::rethrow_exception(other);
  }
  if (failure) std::rethrow_exception(failure);
  return built;
}

std::vector<RepeatGroup> DetailRepeats(std::u16string_view text, int span) {
  return glossomat::phrases::FindRepeats(text, span, StopWordSet::BuiltIn());
}

QString RepeatContext(const QString& text, const RepeatGroup& group, int width) {
  if (group.occurrences.empty()) return {};
  const qsizetype first = group.occurrences.front().offset;
  const qsizetype end = group.occurrences.back().offset + group.occurrences.back().length;
  const qsizetype from = std::max<qsizetype>(0, first - kContextAround);
  const qsizetype to = std::min<qsizetype>(text.size(), end + kContextAround);
  QString line = to - from <= width ? text.mid(from, to - from)
                                    : text.mid(from, width / 2) + QStringLiteral(" … ") +
                                          text.mid(to - width / 2, width / 2);
  for (QChar& c : line) {
    if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
  }
  return line.simplified();
}
