

#include "glossomat/lemmas/lemma_totals.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "glossomat/base/task_group.h"
#include "scores.h"

namespace glossomat::lemmas {

namespace {

// For fewer words a thread costs more to start than it saves.
constexpr std::size_t kWordsPerThread = 16384;
// A lemma's scores and totals belong to one thread: lemmas are dealt out in
// runs of this many numbers, so that two threads seldom write one cache
// line and a stretch of numbers (the English lemmas, in a Russian text) is
// not one thread's alone.
constexpr std::uint32_t kLemmaRun = 64;
// The look-up and the choice take the list in pieces of this many words, a
// piece at a time, whichever thread is free: a thread the system holds up
// then holds up one piece, not a stretch of the list that every other
// thread waits for at the step's end.
constexpr std::size_t kPieceWords = 4096;
// Totals below this are ordered by counting, the few above by sorting.
constexpr std::uint64_t kSmallTotal = 4096;

// The two shapes of list, read alike.
struct TableList {
  const TWordFreqList& list;
  using Count = std::uint32_t;
  std::size_t Size() const { return static_cast<std::size_t>(list.Count()); }
  std::u16string_view Word(std::size_t i) const { return list.At(i).word; }
  Count CountOf(std::size_t i) const { return static_cast<Count>(list.At(i).count); }
};

struct SpanList {
  std::span<const WordCount> list;
  using Count = std::uint64_t;
  std::size_t Size() const { return list.size(); }
  std::u16string_view Word(std::size_t i) const { return list[i].word; }
  Count CountOf(std::size_t i) const { return static_cast<Count>(list[i].count); }
};

// One word of the list as the grouping goes: the lookup's handle, then the
// lemma chosen (Candidates::kNone: the dictionary lacks the word); its count,
// its top bit set when the word is the first of its lemma's forms.
template <typename Count>
struct Form {
  std::uint32_t lemma;
  Count count;
  static constexpr Count kFirst = Count{1} << (sizeof(Count) * 8 - 1);
};

// A lemma's total has its top bit set once one of its forms is counted.
constexpr std::uint64_t kSeen = std::uint64_t{1} << 63;

template <typename List>
class Grouping {
  using Count = typename List::Count;
  using Entry = Form<Count>;

 public:
  Grouping(const LemmaTable& table, const List& list, unsigned threads)
      : table_(table),
        list_(list),
        size_(list.Size()),
        threads_(ThreadsFor(size_, threads)),
        forms_(size_),
        scores_(table.LemmaCount()),
        smallStarts_(std::size_t{threads_} * kSmallTotal, 0),
        largeStarts_(threads_, 0),
        out_(size_) {}

  LargeArray<WordCount> Run() {
    if (size_ == 0) return {};
    std::barrier sync(static_cast<std::ptrdiff_t>(threads_));
    {
      base::TaskGroup workers;  // each keeps what it throws (Keep)
      for (unsigned t = 1; t < threads_; ++t) {
        try {
          workers.Run([this, &sync, t] { Work(t, sync); });
        } catch (...) {
          // A stretch nobody takes: the others still go through every step,
          // and the failure is the caller's.
          Keep(std::current_exception());
          for (unsigned missing = t; missing < threads_; ++missing) sync.arrive_and_drop();
          break;
        }
      }
      Work(0, sync);
      workers.Wait();
    }
    if (failure_) std::rethrow_exception(failure_);
    // The large totals, in list order so far, come first.
    std::stable_sort(out_.begin(), out_.begin() + largeCount_,
                     [](const WordCount& a, const WordCount& b) { return a.count > b.count; });
    out_.Truncate(groupCount_);
    return std::move(out_);
  }

 private:
  static unsigned ThreadsFor(std::size_t size, unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp<std::size_t>(size / kWordsPerThread, 1, threads));
  }

