#include "corpus_in_blocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#include "block_cuts.h"
#include "glossomat/base/task_group.h"
#include "glossomat/engine/analyze_text.h"
#include "glossomat/engine/text_blocks_analysis.h"
#include "glossomat/textfile/text_decoder.h"
#include "glossomat/textfile/text_file.h"

namespace glossomat::cli {
namespace {

using textfile::Encoding;

// Files up to this size are read whole, several to a block of at most
// kBatchBytes: a corpus of small files is handed between threads a block
// at a time, not a file. Half a block of a long file: the blocks in flight
// hold their words, and the short files' many small tables of words met
// in one block are the larger part of it.
constexpr std::uint64_t kMostBatchedBytes = 32 * 1024;
constexpr std::uint64_t kBatchBytes = 64 * 1024;
// A block of small files holds at most this many of them, so that a block
// of empty ones still holds little.
constexpr std::size_t kMostBatchedFiles = 256;
// The offsets that order first appearances stay below 2^32 (two a byte).
constexpr std::int64_t kMostRunUnits = kMaxTextLength;
// The names whose files are looked at on one thread at a time.
constexpr std::size_t kNamesAStretch = 512;

// Closes a descriptor when it goes.
class OpenFile {
 public:
  explicit OpenFile(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // The descriptor, or -1 when the file cannot be opened or is no longer
  // the regular file of `bytes` bytes it was.
  int Checked(std::uint64_t bytes) const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) != bytes) {
      return -1;
    }
    return fd_;
  }

 private:
  int fd_;
};

// Whether the file goes on past `bytes`: it grew while it was read.
bool GoesOnPast(int fd, std::uint64_t bytes) {
  char byte = 0;
  return ::pread(fd, &byte, 1, static_cast<off_t>(bytes)) != 0;
}

// A file of the run cut in blocks of its own: where they start, and its
// end last, and the encoding its first block decides.
struct CutFile {
  std::vector<std::uint64_t> starts;
  EncodingDecision decision;
};

// One file of the run; a corpus may hold millions, so it is kept small.
struct RunFile {
  const std::string* name = nullptr;
  std::uint64_t bytes = 0;
  std::int64_t firstOffset = 0;         // of its text among the run's
  std::unique_ptr<CutFile> cut;         // none when it is read whole
  Encoding encoding = Encoding::kAuto;  // once read (its first block)
  bool weakGuess = false;
};

// A block of the run: `files` whole files from `file` on, or (`files` 0)
// block `part` of a file cut in blocks.
struct RunBlock {
  std::size_t file = 0;
  std::size_t files = 0;
  std::size_t part = 0;
};

class RunBlocks final : public TextBlocks {
 public:
  RunBlocks(std::vector<RunFile>& files, std::vector<RunBlock> blocks, Encoding forced)
      : files_(files), blocks_(std::move(blocks)), forced_(forced) {}

  std::size_t Count() const override { return blocks_.size(); }
  bool StartsText(std::size_t block) const override {
    return blocks_[block].files > 0 || blocks_[block].part == 0;
  }
  // A byte decodes to at most two code units (a line feed to CR LF).
  std::int64_t FirstOffset(std::size_t block) const override {
    const RunBlock& at = blocks_[block];
    const RunFile& file = files_[at.file];
    if (at.files > 0) return file.firstOffset;
    return file.firstOffset + static_cast<std::int64_t>(2 * file.cut->starts[at.part]);
  }

  bool Read(std::size_t block, BlockSink& sink) override {
    const RunBlock& at = blocks_[block];
    for (std::size_t i = 0; i < at.files; ++i) {
      if (i > 0) sink.EndText();
      if (!ReadWhole(files_[at.file + i], sink)) return Failed(at.file + i);
    }
    if (at.files > 0) return true;
    RunFile& file = files_[at.file];
    if (at.part == 0) {
      bool read = false;
      try {
        read = ReadFirst(file, sink);
      } catch (...) {
        file.cut->decision.Fail();
        throw;
      }
      if (!read) file.cut->decision.Fail();
      return read || Failed(at.file);
    }
    return ReadLater(file, at.part, sink) || Failed(at.file);
  }

  // The first file that could not be read so, if one was.
  std::optional<std::size_t> FirstFailed() const {
    const std::size_t failed = firstFailed_.load();
    if (failed == kNone) return std::nullopt;
    return failed;
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};

