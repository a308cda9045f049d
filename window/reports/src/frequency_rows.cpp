/*
 * Cuts the list's text into lines and each line into word and count. A line whose tail is not a
 * whole number is kept whole as the word, so an edited list loses no line.
 */
#include "glossomat/reports/frequency_rows.h"

#include <QStringView>
#include <algorithm>
#include <string>

#include "glossomat/engine/frequency_line.h"

namespace {

const QString kCountSeparator =
    QString::fromStdU16String(std::u16string(glossomat::kCountSeparator));

// Decimal text of an integer as the list writes it: digits, "-" first if negative.
bool IsDecimalCount(QStringView text) {
  // Only one minus is taken off, so "-5" passes while "-" and "--5" do not.
  if (text.startsWith(u'-')) text = text.mid(1);
  if (text.isEmpty()) return false;
  return std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

FrequencyRow RowOf(QStringView line) {
  if (line.endsWith(u'\r')) line.chop(1);
  // The last separator counts, since a word may hold one itself: "a - b - 5" gives "a - b" and
  // "5".
  const qsizetype at = line.lastIndexOf(kCountSeparator);
  if (at >= 0) {
    const QStringView count = line.mid(at + kCountSeparator.size());
    if (IsDecimalCount(count)) return {line.left(at).toString(), count.toString()};
  }
  return {line.toString(), QString()};
}

}  // namespace

QList<FrequencyRow> FrequencyRowsOf(const QString& listText) {
  QList<FrequencyRow> rows;
  qsizetype from = 0;
  // Text ending in a line break leaves `from` at the size and adds no row; an empty line in the
  // middle still gives an empty one.
  while (from < listText.size()) {
    qsizetype end = listText.indexOf(u'\n', from);
    if (end < 0) end = listText.size();
    rows.append(RowOf(QStringView(listText).mid(from, end - from)));
    from = end + 1;
  }
  return rows;
}
