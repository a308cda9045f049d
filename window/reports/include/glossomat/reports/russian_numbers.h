// Numbers and counted nouns as a Russian reader reads them: digits grouped in
// threes, a decimal comma, the noun in the form its number asks for.
#pragma once

#include <QString>
#include <QStringView>

// The three forms a Russian noun takes after a number: 1, 21, 101 символ;
// 2–4, 22–24 символа; 0, 5–20, 25–30 символов. For a case that has two forms
// (the genitive after «больше», «длиннее»: 1 символа, 5 символов) `few`
// repeats `many`.
struct RussianNoun {
  QStringView one, few, many;
};

namespace russian {
inline constexpr RussianNoun kCharacters{u"символ", u"символа", u"символов"};
inline constexpr RussianNoun kCharactersGenitive{u"символа", u"символов", u"символов"};
inline constexpr RussianNoun kRows{u"строка", u"строки", u"строк"};
inline constexpr RussianNoun kRowsGenitive{u"строки", u"строк", u"строк"};
inline constexpr RussianNoun kWords{u"слово", u"слова", u"слов"};
}  // namespace russian

// A whole number with its digits grouped in threes: 21 166 320 (no-break
// spaces, so that a message never breaks a number across lines).
QString GroupedNumber(qint64 number);

// The form of the noun after `count` (by its last two digits).
QStringView NounFor(qint64 count, const RussianNoun& noun);

// The number, grouped, and the noun in its form: «1 символ», «324 204 символа».
QString CountOf(qint64 count, const RussianNoun& noun);

// A fraction with `decimals` places after a decimal comma, its whole part
// grouped: «10,4», «6 787,6», never «-0,0».
QString RussianDecimal(double value, int decimals);

// A reading time: «6,8 мин» up to an hour, «1 ч 53 мин» from there on
// (rounded to whole minutes), «меньше 0,1 мин» for a moment.
QString ReadingTime(double minutes);