  bool Failed(std::size_t file) {
    std::size_t known = firstFailed_.load();
    while (file < known && !firstFailed_.compare_exchange_weak(known, file)) {
    }
    return false;
  }

  // A short file, read and decoded whole as reading it in order would.
  bool ReadWhole(RunFile& file, BlockSink& sink) {
    const OpenFile open(*file.name);
    const int fd = open.Checked(file.bytes);
    if (fd < 0) return false;
    textfile::TextDecoder decoder(forced_);
    if (!FeedChunks(fd, 0, file.bytes, decoder, sink, [] {})) return false;
    if (GoesOnPast(fd, file.bytes) || !decoder.Finish()) return false;
    sink.Feed(decoder.Decoded());
    // An empty file decides nothing, and reads alike in every encoding.
    if (file.bytes > 0 && !ReadsInBlocks(decoder.encoding())) return false;
    file.encoding = decoder.encoding();
    file.weakGuess = decoder.IsWeakGuess();
    return true;
  }

  // The first block of a file cut in blocks, which decides its encoding as
  // reading it in order would; the others wait for it (ReadLater).
  bool ReadFirst(RunFile& file, BlockSink& sink) {
    const OpenFile open(*file.name);
    const int fd = open.Checked(file.bytes);
    if (fd < 0) return false;
    textfile::TextDecoder decoder(forced_);
    bool early = false;  // decided on the block's own bytes, as reading in order would
    if (!DecodeRange(fd, file.cut->starts[0], file.cut->starts[1], decoder, sink, [&] {
          if (!early && decoder.encoding() != Encoding::kAuto) {
            early = true;
            file.cut->decision.Set(decoder.encoding());
          }
        })) {
      return false;
    }
    // Decided only at the block's end, on what may be the start of its
    // sample: UTF-8 holds for the whole file once every block reads as
    // UTF-8; any other choice might not be the one the whole sample makes.
    if (!early && decoder.encoding() != Encoding::kUtf8) return false;
    if (!ReadsInBlocks(decoder.encoding())) return false;
    file.encoding = decoder.encoding();
    file.weakGuess = decoder.IsWeakGuess();
    file.cut->decision.Set(file.encoding);
    return true;
  }

  bool ReadLater(RunFile& file, std::size_t part, BlockSink& sink) {
    const OpenFile open(*file.name);
    const int fd = open.Checked(file.bytes);
    if (fd < 0) return false;
    const std::vector<std::uint64_t>& starts = file.cut->starts;
    const bool last = part + 2 == starts.size();
    if (last && GoesOnPast(fd, file.bytes)) return false;
    const std::optional<Encoding> known = file.cut->decision.Known();
    // Most texts are UTF-8: read so while the first block decides.
    const Encoding guess = forced_ != Encoding::kAuto ? forced_ : known ? *known : Encoding::kUtf8;
    if (!ReadsInBlocks(guess)) return false;
    const auto readIn = [&](Encoding encoding) {
      textfile::TextDecoder decoder(encoding);
      return DecodeRange(fd, starts[part], starts[part + 1], decoder, sink, [] {});
    };
    const bool read = readIn(guess);
    if (forced_ != Encoding::kAuto || known) return read;
    const std::optional<Encoding> decided = file.cut->decision.Wait();
    if (!decided || !ReadsInBlocks(*decided)) return false;
    if (*decided == guess) return read;
    sink.Restart();
    return readIn(*decided);
  }

  std::vector<RunFile>& files_;
  const std::vector<RunBlock> blocks_;
  const Encoding forced_;
  std::atomic<std::size_t> firstFailed_ = kNone;
};

