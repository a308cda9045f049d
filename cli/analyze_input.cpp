#include "analyze_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "encoding_hint.h"
#include "glossomat/engine/engine.h"
#include "glossomat/textfile/decoded_parts.h"
#include "glossomat/textfile/encoding.h"
#include "glossomat/textfile/text_file.h"
#include "glossomat/textmetrics/sentence_scan.h"
#include "read_in_blocks.h"
#include "read_in_place.h"
#include "scan_on_thread.h"
#include "streamed_finds.h"

namespace glossomat::cli {
namespace {

std::string TooLongMessage() {
  return "text too long: more than " + std::to_string(kMaxTextLength) + " UTF-16 code units";
}

// Feeds one decoded part to the analysis; false when the text grows too long.
bool FeedAnalysis(TextAnalyzer& analyzer, std::u16string_view part, std::int64_t maxLength,
                  std::string& error) {
  if (static_cast<std::int64_t>(part.size()) > maxLength - analyzer.Length()) {
    // Only a file that grew past its size as it was read comes here before
    // the analysis' own limit.
    error = maxLength < kMaxTextLength ? "file grew while being read" : TooLongMessage();
    return false;
  }
  try {
    analyzer.Feed(part);
    return true;
  } catch (const std::length_error&) {
    error = TooLongMessage();
    return false;
  }
}

// The descriptor to read the input from. Standard input is read once, by
// the first "-": a later one reads nothing more, as `cat - -` does, where two
// readers sharing it would each get whatever part they happened to read.
int OpenInput(const std::string& name, bool readsStandardInput) {
  if (name != "-") return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  return readsStandardInput ? STDIN_FILENO : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// The phrases and repetitions into the report, once the analysis has ended;
// false, with `failure` said, when their work failed.
bool FinishFinds(StreamedFinds& streamed, int phraseWords, Report& report, std::string& failure) {
  try {
    streamed.Finish();
  } catch (const std::exception& findFailure) {
    failure = findFailure.what();
    return false;
  }
  if (streamed.phrases) {
    report.phrases = std::make_shared<phrases::PhraseTable>(std::move(*streamed.phrases));
    report.phraseWords = phraseWords;
  }
  report.repeats = std::move(streamed.repeats);
  return true;
}

}  // namespace

std::optional<Report> AnalyzeInput(const std::string& name, bool readsStandardInput,
                                   textfile::Encoding encoding, const StopWordSet& stopWords,
                                   bool metrics, std::string& failure,
                                   const ChooseTable& chooseTable, const AlsoFind& alsoFind,
                                   unsigned threads) {
  const int fd = OpenInput(name, readsStandardInput);
  const bool isStdin = name == "-" && readsStandardInput;  // not to be closed
  if (fd < 0) {
    failure = std::strerror(errno);
    return std::nullopt;
  }
  // What a regular file holds now: its reading is checked against it.
  const std::optional<std::uint64_t> bytesAtOpen = textfile::BytesLeftToRead(fd);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    if (!isStdin) ::close(fd);
    failure = std::strerror(EISDIR);
    return std::nullopt;
  }
  // A file whose size alone shows that its text cannot be counted is refused
  // before it is read, not after gigabytes.
  if (S_ISREG(info.st_mode) &&
      textfile::SizeAlonePassesLimit(static_cast<std::uint64_t>(info.st_size), encoding,
                                     kMaxTextLength)) {
    if (!isStdin) ::close(fd);
    failure = TooLongMessage();
    return std::nullopt;
  }

