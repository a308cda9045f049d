/*
 * Maps a lemma table file into memory read-only and answers look-ups straight from the mapped
 * bytes, without building anything on the heap from them. Opening checks the header and the size
 * of each section, then sets pointers to four sections in a row: hash slots, candidate lists,
 * lemma starts and lemma texts. A look-up hashes a word, probes the slots for a 32-bit handle,
 * decodes the handle into candidate lemma numbers, and a number then gives its text. Lists and
 * texts handed out point into the mapping, so they must not outlive the table that owns it.
 */
#include "glossomat/lemmas/lemma_table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "glossomat/engine/case_folding.h"
#include "table_layout.h"

namespace glossomat::lemmas {

namespace {

using detail::Header;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw LemmaTableError("lemma table " + path + ": " + what + " (it is made from " +
                        std::string(kDictionaryPackages) +
                        " when the program is built; reinstall the program, or install those "
                        "packages and build it again)");
}

// The folder of the running program, through /proc; empty when unknown.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

// An empty variable counts as unset. Otherwise a program in /opt/x/bin leads to
// /opt/x/share/glossomat/lemmas.bin; when its folder is unknown, the path comes out relative,
// share/glossomat/lemmas.bin.
std::string LemmaTable::InstalledPath() {
  if (const char* chosen = std::getenv("GLOSSOMAT_LEMMA_TABLE"); chosen && *chosen) return chosen;
  return (ProgramFolder().parent_path() / "share" / "glossomat" / "lemmas.bin").string();
}

LemmaTable LemmaTable::Open(const std::string& path) {
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) Fail(path, std::strerror(errno));
  struct stat status {};
  // A directory can be opened for reading too, and only for a regular file is st_size sure to be
  // the length to map.
  if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(file);
    Fail(path, "not a regular file");
  }
  const auto bytes = static_cast<std::size_t>(status.st_size);
  if (bytes < sizeof(Header)) {
    ::close(file);
    Fail(path, "too short to be a lemma table");
  }
  void* mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, file, 0);
  // Kept before close, which may overwrite errno. The mapping stays valid once the descriptor is
  // closed.
  const int mapError = errno;
  ::close(file);
  if (mapped == MAP_FAILED) Fail(path, std::strerror(mapError));

  LemmaTable table;
  // From here the table owns the mapping, so a throw further down unmaps it.
  table.mapped_ = mapped;
  table.mappedBytes_ = bytes;
  Header header;
  std::memcpy(&header, mapped, sizeof header);
  // Every section's size is checked against the file before any is used.
  const auto refuse = [&](const char* what) {
    table.Release();
    Fail(path, what);
  };
  if (std::memcmp(header.magic, detail::kMagic, sizeof header.magic) != 0)
    refuse("not a lemma table of this version");
  // Bounds the shift below: with 20 bits there are 1048576 slots of 8 bytes, 8388608 bytes in all.
  if (header.slotBits > 32) refuse("damaged header");
  const std::size_t slotBytes = (std::size_t{1} << header.slotBits) * sizeof(std::uint64_t);
  const std::size_t listBytes = detail::Aligned(std::size_t{header.listWords} * 4);
  const std::size_t startBytes = detail::Aligned((std::size_t{header.lemmaCount} + 1) * 4);
  const std::size_t textBytes = std::size_t{header.textUnits} * 2;
  const std::size_t need =
      detail::Aligned(sizeof(Header)) + slotBytes + listBytes + startBytes + textBytes;
  // The texts come last and are not padded, so the sum must match exactly; a file cut short or
  // with extra bytes is refused.
  if (need != bytes) refuse("its size does not match its header");
  const auto* base = static_cast<const unsigned char*>(mapped);
  std::size_t at = detail::Aligned(sizeof(Header));
  table.slots_ = reinterpret_cast<const std::uint64_t*>(base + at);
  at += slotBytes;
  table.lists_ = reinterpret_cast<const std::uint32_t*>(base + at);
  at += listBytes;
  table.lemmaStarts_ = reinterpret_cast<const std::uint32_t*>(base + at);
  at += startBytes;
  table.texts_ = reinterpret_cast<const char16_t*>(base + at);
  table.slotMask_ = (std::uint64_t{1} << header.slotBits) - 1;
  table.lemmaCount_ = header.lemmaCount;
  table.formCount_ = header.formCount;
  // There is one start more than there are lemmas, the last one closing the last text. It can be
  // read only after the size check.
  if (table.lemmaStarts_[header.lemmaCount] != header.textUnits) refuse("damaged lemma texts");
  return table;
}

// The assignment releases what this object holds, so mapped_ has to start out null.
LemmaTable::LemmaTable(LemmaTable&& other) noexcept {
  *this = std::move(other);
}