  // Each thread runs every step, the steps apart by `sync`: pieces of the
  // list as they come, its share of the lemmas, or its stretch of the list
  // (the groups' order follows the stretches).
  void Work(unsigned t, std::barrier<>& sync) {
    const std::size_t begin = size_ * t / threads_;
    const std::size_t end = size_ * (t + 1) / threads_;
    Step([&] {
      InPieces(lookUpPieces_, [this](std::size_t from, std::size_t to) { LookUp(from, to); });
    });
    sync.arrive_and_wait();
    Step([&] { Score(t); });
    sync.arrive_and_wait();
    Step([&] {
      InPieces(choicePieces_, [this](std::size_t from, std::size_t to) { Choose(from, to); });
    });
    sync.arrive_and_wait();
    Step([&] { Total(t); });
    sync.arrive_and_wait();
    Step([&] { CountStarts(t, begin, end); });
    sync.arrive_and_wait();
    if (t == 0) Step([&] { PlaceStarts(); });
    sync.arrive_and_wait();
    Step([&] { Write(t, begin, end); });
  }

  // A step that fails is kept for the caller; the threads go on to the end
  // of every step, which then waits for none.
  template <typename Body>
  void Step(const Body& body) {
    try {
      body();
    } catch (...) {
      Keep(std::current_exception());
    }
  }

  void Keep(std::exception_ptr failure) {
    const std::lock_guard lock(failureMutex_);
    if (!failure_) failure_ = std::move(failure);
  }

  // The thread of a run of lemmas: the run's number scattered over 32 bits
  // by a multiplication (Fibonacci hashing), scaled to the threads; no
  // division in the loops that ask it for every candidate.
  unsigned OwnerOfRun(std::uint32_t run) const {
    return static_cast<unsigned>((std::uint64_t{run * 2654435769U} * threads_) >> 32);
  }
  // Runs work(from, to) on the pieces of the list not yet taken.
  template <typename Work>
  void InPieces(std::atomic<std::size_t>& next, const Work& work) {
    for (std::size_t piece = next++; piece * kPieceWords < size_; piece = next++)
      work(piece * kPieceWords, std::min(size_, (piece + 1) * kPieceWords));
  }

  bool Owns(unsigned t, std::uint32_t lemma) const { return OwnerOfRun(lemma / kLemmaRun) == t; }

  // The table is far larger than the caches: the slot of the word kAhead
  // places on is fetched while this one is probed, so that the misses
  // overlap.
  void LookUp(std::size_t begin, std::size_t end) {
    constexpr std::size_t kAhead = 16;
    std::uint64_t ahead[kAhead];
    for (std::size_t i = begin; i < std::min(begin + kAhead, end); ++i) {
      ahead[i % kAhead] = LemmaTable::HashOf(list_.Word(i));
      table_.Prefetch(ahead[i % kAhead]);
    }
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint64_t hash = ahead[i % kAhead];
      if (i + kAhead < end) {
        ahead[i % kAhead] = LemmaTable::HashOf(list_.Word(i + kAhead));
        table_.Prefetch(ahead[i % kAhead]);
      }
      forms_[i] = {table_.FindFoldedHandle(list_.Word(i), hash), list_.CountOf(i)};
    }
  }

  // Every thread reads the whole list and adds to its own lemmas' scores.
  void Score(unsigned t) {
    std::int64_t* const scores = scores_.data();
    for (std::size_t i = 0; i < size_; ++i) {
      const Candidates candidates = table_.CandidatesOf(forms_[i].lemma);
      const auto count = static_cast<std::int64_t>(forms_[i].count);
      for (std::uint32_t k = 0; k < candidates.count; ++k) {
        if (Owns(t, candidates[k])) scores[candidates[k]] += detail::ShareOf(candidates, k, count);
      }
    }
  }