  Report report;
  report.name = name;
  // One thread analyses while the reading thread decodes: on two cores those
  // two keep both busy, and handing the analysis to worker threads as well
  // only added the copying and the merge (measured: 47-49 ms against 43-46 ms).
  CountingTable counting{&report.table, kMaxTextLength};
  if (chooseTable) {
    std::optional<std::int64_t> mostUnits;
    if (S_ISREG(info.st_mode)) {
      mostUnits = textfile::MostUnitsOfSize(static_cast<std::uint64_t>(info.st_size));
    }
    counting = chooseTable(mostUnits);
    if (counting.table == nullptr) counting.table = &report.table;
  }
  // The phrases and the repetitions of forms come from the words the
  // analysis counts; repetitions of lemmas wait for the text's own list of
  // forms, and keep the text until then.
  std::optional<StreamedFinds> streamed;
  const int streamedSpan = alsoFind.repeatsByLemma ? 0 : alsoFind.repeatSpan;
  const bool streams = alsoFind.phraseWords != 0 || streamedSpan != 0;
  // The phrases' look-ups, one a word, are most of their cost: with cores
  // to spare, they are shared out by hash among a few threads.
  const unsigned phraseThreads = std::clamp(threads / 4, 1u, 4u);
  if (streams) streamed.emplace(alsoFind.phraseWords, streamedSpan, phraseThreads);
  // A large file alone, with nothing looked for that needs its text in
  // order, is read in blocks side by side.
  const bool inBlocks =
      threads >= kLeastThreadsReadingBlocks && !isStdin && S_ISREG(info.st_mode) && bytesAtOpen &&
      *bytesAtOpen >= kLeastBytesReadInBlocks && !metrics && !alsoFind.repeatsByLemma &&
      counting.maxLength == kMaxTextLength && counting.table->Empty();
  if (inBlocks) {
    if (std::optional<BlocksRead> read =
            ReadInBlocks(fd, *bytesAtOpen, encoding, stopWords, *counting.table, threads,
                         streamed ? &*streamed : nullptr)) {
      ::close(fd);
      if (read->weakGuess) NoteWeakGuess(name, textfile::EncodingName(read->encoding));
      report.encoding = textfile::EncodingName(read->encoding);
      report.stats = read->stats;
      report.lines = read->lines;
      if (streamed && !FinishFinds(*streamed, alsoFind.phraseWords, report, failure)) {
        return std::nullopt;
      }
      return report;
    }
    // Read in order instead: the words streamed so far are forgotten.
    if (streams) {
      streamed.reset();
      streamed.emplace(alsoFind.phraseWords, streamedSpan, phraseThreads);
    }
  }
  TextAnalyzer analyzer(*counting.table, stopWords, 1);
  // A small file is read, decoded and scanned on this thread: threads of
  // its own would cost more than the file (read_in_place.h).
  const bool inPlace = bytesAtOpen && *bytesAtOpen <= kMostBytesReadInPlace;
  std::optional<ScanOnThread> scan;
  std::optional<textmetrics::SentenceScan> scanHere;
  if (metrics && inPlace) scanHere.emplace();
  if (metrics && !inPlace) scan.emplace();
  if (streamed) analyzer.StreamWordsTo(*streamed);
  // Repetitions of lemmas are found once the text's own list of forms has
  // chosen each form's lemma: the text is kept until then.
  std::optional<std::u16string> keptText;
  if (alsoFind.repeatsByLemma) keptText.emplace();
  std::string error;
  bool weakGuess = false;
  const auto feed = [&](std::u16string_view part) {
    if (scan) scan->Feed(part);
    if (scanHere) scanHere->Feed(part);
    if (keptText) keptText->append(part);
    return FeedAnalysis(analyzer, part, counting.maxLength, error);
  };
  if (inPlace) {
    textfile::Encoding readIn = encoding;
    const std::string readError = ReadInPlace(fd, encoding, *bytesAtOpen, feed, readIn, weakGuess);
    if (error.empty()) error = readError;
    report.encoding = textfile::EncodingName(readIn);
  } else {
    textfile::DecodedParts parts(fd, encoding, bytesAtOpen);
    while (const std::u16string* part = parts.Next()) {
      if (!feed(*part)) break;
    }
    if (error.empty()) error = parts.Error();
    report.encoding = textfile::EncodingName(parts.encoding());
    weakGuess = parts.IsWeakGuess();
  }
  if (!isStdin) ::close(fd);
  if (!error.empty()) {
    failure = WithEncodingHint(std::move(error), encoding);
    return std::nullopt;
  }
  if (weakGuess) NoteWeakGuess(name, report.encoding);
  if (scan || scanHere) {
    try {
      report.scan = scan ? scan->Finish() : scanHere->Finish();
    } catch (const std::exception& scanFailure) {
      failure = scanFailure.what();
      return std::nullopt;
    }
  }
  if (keptText) {
    report.repeatsByLemma =
        RepeatsByLemma{std::make_shared<const std::u16string>(std::move(*keptText)),
                       alsoFind.repeatSpan, &stopWords};
  }
  report.stats = analyzer.Finish();
  report.lines = analyzer.Lines();
  if (streamed && !FinishFinds(*streamed, alsoFind.phraseWords, report, failure)) {
    return std::nullopt;
  }
  return report;  // the list is the table's, read in place
}

}  // namespace glossomat::cli
