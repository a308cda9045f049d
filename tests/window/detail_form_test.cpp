// The «Подробный анализ» window as the user reaches it from the main window.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <functional>

#include <string>
#include <vector>

#include "form_fixture.h"
#include "glossomat/detail/detail_analysis.h"
#include "glossomat/detail/detail_chart.h"
#include "glossomat/detail/detail_phrases.h"
#include "glossomat/detail/t_detail_form.h"
#include "glossomat/detail/table_copier.h"
#include "glossomat/detail/table_saver.h"
#include "workbook_reader.h"

namespace {

class DetailFormTest : public FormTest {
 protected:
  // Analyses the input and opens the window with Ctrl+I, waiting until it is filled.
  TDetailForm* AnalyseAndOpen(const QString& text) {
    Paste(text);
    Click("Button1");
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    TDetailForm* detail = form->DetailForm();
    EXPECT_NE(detail, nullptr);
    if (detail == nullptr) return nullptr;
    EXPECT_TRUE(
        QTest::qWaitFor([detail] { return !detail->IsBusy() && detail->Analysis(); }, 10000));
    QCoreApplication::processEvents();
    return detail;
  }

  static QString SummaryValue(TDetailForm* detail, const QString& name, int column = 1) {
    QTableWidget* summary = detail->Summary();
    for (int row = 0; row < summary->rowCount(); ++row) {
      if (summary->item(row, 0)->text() == name) return summary->item(row, column)->text();
    }
    return QStringLiteral("<none>");
  }
};

TEST_F(DetailFormTest, OpensOnlyAfterAnAnalysisAndIsASecondResizableWindow) {
  QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(form->DetailForm(), nullptr);
  EXPECT_FALSE(ChooseFromContextMenu(Input(), QStringLiteral("Подробный анализ…")));
  form->activateWindow();  // the menu took the window's activation
  static_cast<void>(QTest::qWaitForWindowActive(form.get()));

  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("Мама мыла раму. Кот спал.\nКот ел."));
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->isVisible());
  EXPECT_TRUE(detail->isWindow());
  EXPECT_NE(detail->minimumSize(), detail->maximumSize());
  EXPECT_TRUE(detail->windowTitle().contains(QStringLiteral("последнего анализа")));
  // The main window stays as it was.
  EXPECT_EQ(form->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));

  // Both editors' menus offer it once there is an analysis.
  detail->close();
  form->activateWindow();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ChooseFromContextMenu(Input(), QStringLiteral("Подробный анализ…")));
  EXPECT_TRUE(detail->isVisible());
  detail->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ChooseFromContextMenu(List(), QStringLiteral("Подробный анализ…")));
  EXPECT_TRUE(detail->isVisible());
}

TEST_F(DetailFormTest, SummaryShowsTheMetricsWithOneDecimalAndTheirBands) {
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("Мама мыла раму. Кот спал.\nКот ел."));
  ASSERT_NE(detail, nullptr);
  // 7 words in 3 sentences, 10 syllables: Russian, so Oborneva's formula.
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Язык")), QStringLiteral("русский"));
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Предложений")), QStringLiteral("3"));
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Слогов")), QStringLiteral("10"));
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Слов в предложении")), QStringLiteral("2,3"));
  // The formula gives more than its scale holds; the window shows the scale's end.
  const double ease = 206.835 - 1.3 * 7 / 3 - 60.1 * 10 / 7;
  EXPECT_GT(ease, 100);
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Лёгкость чтения (Оборнева)")),
            QStringLiteral("100,0"));
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Лёгкость чтения (Оборнева)"), 2),
            QStringLiteral("очень легко"));
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Классическая тошнота"), 2),
            QStringLiteral("норма"));
  // кот twice among 7 counted words of 6 distinct: 14.3 %.
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Заспамленность, %")), QStringLiteral("14,3"));
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Заспамленность, %"), 2),
            QStringLiteral("естественный текст"));
}

