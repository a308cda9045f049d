#pragma once

#include <array>
#include <string_view>

namespace glossomat {

// The Russian function words that are counted apart from the frequency list,
// in the order they are tested. All are at most three letters long.
inline constexpr std::array<std::u16string_view, 39> kStopWords = {
    u"и",   u"в",  u"с",   u"на", u"не",  u"для", u"или", u"он",  u"она", u"они",
    u"это", u"но", u"как", u"по", u"его", u"из",  u"все", u"а",   u"что", u"при",
    u"вот", u"о",  u"к",   u"ж",  u"во",  u"мы",  u"них", u"так", u"от",  u"же",
    u"эта", u"у",  u"то",  u"за", u"до",  u"эй",  u"ни",  u"да",  u"бы"};

// Whether a folded word is one of the stop words (exact code-unit equality).
bool IsStopWord(std::u16string_view foldedWord);

}  // namespace glossomat
