/*
 * Prints, for each input in turn, either the lines of context around the words a pattern matches
 * or the words found near them. Each text is read whole and split into words, the matching forms
 * are chosen, and their occurrences drive both outputs. An input that cannot be read is reported
 * on standard error and skipped, and the rest still run.
 */
#include "run_concordance.h"

#include <utf8cpp/utf8.h>
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "concordance_output.h"
#include "glossomat/concordance/word_pattern.h"
#include "glossomat/engine/char_classes.h"
#include "glossomat/lemmas/lemmatizer.h"
#include "glossomat/textmetrics/language.h"
#include "glossomat/textmetrics/sentence_scan.h"
#include "output.h"
#include "standard_output.h"
#include "terminal_quoted.h"
#include "utf8_of.h"
#include "whole_text.h"

namespace glossomat::cli {
namespace {

void WriteOut(std::string_view bytes) {
  WriteStandardOutput(bytes);
}

// The parser took the argument as bytes; one that is not UTF-8 gets the
// replacement character, which no word holds.
std::u16string Utf16Of(const std::string& utf8) {
  std::string valid;
  // The unchecked conversion below does not test its input, so malformed sequences must be
  // replaced first.
  utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
  std::u16string text;
  utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(text));
  return text;
}

// The words of each sentence, in the sentence rules of the text's language.
std::vector<std::int32_t> SentenceLengthsOf(std::u16string_view text) {
  // The language is known only once all letters are counted, so the scan runs without it and is
  // given it when the lengths are asked for.
  std::int64_t letters = 0, russian = 0, latin = 0;
  for (const char16_t c : text) {
    letters += IsLetter(c) ? 1 : 0;
    russian += IsRussian(c) ? 1 : 0;
    latin += IsLatin(c) ? 1 : 0;
  }
  textmetrics::SentenceScan scan(true);
  scan.Feed(text);
  scan.Finish();
  return scan.SentenceLengths(textmetrics::LanguageOf(letters, russian, latin));
}

// The forms whose lemma the pattern matches, the lemmatizer scored by the
// text's forms that are no stop words, as --lemmas scores a list.
std::vector<bool> FormsOfLemmas(const concordance::TextWords& words,
                                const concordance::WordPattern& pattern,
                                const lemmas::LemmaTable& table, const StopWordSet& stopWords) {
  // Every form is added before the first LemmaOf, so that each lemma is decided with the whole
  // text counted. Stop words are left out of this scoring only: the matching below is still given
  // all the words.
  lemmas::Lemmatizer lemmatizer(table);
  for (concordance::FormId form = 0; form < words.FormCount(); ++form) {
    if (!stopWords.Contains(words.Form(form))) {
      lemmatizer.Add(words.Form(form), words.Frequency(form));
    }
  }
  return concordance::FormsOfLemmasMatching(words, pattern, [&](std::u16string_view form) {
    return std::u16string(lemmatizer.LemmaOf(form));
  });
}

}  // namespace

// Expects checked options: `kwic` or `collocates` set, and a sort name that is known, since it is
// dereferenced even when collocates are asked for. With both set, `kwic` wins. Returns 1 if any
// input could not be read, else 0.
int RunConcordance(const std::vector<std::string>& names, Format format,
                   const ConcordanceOptions& options, textfile::Encoding encoding,
                   const StopWordSet& stopWords, const lemmas::LemmaTable* lemmaTable) {
  const concordance::WordPattern pattern(
      Utf16Of(options.kwic ? *options.kwic : *options.collocates));
  const concordance::SortKey sortKey = *concordance::SortKeyFromName(options.sort);
  // Kept as an optional because only the collocates branch dereferences it.
  const std::optional<concordance::CollocateOptions> span = SpanOf(options.span);
  const bool namesShown = names.size() > 1;
  bool firstStandardInput = true;
  int status = 0;
  for (const std::string& name : names) {
    std::string failure;
    // Standard input can be drained only once: for the names "-", "a.txt", "-" the flag is true
    // for the first and false for the last.
    const bool readsStandardInput = name == "-" && firstStandardInput;
    if (name == "-") firstStandardInput = false;
    const std::optional<std::u16string> text =
        ReadWholeText(name, readsStandardInput, encoding, failure);
    const std::string shown = TerminalQuoted(name);
    if (!text) {
      std::fprintf(stderr, "glossomat-cli: %s: %s\n", shown.c_str(), failure.c_str());
      status = 1;
      continue;
    }
    // Views `shown`, which lives as long as this round of the loop; empty for a single input.
    const std::string_view file = namesShown ? std::string_view(shown) : std::string_view();
    const concordance::TextWords words(*text);
    // Occurrences are indexes into `words`. With a lemma table the pattern is held against each
    // form's lemma, without one against the form itself.
    std::vector<std::uint32_t> occurrences = concordance::OccurrencesOf(
        words, lemmaTable != nullptr ? FormsOfLemmas(words, pattern, *lemmaTable, stopWords)
                                     : concordance::FormsMatching(words, pattern));
    Output out(WriteOut);
    if (options.kwic) {
      concordance::SortOccurrences(words, sortKey, occurrences);
      for (const std::uint32_t word : occurrences) {
        WriteKwicLine(format, file, concordance::KwicLineOf(*text, words.At(word), options.context),
                      options.context, out);
      }
      continue;
    }
    // A text without a match prints nothing, is spared the sentence scan and leaves the status as
    // it was.
    if (occurrences.empty()) continue;
    concordance::CollocateOptions chosen = *span;
    chosen.minCount = options.minCount;
    std::vector<concordance::Collocate> found =
        concordance::CollocatesOf(words, SentenceLengthsOf(*text), occurrences, chosen);
    // Stop words go only after the counting, which is not told of them, so the figures of the
    // collocates that stay are worked out on the full text.
    std::erase_if(found, [&](const concordance::Collocate& c) {
      return stopWords.Contains(words.Form(c.form));
    });
    WriteCollocates(format, file, words, found, out);
  }
  return status;
}

}  // namespace glossomat::cli
