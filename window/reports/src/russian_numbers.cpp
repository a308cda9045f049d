/*
 * Builds Russian number texts from small functions without shared state. GroupedNumber writes the
 * digits and NounFor picks the noun's form; CountOf joins the two, and RussianDecimal and
 * ReadingTime group their whole parts the same way.
 */
#include "glossomat/reports/russian_numbers.h"

#include <cmath>

QString GroupedNumber(qint64 number) {
  // The sign is cut from the text instead of negating the number, as the smallest qint64 has no
  // positive counterpart.
  const QString digits = QString::number(number).remove(u'-');
  QString grouped;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A space goes where the digits left are a multiple of three: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QChar::Nbsp;
    grouped += digits[i];
  }
  return number < 0 ? u'-' + grouped : grouped;
}

QStringView NounFor(qint64 count, const RussianNoun& noun) {
  const qint64 lastTwo = (count < 0 ? -(count % 100) : count % 100);
  const qint64 last = lastTwo % 10;
  // Tested before the last digit: 112 takes `many` although it ends in 2, while 122 takes `few`.
  if (lastTwo >= 11 && lastTwo <= 14) return noun.many;
  if (last == 1) return noun.one;
  if (last >= 2 && last <= 4) return noun.few;
  return noun.many;
}

QString CountOf(qint64 count, const RussianNoun& noun) {
  return GroupedNumber(count) + u' ' + NounFor(count, noun).toString();
}

QString RussianDecimal(double value, int decimals) {
  if (!std::isfinite(value)) return QStringLiteral("—");
  const double scale = std::pow(10.0, decimals);
  // Rounding the scaled value first lets a carry reach the whole part: 9.96 with one place becomes
  // 100 tenths, "10,0".
  double rounded = std::round(std::abs(value) * scale);
  const bool negative = value < 0 && rounded > 0;
  const auto whole = static_cast<qint64>(std::floor(rounded / scale));
  QString text = GroupedNumber(whole);
  if (decimals > 0) {
    const auto fraction = static_cast<qint64>(rounded - static_cast<double>(whole) * scale);
    // The padding keeps leading zeros: 5.04 with two places has the fraction 4, written "04".
    text += u',' + QString::number(fraction).rightJustified(decimals, u'0');
  }
  return negative ? u'-' + text : text;
}

QString ReadingTime(double minutes) {
  if (minutes > 0 && minutes < 0.05) return QStringLiteral("меньше 0,1 мин");
  // From 59.95 on, one decimal would round to "60,0 мин", so the hour form takes over: 59.95
  // rounds to 60 minutes and reads "1 ч".
  if (minutes < 59.95) return RussianDecimal(minutes, 1) + QStringLiteral(" мин");
  const auto whole = static_cast<qint64>(std::llround(minutes));
  const qint64 rest = whole % 60;
  QString text = GroupedNumber(whole / 60) + QStringLiteral(" ч");
  if (rest > 0) text += u' ' + QString::number(rest) + QStringLiteral(" мин");
  return text;
}