// What the summary shows a Russian reader: grouped thousands, decimal
// commas, hours past an hour, and the two readability figures within their
// scales; the title counts the text's characters in the right form.
TEST_F(DetailFormTest, SummaryWritesNumbersTheRussianWay) {
  struct Case {
    const char* name;
    QString text;
    QString title;
    QList<std::pair<QString, QString>> values;
  };
  const Case cases[] = {
      {"one letter",
       QStringLiteral("я"),
       QStringLiteral("(1 символ)"),
       {{QStringLiteral("Лёгкость чтения (Оборнева)"), QStringLiteral("100,0")},
        {QStringLiteral("Школьный класс"), QStringLiteral("1,0")},
        {QStringLiteral("Время чтения"), QStringLiteral("меньше 0,1 мин")}}},
      {"past an hour",
       QStringLiteral("Молоко дорогое. ").repeated(6'000),
       QStringLiteral("(96\u00A0000 символов)"),
       {{QStringLiteral("Предложений"), QStringLiteral("6\u00A0000")},
        {QStringLiteral("Слогов"), QStringLiteral("42\u00A0000")},
        {QStringLiteral("Слов в предложении"), QStringLiteral("2,0")},
        {QStringLiteral("Время чтения"), QStringLiteral("1 ч 7 мин")},
        {QStringLiteral("Знаков с пробелами"), QStringLiteral("96\u00A0000")},
        {QStringLiteral("Знаков без пробелов"), QStringLiteral("84\u00A0000")},
        {QStringLiteral("Абзацев"), QStringLiteral("1")},
        {QStringLiteral("Авторских листов"), QStringLiteral("2,4")},
        {QStringLiteral("Слов, встреченных один раз"), QStringLiteral("0 (0,0\u00A0%)")}}},
      {"paragraphs and words used once",
       QStringLiteral("Кот спит.\n\n \nКот ест\u00A0кашу.\n"),
       QStringLiteral("(31 символ)"),
       {{QStringLiteral("Абзацев"), QStringLiteral("2")},
        {QStringLiteral("Знаков с пробелами"), QStringLiteral("23")},
        {QStringLiteral("Знаков без пробелов"), QStringLiteral("19")},
        {QStringLiteral("Слов, встреченных один раз"), QStringLiteral("3 (75,0\u00A0%)")}}},
  };
  for (const Case& c : cases) {
    TDetailForm* detail = AnalyseAndOpen(c.text);
    ASSERT_NE(detail, nullptr) << c.name;
    EXPECT_TRUE(detail->windowTitle().endsWith(c.title))
        << c.name << ": " << detail->windowTitle().toStdString();
    for (const auto& [name, value] : c.values)
      EXPECT_EQ(SummaryValue(detail, name), value) << c.name;
    Input()->selectAll();
    QTest::keyClick(Input(), Qt::Key_Delete);
  }
}

TEST_F(DetailFormTest, WordsSortByEachColumnAndFilter) {
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("б а б в б а ав"));
  ASSERT_NE(detail, nullptr);
  QAbstractItemModel* words = detail->WordsView()->model();
  ASSERT_EQ(words->rowCount(), 2);  // "в" and "а" are stop words: б, ав
  const auto column = [words](int c) {
    QStringList values;
    for (int row = 0; row < words->rowCount(); ++row)
      values << words->index(row, c).data().toString();
    return values;
  };
  EXPECT_EQ(column(0), (QStringList{"б", "ав"}));
  detail->WordsView()->sortByColumn(1, Qt::AscendingOrder);
  EXPECT_EQ(column(0), (QStringList{"ав", "б"}));
  EXPECT_EQ(column(2), (QStringList{"14,29", "42,86"}));  // 1 and 3 of 7 words
  detail->WordsView()->sortByColumn(0, Qt::DescendingOrder);
  EXPECT_EQ(column(0), (QStringList{"б", "ав"}));
  detail->Filter()->setText(QStringLiteral("А"));
  EXPECT_EQ(column(0), (QStringList{"ав"}));
}

