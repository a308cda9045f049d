// The frequency list as a table: its rows, the HTML table on the clipboard,
// and the workbook, CSV and TSV files of "Сохранить список…".
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <cerrno>
#include <clocale>
#include <string>

#include "form_fixture.h"
#include "glossomat/detail/table_saver.h"
#include "glossomat/engine/engine.h"
#include "glossomat/reports/file_into_place.h"
#include "glossomat/reports/frequency_list_file.h"
#include "glossomat/reports/frequency_list_text.h"
#include "glossomat/reports/frequency_rows.h"
#include "glossomat/reports/frequency_workbook.h"
#include "workbook_reader.h"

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

// Lines an edit of the list can bring that a spreadsheet would take for formulas.
const QList<FrequencyRow> kFormulaRows = {{"=1+1", "1"},    {"+7", "2"},  {"-cmd", "3"},
                                          {"@SUM(A1)", ""}, {"a=b", "4"}, {"x", "-5"}};

QByteArray Utf8(const char* text) {
  return QByteArray(text);
}

struct TextFormatCase {
  const char* name;
  QList<FrequencyRow> rows;
  TableFormat format;
  QByteArray bytes;
};

// The list as the window writes it into the list editor: the engine's lines
// of the same table, each ended by CR LF, unit for unit; counts of one to
// five digits, words inside and past the eight units the table keeps first.
TEST(FrequencyListText, WrittenListIsTheEnginesLines) {
  std::u16string text;
  const std::pair<std::u16string, int> words[] = {{u"x", 1},   {u"yy", 9},    {u"длинноеслово", 10},
                                                  {u"zz", 99}, {u"кот", 100}, {u"q", 12345}};
  for (const auto& [word, count] : words) {
    for (int i = 0; i < count; ++i) text += word + u" ";
  }
  for (const bool ordered : {false, true}) {
    glossomat::TWordFreqList table;
    glossomat::AnalyzeText(text, table, [](int) {});
    if (ordered) table.OrderByCount([](int) {});
    std::u16string expected;
    for (const std::u16string_view line : table.RenderLines())
      expected.append(line).append(u"\r\n");
    const qsizetype length = FrequencyListLength(table);
    ASSERT_EQ(length, static_cast<qsizetype>(expected.size()));
    std::u16string written(expected.size() + 1, u'#');  // one unit past the end stays
    WriteFrequencyList(table, written.data());
    EXPECT_EQ(written, expected + u"#");
  }
  glossomat::TWordFreqList empty;
  EXPECT_EQ(FrequencyListLength(empty), 0);
}

TEST(FrequencyListFile, TextFormatsQuoteSeparateAndGuardTheirCells) {
  const QByteArray bom = "\xEF\xBB\xBF";
  const TextFormatCase cases[] = {
      {"csv with semicolons", kAwkwardRows, TableFormat::kCsvSemicolon,
       bom + QStringLiteral("слово;количество\r\n"
                            "мама;3\r\n"
                            "a,b;2\r\n"
                            "\"say \"\"hi\"\"\";1\r\n"
                            "\"two\nlines\";\r\n"
                            "tab\there;-1\r\n")
                 .toUtf8()},
      {"csv with commas", kAwkwardRows, TableFormat::kCsvComma,
       bom + QStringLiteral("слово,количество\r\n"
                            "мама,3\r\n"
                            "\"a,b\",2\r\n"
                            "\"say \"\"hi\"\"\",1\r\n"
                            "\"two\nlines\",\r\n"
                            "tab\there,-1\r\n")
                 .toUtf8()},
      {"tsv as the command line writes it", kAwkwardRows, TableFormat::kTsv,
       QStringLiteral("word\tcount\n"
                      "мама\t3\n"
                      "a,b\t2\n"
                      "say \"hi\"\t1\n"
                      "two lines\t\n"
                      "tab here\t-1\n")
           .toUtf8()},
      {"csv: formulas become text, a negative count stays a number", kFormulaRows,
       TableFormat::kCsvSemicolon,
       bom + Utf8("\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE;"  // слово
                  "\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB8\xD1\x87\xD0\xB5\xD1\x81\xD1\x82"
                  "\xD0\xB2\xD0\xBE\r\n"  // количество
                  "'=1+1;1\r\n'+7;2\r\n'-cmd;3\r\n'@SUM(A1);\r\na=b;4\r\nx;-5\r\n")},
      {"csv: a guarded cell is still quoted",
       {{"=a,b", "1"}},
       TableFormat::kCsvComma,
       bom + QStringLiteral("слово,количество\r\n\"'=a,b\",1\r\n").toUtf8()},
      {"tsv: formulas become text", kFormulaRows, TableFormat::kTsv,
       Utf8("word\tcount\n'=1+1\t1\n'+7\t2\n'-cmd\t3\n'@SUM(A1)\t\na=b\t4\nx\t-5\n")},
      {"no rows: the header alone",
       {},
       TableFormat::kCsvComma,
       bom + QStringLiteral("слово,количество\r\n").toUtf8()},
  };
  for (const TextFormatCase& c : cases)
    EXPECT_EQ(TableTextBytes(c.rows, c.format), c.bytes) << c.name;
}