// The run's blocks: a long file cut in blocks of its own, short ones
// gathered several to a block. False when a file to be cut cannot be
// opened (`failed` names it).
bool PlanBlocks(std::vector<RunFile>& files, std::vector<RunBlock>& blocks, std::size_t& failed) {
  std::optional<RunBlock> batch;
  std::uint64_t batchBytes = 0;
  const auto close = [&] {
    if (batch) blocks.push_back(*batch);
    batch.reset();
    batchBytes = 0;
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    RunFile& file = files[i];
    if (file.bytes <= kMostBatchedBytes) {
      if (batch && (batchBytes + file.bytes > kBatchBytes || batch->files == kMostBatchedFiles)) {
        close();
      }
      if (!batch) batch = RunBlock{i, 0, 0};
      ++batch->files;
      batchBytes += file.bytes;
      continue;
    }
    close();
    std::vector<std::uint64_t> starts;
    if (file.bytes > kBlockBytes + kBlockBytes / 2) {
      const OpenFile open(*file.name);
      const int fd = open.Checked(file.bytes);
      if (fd < 0) {
        failed = i;
        return false;
      }
      starts = CutBlocks(fd, file.bytes);
    }
    if (starts.size() < 3) {  // one block: read whole
      blocks.push_back({i, 1, 0});
      continue;
    }
    for (std::size_t part = 0; part + 1 < starts.size(); ++part) blocks.push_back({i, 0, part});
    file.cut = std::make_unique<CutFile>();
    file.cut->starts = std::move(starts);
  }
  close();
  return true;
}

}  // namespace

std::vector<std::optional<std::uint64_t>> BytesReadInBlocks(const std::vector<std::string>& names,
                                                            unsigned threads) {
  std::vector<std::optional<std::uint64_t>> sizes(names.size());
  const auto ask = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      struct stat info {};
      if (names[i] == "-" || ::stat(names[i].c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        continue;
      }
      const auto bytes = static_cast<std::uint64_t>(info.st_size);
      if (textfile::MostUnitsOfSize(bytes) <= kMostRunUnits) sizes[i] = bytes;
    }
  };
  // Ten thousand names took a core 17 ms, as long as counting their words
  // took the others.
  const std::size_t stretches = (names.size() + kNamesAStretch - 1) / kNamesAStretch;
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    for (std::size_t stretch; (stretch = next.fetch_add(1)) < stretches;) {
      ask(stretch * kNamesAStretch, std::min(names.size(), (stretch + 1) * kNamesAStretch));
    }
  };
  {
    base::TaskGroup others;
    try {
      for (std::size_t t = 1; t < std::min<std::size_t>(threads, stretches); ++t) others.Run(work);
    } catch (const std::system_error&) {
      // fewer threads: this one asks the rest
    }
    work();
    others.Wait();
  }
  return sizes;
}

std::int64_t MostUnitsOfRun() {
  return kMostRunUnits;
}

std::optional<RunCounted> CountRunInBlocks(const std::vector<std::string>& names,
                                           const std::vector<std::uint64_t>& bytes,
                                           std::size_t begin, std::size_t end, Encoding forced,
                                           const StopWordSet& stopWords, unsigned threads,
                                           std::optional<std::size_t>& failed) {
  failed.reset();
  if (forced != Encoding::kAuto && !ReadsInBlocks(forced)) return std::nullopt;
  std::vector<RunFile> files(end - begin);
  std::int64_t offset = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    files[i].name = &names[begin + i];
    files[i].bytes = bytes[begin + i];
    files[i].firstOffset = offset;
    offset += textfile::MostUnitsOfSize(files[i].bytes);
  }
  if (offset > kMostRunUnits) return std::nullopt;
  std::vector<RunBlock> blocks;
  std::size_t unopened = 0;
  if (!PlanBlocks(files, blocks, unopened)) {
    failed = begin + unopened;
    return std::nullopt;
  }
  RunBlocks run(files, std::move(blocks), forced);
  RunCounted result;
  std::optional<BlocksAnalysis> analysis;
  TWordFreqList table;
  try {
    const auto used = static_cast<unsigned>(
        std::clamp<std::size_t>(run.Count(), 1, std::max<std::size_t>(1, threads)));
    analysis = AnalyzeTextBlocks(run, table, stopWords, used);
  } catch (const std::bad_alloc&) {
    analysis.reset();  // each file in order fails alone, or not at all
  }
  if (!analysis) {
    if (const std::optional<std::size_t> first = run.FirstFailed()) failed = begin + *first;
    return std::nullopt;
  }
  Block& block = result.counted;
  block.isTotal = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    block.names.push_back(*files[i].name);
    block.encodings.emplace_back(textfile::EncodingName(files[i].encoding));
    if (files[i].weakGuess) result.weakGuesses.push_back(begin + i);
  }
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    block.figures[i] = FigureValue(kFigureFields[i], analysis->stats, analysis->lines);
  }
  block.tableShown = static_cast<std::size_t>(table.Count());
  block.table = std::move(table);
  return result;
}

}  // namespace glossomat::cli