// A click on a header, as the user sorts: words in Russian order (ё beside
// е, not after я; Latin after Cyrillic), a count column the most frequent first.
TEST_F(DetailFormTest, HeaderClicksSortWordsAsRussianAndCountsFromTheLargest) {
  TDetailForm* detail =
      AnalyseAndOpen(QStringLiteral("яма ёж ель ели zebra apple ель ель ели Ёлка"));
  ASSERT_NE(detail, nullptr);
  QAbstractItemModel* words = detail->WordsView()->model();
  QHeaderView* header = detail->WordsView()->horizontalHeader();
  const auto clickHeader = [header](int section) {
    const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
  };
  const auto column = [words](int c) {
    QStringList values;
    for (int row = 0; row < words->rowCount(); ++row)
      values << words->index(row, c).data().toString();
    return values;
  };
  clickHeader(0);
  EXPECT_EQ(column(0), (QStringList{"ёж", "ели", "ёлка", "ель", "яма", "apple", "zebra"}));
  clickHeader(1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(column(1).first(), QStringLiteral("3"));
  EXPECT_EQ(column(1).last(), QStringLiteral("1"));
  clickHeader(2);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(column(0).first(), QStringLiteral("ель"));
}

// What the «Слова» tab hands on holds every column it shows, under its
// header: the copy (plain and HTML) and each saved type, a number as the
// type's readers take it.
TEST_F(DetailFormTest, WordsCopyAndSaveCarryEveryColumnWithItsHeader) {
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("б а б в б а ав"));
  ASSERT_NE(detail, nullptr);
  QSignalSpy done(detail->Copier(), &TableCopier::Copied);
  detail->CopyWords();
  ASSERT_TRUE(done.wait());
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  EXPECT_EQ(copied->text(),
            QStringLiteral("Слово\tКоличество\tПлотность, %\nб\t3\t42,86\nав\t1\t14,29\n"));
  EXPECT_TRUE(copied->html().contains(QStringLiteral("<th>Плотность, %</th>")))
      << copied->html().toStdString();
  EXPECT_TRUE(copied->html().contains(QStringLiteral("42,86")));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    TableFormat format;
    QString text;  // empty for the workbook
  };
  const Case cases[] = {
      {"words.csv", TableFormat::kCsvSemicolon,
       QStringLiteral("\uFEFFСлово;Количество;Плотность, %\r\nб;3;42,86\r\nав;1;14,29\r\n")},
      {"words.tsv", TableFormat::kTsv,
       QStringLiteral("Слово\tКоличество\tПлотность, %\nб\t3\t42.86\nав\t1\t14.29\n")},
      {"words.xlsx", TableFormat::kXlsx, {}},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    detail->SetSaveFileChooser([&](QWidget*) { return TableFileChoice{path, c.format}; });
    detail->SaveWords();
    detail->Saver()->WaitForEnd();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    const QByteArray bytes = file.readAll();
    if (!c.text.isEmpty()) {
      EXPECT_EQ(bytes, c.text.toUtf8()) << c.name;
      continue;
    }
    const WorkbookSheet sheet = ReadFirstSheet(bytes);
    ASSERT_TRUE(sheet.readable);
    const QList<QList<WorkbookCell>> expected = {
        {{QStringLiteral("Слово"), false},
         {QStringLiteral("Количество"), false},
         {QStringLiteral("Плотность, %"), false}},
        {{QStringLiteral("б"), false},
         {QStringLiteral("3"), true},
         {QStringLiteral("42.86"), true}},
        {{QStringLiteral("ав"), false},
         {QStringLiteral("1"), true},
         {QStringLiteral("14.29"), true}},
    };
    EXPECT_EQ(sheet.rows, expected);
  }
}