LemmaTable& LemmaTable::operator=(LemmaTable&& other) noexcept {
  if (this != &other) {
    Release();
    // Taking the pointer out of the other table leaves a single owner to unmap it.
    mapped_ = std::exchange(other.mapped_, nullptr);
    mappedBytes_ = std::exchange(other.mappedBytes_, 0);
    slots_ = other.slots_;
    slotMask_ = other.slotMask_;
    lists_ = other.lists_;
    lemmaStarts_ = other.lemmaStarts_;
    texts_ = other.texts_;
    lemmaCount_ = other.lemmaCount_;
    formCount_ = other.formCount_;
  }
  return *this;
}

LemmaTable::~LemmaTable() {
  Release();
}

void LemmaTable::Release() noexcept {
  if (mapped_) ::munmap(const_cast<void*>(mapped_), mappedBytes_);
  // Makes a second call harmless, as when a refused table is released and then destroyed by the
  // throw.
  mapped_ = nullptr;
}

// Lets callers hash a word early, prefetch its slot, and hand the same hash to the look-up later.
std::uint64_t LemmaTable::HashOf(std::u16string_view word) {
  return detail::HashOf(word);
}

Candidates LemmaTable::Find(std::u16string_view form) const {
  return CandidatesOf(FindHashed(detail::HashOf(form)));
}

std::uint32_t LemmaTable::FindHashed(std::uint64_t hash) const {
  if (!slots_) return kNotFound;
  const std::uint64_t fingerprint = detail::FingerprintOf(hash);
  // Linear probing that wraps round: with a mask of 7 and a hash ending in 6, places 6, 7, 0 are
  // tried. Only a match or an empty slot ends the loop, so the table must keep an empty slot.
  for (std::uint64_t place = hash & slotMask_;; place = (place + 1) & slotMask_) {
    const std::uint64_t slot = slots_[place];
    if (slot == 0) return kNotFound;
    // The form's text is not compared; the fingerprint alone decides.
    if ((slot & ~detail::kPayloadMask) == fingerprint)
      return static_cast<std::uint32_t>(slot & detail::kPayloadMask);
  }
}

Candidates LemmaTable::CandidatesOf(std::uint32_t handle) const {
  Candidates found;
  if (handle == kNotFound) return found;
  // A form with one lemma carries its number in the handle itself and needs no list.
  if ((handle & detail::kListBit) == 0) {
    found.count = 1;
    found.single = static_cast<std::uint32_t>(handle & detail::kLemmaMask);
    if (handle & detail::kItselfBit) found.itself = 0;
    return found;
  }
  const std::uint32_t* list = lists_ + (handle & detail::kListPlaceMask);
  found.count = list[0] & 0xFF;
  // Stored plus one, so that zero can mean none: a stored 3 gives index 2.
  const std::uint32_t itself = list[0] >> detail::kListItselfShift;
  if (itself != 0) found.itself = itself - 1;
  found.many = list + 1;
  return found;
}

Candidates LemmaTable::FindFolded(std::u16string_view foldedWord) const {
  return FindFolded(foldedWord, detail::HashOf(foldedWord));
}

Candidates LemmaTable::FindFolded(std::u16string_view foldedWord, std::uint64_t hash) const {
  return CandidatesOf(FindFoldedHandle(foldedWord, hash));
}

// The hash must be that of foldedWord as given. A form stored with a capital is found by the
// second try, made only when the first fails.
std::uint32_t LemmaTable::FindFoldedHandle(std::u16string_view foldedWord,
                                           std::uint64_t hash) const {
  const std::uint32_t found = FindHashed(hash);
  if (found != kNotFound || foldedWord.empty()) return found;
  const char16_t capital = CapitalRuEn(foldedWord.front());
  // No different capital exists, so a second probe would repeat the first.
  if (capital == foldedWord.front()) return found;
  // Words are short: the capitalised copy stays on the stack.
  constexpr std::size_t kOnStack = 64;
  if (foldedWord.size() > kOnStack) {
    std::u16string copy(foldedWord);
    copy[0] = capital;
    return FindHashed(detail::HashOf(copy));
  }
  char16_t copy[kOnStack];
  std::memcpy(copy, foldedWord.data(), foldedWord.size() * sizeof(char16_t));
  copy[0] = capital;
  return FindHashed(detail::HashOf(std::u16string_view(copy, foldedWord.size())));
}

std::u16string_view LemmaTable::LemmaText(std::uint32_t lemma) const {
  // A number out of range gives an empty text. Otherwise, with starts 0, 4, 9, lemma 1 is the five
  // units from 4 up to 9.
  if (lemma >= lemmaCount_) return {};
  return {texts_ + lemmaStarts_[lemma], texts_ + lemmaStarts_[lemma + 1]};
}

}  // namespace glossomat::lemmas