TEST(FrequencyListFile, FormatFollowsTheExtensionThenTheChosenType) {
  using enum TableFormat;
  const struct {
    const char* name;
    TableFormat chosen;
    TableFormat expected;
  } cases[] = {
      {"/tmp/list.xlsx", kCsvComma, kXlsx},
      {"/tmp/list.XLSX", kTsv, kXlsx},
      {"/tmp/list.csv", kCsvComma, kCsvComma},
      {"/tmp/list.csv", kCsvSemicolon, kCsvSemicolon},
      {"/tmp/list.csv", kXlsx, kCsvSemicolon},
      {"/tmp/list.csv", kTsv, kCsvSemicolon},
      {"/tmp/list.TSV", kXlsx, kTsv},
      {"list.tab", kCsvComma, kTsv},
      {"list.tsv.txt", kCsvComma, kCsvComma},
      {"list.txt", kXlsx, kXlsx},
      {"list", kTsv, kTsv},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TableFormatOf(QString::fromUtf8(c.name), c.chosen), c.expected)
        << c.name << " chosen " << static_cast<int>(c.chosen);
  }
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

WorkbookCell Text(const QString& text) {
  return {text, false};
}
WorkbookCell Number(const char* value) {
  return {QString::fromLatin1(value), true};
}

TEST(FrequencyListFile, WorkbookHoldsWordsAsTextAndCountsAsNumbers) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("частотность.xlsx"));
  const QList<FrequencyRow> rows = {
      {"мама", "3"},  {"true", "2"}, {"0042", "1"}, {"=1+1", "1"},
      {"правка", ""}, {"", "7"},     {"x", "-5"},   {"big", "99999999999999999999"}};
  ASSERT_EQ(SaveTableFile(path, rows, TableFormat::kXlsx), QString());
  const WorkbookSheet sheet = ReadFirstSheet(FileBytes(path));
  ASSERT_TRUE(sheet.readable);
  const QList<QList<WorkbookCell>> expected = {
      {Text("слово"), Text("количество")},
      {Text("мама"), Number("3")},
      {Text("true"), Number("2")},  // a word, not a truth value
      {Text("0042"), Number("1")},  // a word, not a number
      {Text("=1+1"), Number("1")},  // text, never a formula
      {Text("правка")},
      {{}, Number("7")},
      {Text("x"), Number("-5")},
      {Text("big"), Text("99999999999999999999")},  // past what a number holds exactly
  };
  EXPECT_EQ(sheet.rows, expected);
  EXPECT_FALSE(sheet.sheetXml.contains("<f>"));
  // The header's row is frozen and bold; the words' column is widened.
  EXPECT_TRUE(sheet.sheetXml.contains(
      R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"))
      << sheet.sheetXml.toStdString();
  EXPECT_TRUE(sheet.stylesXml.contains("<b/>"));
  EXPECT_TRUE(sheet.sheetXml.contains(R"(<col min="1" max="1")"));
}

// Restores the process's locale when the test leaves.
struct ProcessLocale {
  std::string saved = std::setlocale(LC_ALL, nullptr);
  ~ProcessLocale() { std::setlocale(LC_ALL, saved.c_str()); }
};

// A workbook's parts as a spreadsheet program reads them: every number in
// the XML with a full stop, the same parts whatever locale the program runs
// under (Qt takes the user's from the environment, and the C library's
// printf follows it).
TEST(FrequencyListFile, WorkbookIsTheSameUnderEveryLocale) {
  const ProcessLocale restore;
  const QList<FrequencyRow> rows = {{"мама", "3"}, {"очень-длинное-слово", "1"}};
  const QRegularExpression decimalComma(QStringLiteral(R"re(="-?\d+,\d+")re"));
  QMap<QString, QByteArray> inC;
  for (const char* locale : {"C", "ru_RU.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
        << locale << " is missing: scripts/install-deps.sh generates it";
    const FrequencyWorkbook workbook = FrequencyWorkbookBytes(rows);
    ASSERT_TRUE(workbook.failure.isEmpty()) << workbook.failure.toStdString();
    QMap<QString, QByteArray> parts = ZipEntries(workbook.bytes);
    parts.remove(QStringLiteral("docProps/core.xml"));  // holds the time of writing
    ASSERT_TRUE(parts.contains(QStringLiteral("xl/worksheets/sheet1.xml"))) << locale;
    for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
      EXPECT_FALSE(QString::fromUtf8(part.value()).contains(decimalComma))
          << locale << ": " << part.key().toStdString() << ": " << part.value().toStdString();
    }
    if (inC.isEmpty())
      inC = parts;
    else
      EXPECT_EQ(parts, inC) << locale;
  }
}

TEST(FrequencyListFile, WorkbookPastTheSheetsLimitsIsRefusedNotCut) {
  const QList<FrequencyRow> longCell = {{QString(32'768, u'ж'), "1"}};
  const FrequencyWorkbook tooLong = FrequencyWorkbookBytes(longCell);
  EXPECT_TRUE(tooLong.bytes.isEmpty());
  EXPECT_TRUE(tooLong.failure.contains(QStringLiteral("32\u00A0767 символов")))
      << tooLong.failure.toStdString();
  EXPECT_TRUE(FrequencyWorkbookBytes({{QString(32'767, u'ж'), "1"}}).failure.isEmpty());

  const QList<FrequencyRow> tooMany(1'048'576, FrequencyRow{"a", "1"});
  const FrequencyWorkbook refused = FrequencyWorkbookBytes(tooMany);
  EXPECT_TRUE(refused.bytes.isEmpty());
  EXPECT_TRUE(refused.failure.contains(QStringLiteral(
      "1\u00A0048\u00A0576 строк, а лист Excel вмещает не больше 1\u00A0048\u00A0575 строк")))
      << refused.failure.toStdString();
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
  EXPECT_EQ(SaveTableFile(path, kAwkwardRows, TableFormat::kTsv), QString());
  EXPECT_EQ(FileBytes(path), TableTextBytes(kAwkwardRows, TableFormat::kTsv));

  // Failures give a reason and leave nothing behind, no temporary file either.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a folder.csv")));
  for (const TableFormat format : {TableFormat::kCsvComma, TableFormat::kXlsx}) {
    EXPECT_FALSE(SaveTableFile(dir.filePath(QStringLiteral("a folder.csv")), kAwkwardRows, format)
                     .isEmpty());
    EXPECT_FALSE(
        SaveTableFile(dir.filePath(QStringLiteral("missing/list.csv")), kAwkwardRows, format)
            .isEmpty());
  }
  EXPECT_FALSE(SaveTableFile(path, {{QString(40'000, u'ж'), "1"}}, TableFormat::kXlsx).isEmpty());
  EXPECT_EQ(FileBytes(path), TableTextBytes(kAwkwardRows, TableFormat::kTsv));  // kept as it was
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({QStringLiteral("a folder.csv"), QStringLiteral("список.tsv")}));
}

// A folder of the build's own for a test's files.
QString TestFolder(const char* name) {
  const QString path = QStringLiteral(GLOSSOMAT_TEST_TMP "/") + QString::fromUtf8(name);
  QDir(path).removeRecursively();
  QDir().mkpath(path);
  return path;
}

QStringList EntriesOf(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A failed save says in Russian which folder and why, as the error number
// the system gave; every saved format the same way.
TEST(FrequencyListFile, FailuresNameTheFolderAndTheCause) {
  const QString dir = TestFolder("save_failures");
  ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("папка.csv")));
  const QString missing = dir + QStringLiteral("/нет такой");
  const struct {
    const char* what;
    QString target;
    QString reason;
  } cases[] = {
      {"a folder that is not there", missing + QStringLiteral("/список.csv"),
       QStringLiteral("Папки «%1» нет.").arg(missing)},
      {"a folder in the file's place", dir + QStringLiteral("/папка.csv"),
       QStringLiteral("В папке «%1» на месте файла — папка с тем же именем.").arg(dir)},
  };
  for (const auto& c : cases) {
    for (const TableFormat format : {TableFormat::kCsvSemicolon, TableFormat::kXlsx}) {
      EXPECT_EQ(SaveTableFile(c.target, kAwkwardRows, format), c.reason)
          << c.what << ", format " << static_cast<int>(format);
    }
  }
  EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("папка.csv")});
  // Each cause a save meets has its own words, naming the folder.
  QStringList reasons;
  for (const int error : {ENOSPC, EDQUOT, EROFS, EACCES, EIO}) {
    const QString reason = SaveErrorReason(error, QStringLiteral("/мой/диск"));
    EXPECT_TRUE(reason.contains(QStringLiteral("«/мой/диск»"))) << reason.toStdString();
    EXPECT_FALSE(reasons.contains(reason)) << reason.toStdString();
    reasons.append(reason);
  }
}

// The workbook's temporary files lie beside the target, not in the system's
// temporary folder, which may be full, read-only or missing.
TEST(FrequencyListFile, WorkbookNeedsNoSystemTemporaryFolder) {
  const QString dir = TestFolder("workbook_beside");
  const QString notAFolder = dir + QStringLiteral("/не папка");
  ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
  const QByteArray saved = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(notAFolder));
  const QString reason =
      SaveTableFile(dir + QStringLiteral("/список.xlsx"), kAwkwardRows, TableFormat::kXlsx);
  saved.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved);
  EXPECT_EQ(reason, QString());
  EXPECT_EQ(EntriesOf(dir),
            QStringList({QStringLiteral("не папка"), QStringLiteral("список.xlsx")}));
  EXPECT_TRUE(ReadFirstSheet(FileBytes(dir + QStringLiteral("/список.xlsx"))).readable);
}

// Run by ctest under strace with every fdatasync failing (the error's name
// in GLOSSOMAT_FAILED_SYNC): the save fails, and the old file stays.
TEST(FrequencyListFile, AFailedSyncIsAFailedSave) {
  const QByteArray injected = qgetenv("GLOSSOMAT_FAILED_SYNC");
  if (injected.isEmpty()) GTEST_SKIP() << "runs under strace's fault injection only";
  const int error = injected == "ENOSPC" ? ENOSPC : EIO;
  // A folder for each error, as ctest runs them side by side.
  const QString dir = TestFolder(("failed_sync_" + injected).constData());
  for (const char* name : {"список.tsv", "список.xlsx"}) {
    const QString path = dir + u'/' + QString::fromUtf8(name);
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("прежний");
    }
    EXPECT_EQ(SaveTableFile(path, kAwkwardRows, TableFormatOf(path, TableFormat::kTsv)),
              SaveErrorReason(error, dir) + QStringLiteral(" Прежний файл остался как был."))
        << name;
    EXPECT_EQ(FileBytes(path), QByteArray("прежний")) << name;
  }
  EXPECT_EQ(EntriesOf(dir),
            QStringList({QStringLiteral("список.tsv"), QStringLiteral("список.xlsx")}));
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

TEST_F(FormTest, ListIsSavedFromItsContextMenuAndCtrlS) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("частотность.csv"));
  int asked = 0;
  form->SetSaveFileChooser([&](QWidget*) {
    ++asked;
    return TableFileChoice{path, TableFormat::kCsvSemicolon};
  });
  Paste(QStringLiteral("Мама мыла раму, мама."));
  Click("Button1");
  ASSERT_TRUE(ChooseFromContextMenu(List(), QStringLiteral("Сохранить список…")));
  form->ListSaver()->WaitForEnd();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FileBytes(path),
            QByteArray("\xEF\xBB\xBF") +
                QStringLiteral("слово;количество\r\nмама;2\r\nмыла;1\r\nраму;1\r\n").toUtf8());

  // Ctrl+S from the input: the same command, here as a workbook.
  const QString workbook = dir.filePath(QStringLiteral("частотность.xlsx"));
  form->SetSaveFileChooser([&](QWidget*) {
    ++asked;
    return TableFileChoice{workbook, TableFormat::kXlsx};
  });
  ActivateForm();  // the menu took the activation away
  Input()->setFocus();
  QTest::keyClick(Input(), Qt::Key_S, Qt::ControlModifier);
  form->ListSaver()->WaitForEnd();
  EXPECT_EQ(asked, 2);
  const WorkbookSheet sheet = ReadFirstSheet(FileBytes(workbook));
  ASSERT_EQ(sheet.rows.size(), 4);
  EXPECT_EQ(sheet.rows[1], QList<WorkbookCell>({{QStringLiteral("мама"), false}, {"2", true}}));

  // Cancelled: nothing written, no message.
  form->SetSaveFileChooser([](QWidget*) { return TableFileChoice{}; });
  const ShownMessage cancelled =
      MessageShownBy([&] { ChooseFromContextMenu(List(), QStringLiteral("Сохранить список…")); });
  EXPECT_TRUE(cancelled.text.isEmpty());

  // A folder in the way: a message names the file, and the folder stays.
  const QString blocked = dir.filePath(QStringLiteral("занято.csv"));
  ASSERT_TRUE(QDir().mkdir(blocked));
  form->SetSaveFileChooser([&](QWidget*) {
    return TableFileChoice{blocked, TableFormat::kCsvComma};
  });
  const ShownMessage failed = MessageShownBy([&] {
    ChooseFromContextMenu(List(), QStringLiteral("Сохранить список…"));
    form->ListSaver()->WaitForEnd();
  });
  EXPECT_EQ(failed.name, QStringLiteral("SaveListMessage"));
  EXPECT_TRUE(failed.text.contains(QDir::toNativeSeparators(blocked))) << failed.text.toStdString();
  EXPECT_TRUE(QFileInfo(blocked).isDir());
}

// A list long enough that its workbook takes a good part of a second:
// distinct six-letter words with falling counts.
QString LongListText(int rows) {
  QString text;
  for (int i = 0; i < rows; ++i) {
    QString word;
    for (int n = i, letter = 0; letter < 6; ++letter, n /= 32) word += QChar(u'а' + n % 32);
    text += word + QStringLiteral(" - ") + QString::number(rows - i) + u'\n';
  }
  return text;
}

TEST_F(FormTest, ListIsSavedWhileTheWindowAnswersAndAStopKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  List()->ReplaceText(LongListText(100'000));
  const QList<FrequencyRow> rows = FrequencyRowsOf(List()->WholeText());
  ActivateForm();
  // Ticks of a timer count the times the window's events were handled
  // during the save; on each, `onTick` sees the tick's number.
  const auto saveCountingTicks = [&](const QString& path, TableFormat format,
                                     const std::function<void(int)>& onTick) {
    form->SetSaveFileChooser([=](QWidget*) { return TableFileChoice{path, format}; });
    int ticks = 0;
    bool runShown = true;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      // While the save runs; a tick in the same turn as its end may follow it.
      runShown = runShown && (form->IsAnalysing() || !form->ListSaver()->IsSaving());
      onTick(++ticks);
    });
    timer.start(0);
    const ShownMessage message = MessageShownBy([&] {
      form->RichEdit2SaveClick();
      form->ListSaver()->WaitForEnd();
    });
    timer.stop();
    EXPECT_EQ(message.text, QString());
    EXPECT_TRUE(runShown) << "the window took other commands during the save";
    EXPECT_FALSE(form->IsAnalysing());
    return ticks;
  };

  // Saved to the end: the same bytes as the list's text gives, the same sheet.
  const QString tsv = dir.filePath(QStringLiteral("список.tsv"));
  EXPECT_GT(saveCountingTicks(tsv, TableFormat::kTsv, [](int) {}), 0);
  EXPECT_EQ(FileBytes(tsv), TableTextBytes(rows, TableFormat::kTsv));
  const QString workbook = dir.filePath(QStringLiteral("список.xlsx"));
  EXPECT_GT(saveCountingTicks(workbook, TableFormat::kXlsx, [](int) {}), 0);
  const WorkbookSheet sheet = ReadFirstSheet(FileBytes(workbook));
  ASSERT_EQ(sheet.rows.size(), rows.size() + 1);
  EXPECT_EQ(sheet.rows.last(), QList<WorkbookCell>({{rows.last().word, false}, {"1", true}}));

  // Stopped on the first tick, by Esc or by closing the window: the old file
  // stays as it was, no temporary beside it; a close waits for the stop.
  const QString old = dir.filePath(QStringLiteral("прежний.xlsx"));
  {
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old list");
  }
  const struct {
    const char* name;
    std::function<void()> stop;
    bool windowOpen;
  } stops[] = {
      {"Esc", [&] { QTest::keyClick(form.get(), Qt::Key_Escape); }, true},
      {"closing", [&] { form->close(); }, false},
  };
  for (const auto& c : stops) {
    saveCountingTicks(old, TableFormat::kXlsx, [&](int tick) {
      if (tick == 1) c.stop();
    });
    EXPECT_EQ(FileBytes(old), QByteArray("old list")) << c.name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"прежний.xlsx", "список.tsv", "список.xlsx"}))
        << c.name;
    EXPECT_EQ(form->isVisible(), c.windowOpen) << c.name;
  }
}

}  // namespace
