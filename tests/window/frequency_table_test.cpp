// The frequency list as a table: its rows, the HTML table on the clipboard,
// and the CSV and TSV files of "Сохранить список…".
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "form_fixture.h"
#include "frequency_list_file.h"
#include "frequency_rows.h"

namespace {

struct RowsCase {
  const char* name;
  QString text;
  QList<FrequencyRow> rows;
};

TEST(FrequencyRows, ReadTheListsLines) {
  const RowsCase cases[] = {
      {"entries", QStringLiteral("мама - 12\ncat - 1\n"), {{"мама", "12"}, {"cat", "1"}}},
      {"crlf and no final break",
       QStringLiteral("мама - 2\r\nкот - 1"),
       {{"мама", "2"}, {"кот", "1"}}},
      {"the last separator counts", QStringLiteral("a - b - 3\n"), {{"a - b", "3"}}},
      {"negative count", QStringLiteral("x - -5\n"), {{"x", "-5"}}},
      {"edited lines keep their text",
       QStringLiteral("правка\nx - 5a\n - \n\n"),
       {{"правка", ""}, {"x - 5a", ""}, {" - ", ""}, {"", ""}}},
      {"empty list", QString(), {}},
  };
  for (const RowsCase& c : cases) EXPECT_EQ(FrequencyRowsOf(c.text), c.rows) << c.name;
}

const QList<FrequencyRow> kAwkwardRows = {
    {"мама", "3"}, {"a,b", "2"}, {"say \"hi\"", "1"}, {"two\nlines", ""}, {"tab\there", "-1"}};

TEST(FrequencyListFile, CsvIsQuotedUtf8WithAMark) {
  const QByteArray expected =
      "\xEF\xBB\xBF"
      "word,count\r\n"
      "\xD0\xBC\xD0\xB0\xD0\xBC\xD0\xB0,3\r\n"  // мама
      "\"a,b\",2\r\n"
      "\"say \"\"hi\"\"\",1\r\n"
      "\"two\nlines\",\r\n"
      "tab\there,-1\r\n";
  EXPECT_EQ(TableFileBytes(kAwkwardRows, TableFormat::kCsv), expected);
}

TEST(FrequencyListFile, TsvIsTheCommandLinesFormat) {
  const QByteArray expected =
      "word\tcount\n"
      "\xD0\xBC\xD0\xB0\xD0\xBC\xD0\xB0\t3\n"
      "a,b\t2\n"
      "say \"hi\"\t1\n"
      "two lines\t\n"
      "tab here\t-1\n";
  EXPECT_EQ(TableFileBytes(kAwkwardRows, TableFormat::kTsv), expected);
}

TEST(FrequencyListFile, FormatFollowsTheExtension) {
  EXPECT_EQ(TableFormatOf(QStringLiteral("/tmp/list.csv")), TableFormat::kCsv);
  EXPECT_EQ(TableFormatOf(QStringLiteral("/tmp/list.TSV")), TableFormat::kTsv);
  EXPECT_EQ(TableFormatOf(QStringLiteral("list.tab")), TableFormat::kTsv);
  EXPECT_EQ(TableFormatOf(QStringLiteral("list.tsv.txt")), TableFormat::kCsv);
  EXPECT_EQ(TableFormatOf(QStringLiteral("list")), TableFormat::kCsv);
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

TEST(FrequencyListFile, SaveReplacesTheFileWholeOrNotAtAll) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("список.tsv"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100'000, 'x'));  // longer than the new content
  }
  EXPECT_EQ(SaveTableFile(path, kAwkwardRows), QString());
  EXPECT_EQ(FileBytes(path), TableFileBytes(kAwkwardRows, TableFormat::kTsv));

  // Failures give a reason and leave nothing behind, no temporary file either.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a folder.csv")));
  EXPECT_FALSE(SaveTableFile(dir.filePath(QStringLiteral("a folder.csv")), kAwkwardRows).isEmpty());
  EXPECT_FALSE(
      SaveTableFile(dir.filePath(QStringLiteral("missing/list.csv")), kAwkwardRows).isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({QStringLiteral("a folder.csv"), QStringLiteral("список.tsv")}));
}

// The table a spreadsheet builds from the HTML: Qt's HTML reader turns
// <table> into rows and cells as a spreadsheet's paste does.
QList<QStringList> TableCellsOfHtml(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  QList<QStringList> cells;
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (table == nullptr) continue;
    for (int row = 0; row < table->rows(); ++row) {
      QStringList rowCells;
      for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        rowCells.append(cursor.selectedText());
      }
      cells.append(rowCells);
    }
  }
  return cells;
}

TEST_F(FormTest, CopiedListIsATwoColumnTableForSpreadsheets) {
  Paste(QStringLiteral("Кот, кот и cat: 12 котов; кот."));
  Click("Button1");
  List()->moveCursor(QTextCursor::End);
  List()->insertPlainText(QStringLiteral("<b>&amp; - 7\n"));  // an edit, with markup in it
  Click("Button3");
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  EXPECT_EQ(mime->text(), QStringLiteral("кот - 3\ncat - 1\nкотов - 1\n<b>&amp; - 7\n"));
  ASSERT_TRUE(mime->hasHtml());
  const QList<QStringList> cells = TableCellsOfHtml(mime->html());
  const QList<QStringList> expected = {{QStringLiteral("кот"), QStringLiteral("3")},
                                       {QStringLiteral("cat"), QStringLiteral("1")},
                                       {QStringLiteral("котов"), QStringLiteral("1")},
                                       {QStringLiteral("<b>&amp;"), QStringLiteral("7")}};
  EXPECT_EQ(cells, expected);
  // The counts are whole numbers as they stand, so a spreadsheet takes them as numbers.
  for (const QStringList& row : cells) {
    bool isNumber = false;
    row.at(1).toInt(&isNumber);
    EXPECT_TRUE(isNumber) << row.at(1).toStdString();
  }
}

TEST_F(FormTest, ListIsSavedFromItsContextMenu) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("частотность.csv"));
  int asked = 0;
  form->SetSaveFileChooser([&](QWidget*) {
    ++asked;
    return path;
  });
  Paste(QStringLiteral("Мама мыла раму, мама."));
  Click("Button1");
  ASSERT_TRUE(ChooseFromContextMenu(List(), QStringLiteral("Сохранить список…")));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FileBytes(path), QByteArray("\xEF\xBB\xBFword,count\r\n") +
                                 QStringLiteral("мама,2\r\nмыла,1\r\nраму,1\r\n").toUtf8());

  // Cancelled: nothing written, no message.
  form->SetSaveFileChooser([](QWidget*) { return QString(); });
  const ShownMessage cancelled =
      MessageShownBy([&] { ChooseFromContextMenu(List(), QStringLiteral("Сохранить список…")); });
  EXPECT_TRUE(cancelled.text.isEmpty());

  // A folder in the way: a message names the file, and the folder stays.
  const QString blocked = dir.filePath(QStringLiteral("занято.csv"));
  ASSERT_TRUE(QDir().mkdir(blocked));
  form->SetSaveFileChooser([&](QWidget*) { return blocked; });
  const ShownMessage failed =
      MessageShownBy([&] { ChooseFromContextMenu(List(), QStringLiteral("Сохранить список…")); });
  EXPECT_EQ(failed.name, QStringLiteral("SaveListMessage"));
  EXPECT_TRUE(failed.text.contains(QDir::toNativeSeparators(blocked))) << failed.text.toStdString();
  EXPECT_TRUE(QFileInfo(blocked).isDir());
}

}  // namespace
