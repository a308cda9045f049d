#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "glossomat/engine/progress_hook.h"
#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/text_stats.h"
#include "glossomat/engine/word_freq_list.h"

namespace glossomat {

// The longest text whose figures fit the 32-bit counters, with room for the
// three code units of framing the progress count includes.
inline constexpr std::int64_t kMaxTextLength = std::numeric_limits<std::int32_t>::max() - 3;

// One pass over the text: counts every figure and records each word that is
// not a stop word in `table` (empty on entry, owned by the caller). A word is a
// maximal run of letters, folded with LowerCaseRuEn; the words of `stopWords`
// are counted apart instead of being recorded.
//
// The pass has L + 3 steps (L = the text's length): two over a leading
// space, one per code unit, one over a closing space; step k shows the
// percentage of k out of L + 3. The hook is called once for each distinct
// percentage the steps show, in order, on the calling thread, as the pass
// reaches the first step that shows it.
//
// The text may be cut at word boundaries into parts analysed side by side on
// `threads` threads; the results are the same. 0 leaves the choice to the
// engine: one thread per processor core for a long text, else the calling one.
//
// Throws std::length_error for a text longer than kMaxTextLength.
TTextStats AnalyzeText(std::u16string_view text, TWordFreqList& table, ProgressHook progress,
                       const StopWordSet& stopWords = StopWordSet::BuiltIn(), unsigned threads = 0);

}  // namespace glossomat
