// The layouts an edit leaves: the changed lines laid out again, the others
// kept as they were, renumbered when lines came or went before them.
#include "glossomat/editor/line_layouts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTextLayout>
#include <map>
#include <string>

namespace {

using glossomat::editor::LineLayouts;
using glossomat::textstore::TextStore;

// position and removed count UTF-16 units of the text TenLines builds, where a CR LF takes two.
struct EditCase {
  const char* name;
  std::size_t position;
  std::size_t removed;
  std::u16string inserted;
};

std::u16string TenLines() {
  std::u16string text;
  for (char16_t digit = u'0'; digit <= u'9'; ++digit)
    text += u"line " + std::u16string(1, digit) + u"\r\n";
  return text;  // each line 8 units with its break
}

// The expected text is read from the store itself, so it does not pass through the layouts under
// test.
QString LineText(const TextStore& store, std::size_t line) {
  const std::u16string text = store.Text(store.LineStart(line), store.LineLength(line));
  return QString::fromStdU16String(text);
}

TEST(LineLayouts, AnEditLaysOutOnlyTheLinesItChanged) {
  const EditCase cases[] = {
      {"a letter typed in a line", 8 * 3 + 2, 0, u"x"},
      {"a line broken in two", 8 * 3 + 2, 0, u"\r\n"},
      {"two lines joined", 8 * 3 + 6, 2, u""},
      {"three lines removed", 8 * 2, 8 * 3, u""},
      {"lines put before the first", 0, 0, u"a\r\nb\r\n"},
      {"lines appended at the end", 80, 0, u"a\r\nb\r\n"},
      {"lines replaced by more lines", 8 * 4, 8, u"p\r\nq\r\nr\r\n"},
      {"everything replaced", 0, 80, u"new"},
  };
  for (const EditCase& c : cases) {
    TextStore store;
    store.Replace(0, 0, TenLines());
    LineLayouts layouts(store, [] { return qsizetype{0}; });
    layouts.SetFont(QFont(), 7);
    // Layout addresses by old line number. After the edit they are only compared, not followed, as
    // the layout of a changed line may be gone by then.
    std::map<qsizetype, const QTextLayout*> before;
    for (std::size_t line = 0; line < store.LineCount(); ++line)
      before[static_cast<qsizetype>(line)] =
          layouts.Of(static_cast<qsizetype>(line), 0, 0).layout.get();

    // Taken before Replace, or added would come out as 0.
    const auto linesBefore = static_cast<qsizetype>(store.LineCount());
    const auto edit = store.Replace(c.position, c.removed, c.inserted);
    const auto first = static_cast<qsizetype>(store.LineOf(edit.position));
    const auto last = static_cast<qsizetype>(store.LineOf(edit.position + edit.insertedLength));
    const qsizetype added = static_cast<qsizetype>(store.LineCount()) - linesBefore;
    layouts.Edited(first, last, added);

    for (std::size_t line = 0; line < store.LineCount(); ++line) {
      const auto number = static_cast<qsizetype>(line);
      const QTextLayout* laidOut = layouts.Of(number, 0, 0).layout.get();
      EXPECT_EQ(laidOut->text(), LineText(store, line)) << c.name << ", line " << line;
      // A line the edit did not reach keeps its layout.
      const qsizetype old = number < first ? number : number > last ? number - added : -1;
      if (old >= 0) {
        EXPECT_EQ(laidOut, before[old]) << c.name << ", line " << line;
      }
    }
  }
}

TEST(LineLayouts, TheInputMethodsTextIsLaidOutAtTheCaretAndGoesWithIt) {
  TextStore store;
  store.Replace(0, 0, u"ab\r\ncd");
  qsizetype caret = 5;
  LineLayouts layouts(store, [&caret] { return caret; });
  layouts.SetFont(QFont(), 7);
  const QTextLayout* first = layouts.Of(0, 0, 0).layout.get();
  layouts.SetPreedit(QStringLiteral("ж"));
  EXPECT_EQ(layouts.Of(1, 0, 0).layout->preeditAreaText(), QStringLiteral("ж"));
  EXPECT_EQ(layouts.Of(0, 0, 0).layout.get(), first);  // the caret's line only
  // An empty text takes the composed letter away again from the same line.
  layouts.SetPreedit(QString());
  EXPECT_TRUE(layouts.Of(1, 0, 0).layout->preeditAreaText().isEmpty());
}

}  // namespace