  void Choose(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const Candidates candidates = table_.CandidatesOf(forms_[i].lemma);
      forms_[i].lemma =
          candidates.count == 0 ? Candidates::kNone : detail::ChooseBy(scores_.data(), candidates);
    }
  }

  // The scores are done with: each thread makes its own lemmas' into their
  // totals, marking the first form of each.
  void Total(unsigned t) {
    auto* const totals = reinterpret_cast<std::uint64_t*>(scores_.data());
    const std::uint32_t lemmas = table_.LemmaCount();
    for (std::uint32_t run = 0; run * kLemmaRun < lemmas; ++run) {
      if (OwnerOfRun(run) != t) continue;
      const std::uint32_t first = run * kLemmaRun;
      std::memset(totals + first, 0, std::min(kLemmaRun, lemmas - first) * sizeof *totals);
    }
    for (std::size_t i = 0; i < size_; ++i) {
      const std::uint32_t lemma = forms_[i].lemma;
      if (lemma == Candidates::kNone || !Owns(t, lemma)) continue;
      if ((totals[lemma] & kSeen) == 0) forms_[i].count |= Entry::kFirst;
      totals[lemma] = (totals[lemma] | kSeen) + (forms_[i].count & ~Entry::kFirst);
    }
  }

  // Whether a group starts at word i: at its lemma's first form, or at a
  // word the dictionary lacks; with its total.
  bool GroupAt(std::size_t i, std::uint64_t& total) const {
    const Entry form = forms_[i];
    if (form.lemma == Candidates::kNone) {
      total = form.count;
      return true;
    }
    if ((form.count & Entry::kFirst) == 0) return false;
    total = reinterpret_cast<const std::uint64_t*>(scores_.data())[form.lemma] & ~kSeen;
    return true;
  }

  // The groups starting in each thread's stretch, by total: their order is
  // by total, then by stretch, then within it.
  void CountStarts(unsigned t, std::size_t begin, std::size_t end) {
    std::uint32_t* const small = smallStarts_.data() + std::size_t{t} * kSmallTotal;
    for (std::size_t i = begin; i < end; ++i) {
      std::uint64_t total = 0;
      if (!GroupAt(i, total)) continue;
      if (total < kSmallTotal)
        ++small[total];
      else
        ++largeStarts_[t];
    }
  }

  void PlaceStarts() {
    std::size_t at = 0;
    for (unsigned t = 0; t < threads_; ++t) at += std::exchange(largeStarts_[t], at);
    largeCount_ = at;
    for (std::uint64_t total = kSmallTotal; total-- > 0;) {
      for (unsigned t = 0; t < threads_; ++t) {
        std::uint32_t& count = smallStarts_[std::size_t{t} * kSmallTotal + total];
        at += std::exchange(count, static_cast<std::uint32_t>(at));
      }
    }
    groupCount_ = at;
  }

  void Write(unsigned t, std::size_t begin, std::size_t end) {
    std::uint32_t* const small = smallStarts_.data() + std::size_t{t} * kSmallTotal;
    for (std::size_t i = begin; i < end; ++i) {
      std::uint64_t total = 0;
      if (!GroupAt(i, total)) continue;
      const std::uint32_t lemma = forms_[i].lemma;
      const std::size_t at = total < kSmallTotal ? small[total]++ : largeStarts_[t]++;
      out_[at] = {lemma == Candidates::kNone ? list_.Word(i) : table_.LemmaText(lemma),
                  static_cast<std::int64_t>(total)};
    }
  }

  const LemmaTable& table_;
  const List& list_;
  const std::size_t size_;
  const unsigned threads_;
  LargeArray<Entry> forms_;
  LargeArray<std::int64_t> scores_;         // by lemma; then its total, kSeen once counted
  std::vector<std::uint32_t> smallStarts_;  // a thread's kSmallTotal counts, then places
  std::vector<std::size_t> largeStarts_;
  std::size_t largeCount_ = 0;
  std::size_t groupCount_ = 0;
  LargeArray<WordCount> out_;  // room for a group a word; only what is written is touched
  std::atomic<std::size_t> lookUpPieces_ = 0;  // the next piece to take
  std::atomic<std::size_t> choicePieces_ = 0;
  std::mutex failureMutex_;
  std::exception_ptr failure_;
};

}  // namespace

LargeArray<WordCount> LemmaTotals(const LemmaTable& table, const TWordFreqList& list,
                                  unsigned threads) {
  const TableList words{list};
  return Grouping<TableList>(table, words, threads).Run();
}

LargeArray<WordCount> LemmaTotals(const LemmaTable& table, std::span<const WordCount> list,
                                  unsigned threads) {
  const SpanList words{list};
  return Grouping<SpanList>(table, words, threads).Run();
}

}  // namespace glossomat::lemmas
