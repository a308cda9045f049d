#include "read_in_blocks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "block_cuts.h"
#include "glossomat/engine/text_blocks_analysis.h"
#include "glossomat/textfile/text_decoder.h"

namespace glossomat::cli {
namespace {

using textfile::Encoding;

class FileBlocks final : public TextBlocks {
 public:
  FileBlocks(int fd, Encoding forced, std::vector<std::uint64_t> starts)
      : fd_(fd), forced_(forced), starts_(std::move(starts)) {}

  std::size_t Count() const override { return starts_.size() - 1; }
  // A byte decodes to at most two code units (a line feed to CR LF).
  std::int64_t FirstOffset(std::size_t block) const override {
    return static_cast<std::int64_t>(2 * starts_[block]);
  }

  bool Read(std::size_t block, BlockSink& sink) override {
    if (block == 0) {
      try {
        if (ReadFirst(sink)) return true;
      } catch (...) {
        decision_.Fail();
        throw;
      }
      decision_.Fail();
      return false;
    }
    const std::optional<Encoding> known = decision_.Known();
    // Most texts are UTF-8: read so while the first block decides.
    const Encoding guess = forced_ != Encoding::kAuto ? forced_ : known ? *known : Encoding::kUtf8;
    if (!ReadsInBlocks(guess)) return false;
    const bool read = ReadRange(block, guess, sink);
    if (forced_ != Encoding::kAuto || known) return read;
    const std::optional<Encoding> decided = decision_.Wait();
    if (!decided || !ReadsInBlocks(*decided)) return false;
    if (*decided == guess) return read;
    sink.Restart();
    return ReadRange(block, *decided, sink);
  }

  Encoding encoding() const { return encoding_; }
  bool weakGuess() const { return weakGuess_; }

 private:
  bool ReadFirst(BlockSink& sink) {
    textfile::TextDecoder decoder(forced_);
    bool early = false;  // decided on the block's own bytes, as reading in order would
    if (!ReadWith(0, decoder, sink, [&] {
          if (!early && decoder.encoding() != Encoding::kAuto) {
            early = true;
            decision_.Set(decoder.encoding());
          }
        })) {
      return false;
    }
    // Decided only at the block's end, on what may be the start of its
    // sample: UTF-8 holds for the whole file once every block reads as
    // UTF-8; any other choice might not be the one the whole sample makes.
    if (!early && decoder.encoding() != Encoding::kUtf8) return false;
    if (!ReadsInBlocks(decoder.encoding())) return false;
    encoding_ = decoder.encoding();
    weakGuess_ = decoder.IsWeakGuess();
    decision_.Set(encoding_);
    return true;
  }

  bool ReadRange(std::size_t block, Encoding encoding, BlockSink& sink) {
    textfile::TextDecoder decoder(encoding);
    return ReadWith(block, decoder, sink, [] {});
  }

  template <typename AfterChunk>
  bool ReadWith(std::size_t block, textfile::TextDecoder& decoder, BlockSink& sink,
                AfterChunk afterChunk) {
    return DecodeRange(fd_, starts_[block], starts_[block + 1], decoder, sink, afterChunk);
  }

  const int fd_;
  const Encoding forced_;
  const std::vector<std::uint64_t> starts_;  // and the file's end last
  EncodingDecision decision_;
  Encoding encoding_ = Encoding::kAuto;  // the first block's, once read
  bool weakGuess_ = false;
};

}  // namespace

std::optional<BlocksRead> ReadInBlocks(int fd, std::uint64_t bytes, Encoding forced,
                                       const StopWordSet& stopWords, TWordFreqList& table,
                                       unsigned threads, WordStream* stream) {
  if (forced != Encoding::kAuto && !ReadsInBlocks(forced)) return std::nullopt;
  // The blocks' offsets, twice their first byte's, stay below 2^32.
  if (bytes >= (std::uint64_t{1} << 31)) return std::nullopt;
  FileBlocks blocks(fd, forced, CutBlocks(fd, bytes));
  if (blocks.Count() < 2) return std::nullopt;
  const auto used = static_cast<unsigned>(std::min<std::size_t>(threads, blocks.Count()));
  const std::optional<BlocksAnalysis> analysis =
      AnalyzeTextBlocks(blocks, table, stopWords, used, stream);
  if (!analysis) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) != bytes) {
    return std::nullopt;  // changed while being read: read in order, it says so
  }
  return BlocksRead{analysis->stats, analysis->lines, blocks.encoding(), blocks.weakGuess()};
}

}  // namespace glossomat::cli
