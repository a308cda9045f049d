#include "glossomat/textstore/line_index.h"

#include <algorithm>

namespace glossomat::textstore {

std::size_t LineIndex::LineOf(std::size_t position) const {
  return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), position) -
                                  starts_.begin());
}

void LineIndex::Replace(std::size_t position, std::size_t removed, std::size_t inserted,
                        const std::vector<std::uint32_t>& newStarts) {
  // A text put in whole gets an index without spare room.
  if (starts_.empty()) starts_.reserve(newStarts.size());
  // The starts inside the removed units go; a start right after them stays.
  const auto first = std::upper_bound(starts_.begin(), starts_.end(), position);
  const auto last = std::upper_bound(first, starts_.end(), position + removed);
  const auto firstIndex = first - starts_.begin();
  const auto gone = last - first;
  const auto added = static_cast<std::ptrdiff_t>(newStarts.size());
  if (added <= gone) {
    std::copy(newStarts.begin(), newStarts.end(), first);
    starts_.erase(first + added, last);
  } else {
    std::copy(newStarts.begin(), newStarts.begin() + gone, first);
    starts_.insert(last, newStarts.begin() + gone, newStarts.end());
  }
  // The starts after the edit move with it.
  const auto shift = static_cast<std::uint32_t>(inserted - removed);  // wraps for a shrink
  for (auto it = starts_.begin() + firstIndex + added; it != starts_.end(); ++it) *it += shift;
}

void LineIndex::Clear() {
  std::vector<std::uint32_t>().swap(starts_);
}

}  // namespace glossomat::textstore