// The top words' labels lie whole inside the chart, for long words too, at
// the chart's smallest size, as the window shows it and as the copied
// picture is drawn.
TEST_F(DetailFormTest, TopWordLabelsLieWholeInsideTheChart) {
  QString text;
  const QStringList words = {QStringLiteral("достопримечательностями"),
                             QStringLiteral("противопоставление"),
                             QStringLiteral("статистиковые"),
                             QStringLiteral("владельцев"),
                             QStringLiteral("ложного"),
                             QStringLiteral("кот")};
  for (int i = 0; i < words.size(); ++i) text += (words[i] + u' ').repeated(10 - i);
  TDetailForm* detail = AnalyseAndOpen(text);
  ASSERT_NE(detail, nullptr);
  TDetailChart* chart = detail->Chart(0);
  for (const QSize size : {chart->minimumSize(), QSize(640, 400), QSize(1200, 800)}) {
    const QRect area(QPoint(0, 0), size);
    const QList<QPolygonF> labels = chart->TopWordLabels(area);
    ASSERT_EQ(labels.size(), words.size());
    for (const QPolygonF& label : labels) {
      EXPECT_TRUE(QRectF(area).contains(label.boundingRect()))
          << size.width() << "x" << size.height() << ": " << label.boundingRect().left() << ","
          << label.boundingRect().bottom();
    }
  }
}

