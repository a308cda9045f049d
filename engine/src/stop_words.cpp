#include "glossomat/stop_words.h"

#include <algorithm>

namespace glossomat {

bool IsStopWord(std::u16string_view foldedWord) {
  if (foldedWord.size() > 3) return false;  // the longest stop words have three letters
  return std::find(kStopWords.begin(), kStopWords.end(), foldedWord) != kStopWords.end();
}

}  // namespace glossomat
