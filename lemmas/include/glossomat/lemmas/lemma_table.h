#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace glossomat::lemmas {

// A lemma table that cannot be used: missing, unreadable or not a table.
// The message names the file and the Debian packages it is made from.
class LemmaTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The Debian packages the table is made from, for messages.
inline constexpr std::string_view kDictionaryPackages = "hunspell-ru and hunspell-en-us";

// The candidates of one form: the lemma numbers the dictionary gives it, in
// the dictionary's order, and which of them (if any) is the form itself.
// A plain value: a lone candidate is held in it, several are a view into
// the table.
struct Candidates {
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  std::uint32_t count = 0;              // 0: the dictionary lacks the form
  std::uint32_t itself = kNone;         // the index of the form's own lemma, if among them
  std::uint32_t single = 0;             // the candidate when there is one
  const std::uint32_t* many = nullptr;  // the candidates when there are several

  std::uint32_t operator[](std::uint32_t index) const { return many ? many[index] : single; }
};

// The form -> candidates table made at build time from the Russian (ru_RU)
// and English (en_US) hunspell dictionaries, memory-mapped: opening costs
// no reading, and only the pages a text's words touch are loaded. Read-only
// after opening, so one table serves any number of threads.
class LemmaTable {
 public:
  // Maps the table at `path`. Throws LemmaTableError.
  static LemmaTable Open(const std::string& path);
  // The table installed with the program: $GLOSSOMAT_LEMMA_TABLE when set,
  // else share/glossomat/lemmas.bin beside the folder of the running
  // program (bin/../share/glossomat when installed, the build tree's
  // share/glossomat for a program built in a folder of the build tree).
  static std::string InstalledPath();
  static LemmaTable OpenInstalled() { return Open(InstalledPath()); }

  LemmaTable(LemmaTable&& other) noexcept;
  LemmaTable& operator=(LemmaTable&& other) noexcept;
  LemmaTable(const LemmaTable&) = delete;
  LemmaTable& operator=(const LemmaTable&) = delete;
  ~LemmaTable();

  // The candidates of a form spelled exactly so (case and ё matter: the
  // dictionary's own spelling, such as "кошки" or "Москвы").
  Candidates Find(std::u16string_view form) const;
  // The candidates of a folded word (small letters, as the analysis folds
  // words): those of the word, else those of the word with its first letter
  // capital (names: "москвы" -> "Москва").
  Candidates FindFolded(std::u16string_view foldedWord) const;

  // The same in two steps, for callers that look many words up: the slot of
  // a word a few words ahead is fetched while the current one is probed, so
  // that the cache misses of the lookups overlap. `hash` is HashOf(word).
  static std::uint64_t HashOf(std::u16string_view word);
  void Prefetch(std::uint64_t hash) const {
    if (slots_) __builtin_prefetch(slots_ + (hash & slotMask_));
  }
  Candidates FindFolded(std::u16string_view foldedWord, std::uint64_t hash) const;

  // What FindFolded finds as one 32-bit word, to keep for many words at
  // little cost (kNotFound when the dictionary lacks the word), and the
  // candidates it stands for.
  static constexpr std::uint32_t kNotFound = 0xFFFFFFFF;
  std::uint32_t FindFoldedHandle(std::u16string_view foldedWord, std::uint64_t hash) const;
  Candidates CandidatesOf(std::uint32_t handle) const;

  // A lemma's text: folded, with ё where the dictionary writes it.
  std::u16string_view LemmaText(std::uint32_t lemma) const;
  std::uint32_t LemmaCount() const { return lemmaCount_; }
  std::size_t FormCount() const { return formCount_; }

 private:
  LemmaTable() = default;
  void Release() noexcept;
  std::uint32_t FindHashed(std::uint64_t hash) const;

  const void* mapped_ = nullptr;
  std::size_t mappedBytes_ = 0;
  const std::uint64_t* slots_ = nullptr;
  std::uint64_t slotMask_ = 0;
  const std::uint32_t* lists_ = nullptr;
  const std::uint32_t* lemmaStarts_ = nullptr;
  const char16_t* texts_ = nullptr;
  std::uint32_t lemmaCount_ = 0;
  std::size_t formCount_ = 0;
};

}  // namespace glossomat::lemmas