// The summary is handed on as the user chose it: Ctrl+C or the context
// menu's «Копировать» copies the chosen rows whole, as lines of tab-parted
// cells and as an HTML table under the header; with none chosen, all.
TEST_F(DetailFormTest, SummaryRowsAreCopiedWithCtrlCAndTheContextMenu) {
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("Мама мыла раму. Кот спал.\nКот ел."));
  ASSERT_NE(detail, nullptr);
  QTableWidget* summary = detail->Summary();
  detail->Tabs()->setCurrentIndex(0);
  summary->setFocus();
  summary->selectRow(1);
  summary->selectionModel()->select(summary->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QApplication::clipboard()->clear();
  QTest::keyClick(summary, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Предложений\t3\t\nСлогов\t10\t\n"));
  const QString html = QApplication::clipboard()->mimeData()->html();
  EXPECT_TRUE(html.contains(QStringLiteral("<th>Показатель</th>"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("Слогов"))) << html.toStdString();

  QAction* copy = nullptr;
  for (QAction* action : summary->actions())
    if (action->text() == QStringLiteral("Копировать")) copy = action;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(summary->contextMenuPolicy(), Qt::ActionsContextMenu);
  summary->clearSelection();
  copy->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().count(u'\n'), summary->rowCount());
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Язык\tрусский\t\n")));
}

// «Сохранить отчёт…» writes the summary and the words together: one
// workbook of two sheets, or a pair of CSV or TSV files.
TEST_F(DetailFormTest, ReportIsTheSummaryAndTheWordsInOneWorkbookOrAPairOfFiles) {
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("б а б в б а ав"));
  ASSERT_NE(detail, nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString workbook = dir.filePath(QStringLiteral("отчёт.xlsx"));
  detail->SetSaveFileChooser([&](QWidget*) {
    return TableFileChoice{workbook, TableFormat::kXlsx};
  });
  detail->SaveReport();
  detail->Saver()->WaitForEnd();
  QFile file(workbook);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QMap<QString, QByteArray> parts = ZipEntries(file.readAll());
  const QString book = QString::fromUtf8(parts.value(QStringLiteral("xl/workbook.xml")));
  EXPECT_TRUE(book.contains(QStringLiteral("name=\"сводка\""))) << book.toStdString();
  EXPECT_TRUE(book.contains(QStringLiteral("name=\"слова\""))) << book.toStdString();
  EXPECT_TRUE(QString::fromUtf8(parts.value(QStringLiteral("xl/worksheets/sheet2.xml")))
                  .contains(QStringLiteral("42.86")));

  const QString csv = dir.filePath(QStringLiteral("отчёт.csv"));
  detail->SetSaveFileChooser([&](QWidget*) {
    return TableFileChoice{csv, TableFormat::kCsvSemicolon};
  });
  detail->SaveReport();
  detail->Saver()->WaitForEnd();
  QFile summary(csv);
  QFile words(dir.filePath(QStringLiteral("отчёт-слова.csv")));
  ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
  ASSERT_TRUE(words.open(QIODevice::ReadOnly));
  EXPECT_TRUE(summary.readAll().startsWith(
      QStringLiteral("\uFEFFПоказатель;Значение;Оценка\r\nЯзык;русский;").toUtf8()));
  EXPECT_EQ(words.readAll(),
            QStringLiteral("\uFEFFСлово;Количество;Плотность, %\r\nб;3;42,86\r\nав;1;14,29\r\n")
                .toUtf8());
}

// A long list is saved while the window answers: the progress bar shows the
// save and the tables wait for it; Esc or closing the window stops it, and
// the old file stays as it was with no temporary beside it.
TEST_F(DetailFormTest, WordsAreSavedWhileTheWindowAnswers) {
  QString text;
  for (int i = 0; i < 60'000; ++i) {
    QString word;
    for (int n = i, letters = 0; letters < 4; ++letters, n /= 26) word += QChar(u'a' + n % 26);
    text += word + u' ';
  }
  TDetailForm* detail = AnalyseAndOpen(text);
  ASSERT_NE(detail, nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto fileBytes = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  // Saves into `path`, calling `onTick` on each turn of the event loop
  // during the save; the turns the window took while the save ran.
  const auto saveCountingTicks = [&](const QString& path, const std::function<void(int)>& onTick) {
    detail->SetSaveFileChooser([&](QWidget*) { return TableFileChoice{path, TableFormat::kXlsx}; });
    int ticks = 0;
    bool shown = true;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (!detail->Saver()->IsSaving()) return;
      shown =
          shown && !detail->findChild<QProgressBar*>()->isHidden() && !detail->Tabs()->isEnabled();
      onTick(++ticks);
    });
    timer.start(0);
    detail->SaveWords();
    detail->Saver()->WaitForEnd();
    timer.stop();
    EXPECT_TRUE(shown) << "no progress shown, or the tables took commands during the save";
    EXPECT_TRUE(detail->Tabs()->isEnabled());
    return ticks;
  };

  const QString whole = dir.filePath(QStringLiteral("слова.xlsx"));
  EXPECT_GT(saveCountingTicks(whole, [](int) {}), 0);
  const WorkbookSheet sheet = ReadFirstSheet(fileBytes(whole));
  ASSERT_TRUE(sheet.readable);
  EXPECT_EQ(sheet.rows.size(), 60'001);

  const QString old = dir.filePath(QStringLiteral("прежний.xlsx"));
  {
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old words");
  }
  const struct {
    const char* name;
    std::function<void()> stop;
  } stops[] = {
      {"Esc", [&] { QTest::keyClick(detail, Qt::Key_Escape); }},
      {"closing", [&] { detail->close(); }},
  };
  for (const auto& c : stops) {
    SCOPED_TRACE(c.name);
    detail->show();
    detail->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(detail));
    saveCountingTicks(old, [&](int tick) {
      if (tick == 1) c.stop();
    });
    EXPECT_EQ(fileBytes(old), QByteArray("old words")) << c.name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"прежний.xlsx", "слова.xlsx"}))
        << c.name;
  }
}

TEST_F(DetailFormTest, ChoosingAnOccurrenceSelectsItInTheInput) {
  // Line breaks before the occurrences: each is two units of the text.
  const QString text = QStringLiteral("Начало.\n\nКот сидит. Второй КОТ.\nИ третий кот");
  TDetailForm* detail = AnalyseAndOpen(text);
  ASSERT_NE(detail, nullptr);
  detail->Filter()->setText(QStringLiteral("кот"));
  detail->ChooseContextWord(0);
  QAbstractItemModel* context = detail->ContextView()->model();
  ASSERT_EQ(context->rowCount(), 3);
  EXPECT_EQ(context->index(1, 0).data().toString(), QStringLiteral("Начало.↵↵Кот сидит. Второй "));
  EXPECT_EQ(context->index(1, 1).data().toString(), QStringLiteral("КОТ"));
  EXPECT_EQ(context->index(1, 2).data().toString(), QStringLiteral(".↵И третий кот"));
  const QString spoken[] = {QStringLiteral("Кот"), QStringLiteral("КОТ"), QStringLiteral("кот")};
  for (int row = 0; row < 3; ++row) {
    detail->ChooseOccurrence(row);
    EXPECT_EQ(Input()->SelectedText(), spoken[row]) << row;
  }
  EXPECT_EQ(std::min(Input()->CaretPosition(), Input()->AnchorPosition()),
            Input()->WholeText().lastIndexOf(QStringLiteral("кот")));
}

TEST_F(DetailFormTest, ContextIsFortyCharactersOnEachSide) {
  const QString longLeft(60, u'x');
  TDetailForm* detail = AnalyseAndOpen(longLeft + QStringLiteral(" слово ") + longLeft);
  ASSERT_NE(detail, nullptr);
  detail->Filter()->setText(QStringLiteral("слово"));
  detail->ChooseContextWord(0);
  QAbstractItemModel* context = detail->ContextView()->model();
  ASSERT_EQ(context->rowCount(), 1);
  EXPECT_EQ(context->index(0, 0).data().toString().size(), 40);
  EXPECT_EQ(context->index(0, 2).data().toString().size(), 40);
}

TEST_F(DetailFormTest, NoteAppearsWhenTheInputChangesAfterTheAnalysis) {
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("Раз два три."));
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(detail->ChangedNote()->isVisible());
  Input()->setFocus();
  Type(QStringLiteral(" четыре"));
  EXPECT_TRUE(detail->ChangedNote()->isVisible());
  // It keeps showing the analysed text.
  EXPECT_EQ(detail->Analysis()->text, QStringLiteral("Раз два три."));
  Click("Button1");
  EXPECT_TRUE(QTest::qWaitFor([detail] { return !detail->IsBusy(); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_FALSE(detail->ChangedNote()->isVisible());
  EXPECT_EQ(detail->Analysis()->text, QStringLiteral("Раз два три. четыре"));
}

TEST_F(DetailFormTest, ChartsAreDrawnAndCopiedAsPictures) {
  TDetailForm* detail = AnalyseAndOpen(SampleText(50'000));
  ASSERT_NE(detail, nullptr);
  for (int i = 0; i < 3; ++i) {
    const QImage picture = detail->Chart(i)->Picture();
    ASSERT_FALSE(picture.isNull());
    int coloured = 0;
    for (int y = 0; y < picture.height(); y += 2) {
      for (int x = 0; x < picture.width(); x += 2) {
        const QColor c = picture.pixelColor(x, y);
        if (c.blue() > c.red() + 40) ++coloured;  // the bars' and dots' blue
      }
    }
    EXPECT_GT(coloured, 20) << "chart " << i;
    detail->CopyChart(i);
    EXPECT_EQ(QApplication::clipboard()->image().size(), picture.size()) << "chart " << i;
  }
}

// A word's occurrences are found when it is chosen, by looking for its
// first letter in either case: each case is a whole word that folds to it,
// wherever it lies against the blocks of sixteen units the search reads.
TEST(DetailOccurrencesTest, FindsEachWholeWordThatFoldsToIt) {
  const std::u16string blocks = std::u16string(14, u' ') + u"Кот" + std::u16string(13, u'-') +
                                u"кОт" + std::u16string(17, u'.') + u"КОТ";
  struct Case {
    std::u16string text;
    std::u16string word;
    std::vector<std::int32_t> starts;
  };
  const Case cases[] = {
      {u"кот Кот КОТ", u"кот", {0, 4, 8}},
      {u"котик скот кот", u"кот", {11}},         // not a part of a longer word
      {u"ёж Ёж еж", u"ёж", {0, 3}},              // е is a letter of its own
      {u"Cat,cat.CAT;cats", u"cat", {0, 4, 8}},  // Latin as Russian
      {u"écat caté cat", u"cat", {10}},          // é is a letter, and so joins words
      {u"кот­кот кот", u"кот", {8}},             // so is the soft hyphen
      {u"1кот2", u"кот", {1}},                   // digits are not
      {u"Éclair éclair", u"éclair", {7}},        // a capital outside A .. Z and А .. Я stays
      {blocks, u"кот", {14, 30, 50}},
      {u"ко", u"кот", {}},
      {u"", u"кот", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindOccurrences(c.text, c.word), c.starts)
        << QString::fromStdU16String(c.text).toStdString();
  }
}

// On a real text each listed word is found as often as the list counts it:
// the most frequent ones and a spread of the rest, down to words seen once.
TEST(DetailOccurrencesTest, EachWordIsFoundAsOftenAsTheListCountsIt) {
  const DetailAnalysis analysis = BuildDetailAnalysis(
      SampleText(300'000) + QStringLiteral(" Ёлка ёлка. Tree TREES."), [](int) {});
  ASSERT_GT(analysis.WordCount(), 1000u);
  for (std::size_t i = 0; i < analysis.WordCount(); i += i < 200 ? 1 : 97) {
    const std::vector<std::int32_t> starts = analysis.Occurrences(i);
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(analysis.Count(i)))
        << analysis.WordText(i).toStdString();
    const QString shown = analysis.text.mid(starts.front(), analysis.WordText(i).size()).toLower();
    EXPECT_EQ(shown, analysis.WordText(i).toLower());
  }
}

// Closing the window while its analysis runs stops it: nothing of that
// text is shown, and it is analysed anew when the window opens again. The
// window going away with the main window mid-analysis waits for its work,
// which touches nothing of it (the sanitizer builds would see it).
TEST_F(DetailFormTest, ClosingItMidAnalysisStopsTheAnalysis) {
  Input()->setPlainText(BigText());
  Click("Button1");
  QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
  TDetailForm* detail = form->DetailForm();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->IsBusy());
  QSignalSpy filled(detail, &TDetailForm::Filled);
  detail->close();
  ASSERT_TRUE(QTest::qWaitFor([detail] { return !detail->IsBusy(); }, 30'000));
  QCoreApplication::processEvents();
  EXPECT_EQ(filled.count(), 0);
  EXPECT_EQ(detail->Analysis(), nullptr);

  form->DetailClick();
  ASSERT_TRUE(detail->IsBusy());
  ASSERT_TRUE(filled.wait(30'000));
  ASSERT_NE(detail->Analysis(), nullptr);
  EXPECT_EQ(detail->Analysis()->text.size(), BigText().size());

  ActivateForm();
  Input()->setFocus();
  Type(QStringLiteral(" ещё"));
  Click("Button1");  // the window shown takes the new text
  ASSERT_TRUE(detail->IsBusy());
  form.reset();
}

// The work stops at its next step once asked to, by DetailWorkStopped, and
// tells no further progress.
TEST(DetailWorkTest, AStopAskedForEndsTheWork) {
  const QString text = SampleText(3'000'000);
  const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                 static_cast<std::size_t>(text.size()));
  const struct {
    const char* name;
    std::function<void(const std::function<void(int)>&, const std::function<bool()>&)> work;
  } cases[] = {
      {"the analysis", [&](const auto& progress,
                           const auto& stopped) { BuildDetailAnalysis(text, progress, stopped); }},
      {"the phrases", [&](const auto& progress,
                          const auto& stopped) { BuildDetailPhrases(view, progress, stopped); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> shown{-1};
    std::atomic<bool> stop{false};
    const auto progress = [&](int percent) {
      shown = percent;
      if (percent >= 1) stop = true;  // asked for once the work is under way
    };
    EXPECT_THROW(c.work(progress, [&] { return stop.load(); }), DetailWorkStopped);
    EXPECT_LT(shown.load(), 100);
  }
}

}  // namespace
