// How long the window stops answering while Ctrl+S saves a long frequency
// list: the longest gap between ticks of a 5 ms timer during one save, and
// the save's whole time, for a workbook and a CSV file. Beside each, the same
// save made on the window's thread, as it was before it had one of its own.
// Then the same for the detail window's words (every column) of a text of
// as many distinct words, at most 250,000 of them.
//   QT_QPA_PLATFORM=offscreen save_gap_bench [rows, 1000000 by default]
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "glossomat/detail/t_detail_form.h"
#include "glossomat/detail/table_saver.h"
#include "glossomat/editor/t_rich_edit.h"
#include "glossomat/files/file_choosers.h"
#include "glossomat/mainform/t_form1.h"
#include "glossomat/reports/frequency_list_file.h"
#include "glossomat/reports/frequency_rows.h"
#include "glossomat/reports/table_grid_file.h"

namespace {

// Distinct Cyrillic words of six letters with falling counts, as the list
// of a huge vocabulary shows them.
QString LongListText(int rows) {
  QString text;
  for (int i = 0; i < rows; ++i) {
    QString word;
    for (int n = i, letter = 0; letter < 6; ++letter, n /= 32) word += QChar(u'а' + n % 32);
    text += word + QStringLiteral(" - ") + QString::number(rows - i) + u'\n';
  }
  return text;
}

// Runs one save and prints its whole time beside the longest gap between
// ticks of a 5 ms timer on the window's thread meanwhile.
void TimeSave(const char* what, bool onWindowThread, const std::function<void()>& save) {
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest = 0;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  clock.start();
  timer.start();
  save();
  const qint64 whole = clock.elapsed();
  longest = std::max(longest, whole - last);
  timer.stop();
  std::printf("%-12s %-20s save %6lld ms, longest gap between ticks %6lld ms\n", what,
              onWindowThread ? "on the window thread" : "on its own thread",
              static_cast<long long>(whole), static_cast<long long>(longest));
}

void Measure(TForm1& form, const QString& path, TableFormat format, const char* name,
             bool onWindowThread) {
  form.SetSaveFileChooser([&](QWidget*) { return TableFileChoice{path, format}; });
  const auto* list = form.findChild<TRichEdit*>(QStringLiteral("RichEdit2"));
  TimeSave(name, onWindowThread, [&] {
    if (onWindowThread) {
      SaveTableFile(path, FrequencyRowsOf(list->WholeText()), format);
    } else {
      form.RichEdit2SaveClick();
      form.ListSaver()->WaitForEnd();
    }
  });
}

// The detail window's words as a grid, read from its view as the window
// reads them: what its save wrote on the window's thread before.
TableGrid WordsGridOf(const TDetailForm& detail) {
  const QAbstractItemModel* words = detail.WordsView()->model();
  TableGrid grid;
  grid.sheetName = QStringLiteral("слова");
  for (int column = 0; column < words->columnCount(); ++column) {
    grid.header.append(words->headerData(column, Qt::Horizontal).toString());
    grid.numeric.append(column != 0);
  }
  for (int row = 0; row < words->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < words->columnCount(); ++column)
      cells.append(words->index(row, column).data().toString());
    grid.rows.append(cells);
  }
  return grid;
}

void MeasureDetail(TDetailForm& detail, const QString& path, TableFormat format, const char* name,
                   bool onWindowThread) {
  detail.SetSaveFileChooser([&](QWidget*) { return TableFileChoice{path, format}; });
  const std::string what = std::string("detail ") + name;
  TimeSave(what.c_str(), onWindowThread, [&] {
    if (onWindowThread) {
      SaveGridFile(path, WordsGridOf(detail), format);
    } else {
      detail.SaveWords();
      detail.Saver()->WaitForEnd();
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  TForm1 form;
  form.show();
  auto* list = form.findChild<TRichEdit*>(QStringLiteral("RichEdit2"));
  const QString text = LongListText(rows);
  list->ReplaceText(text);
  QApplication::processEvents();
  std::printf("%d rows\n", rows);
  QTemporaryDir folder;
  for (const bool onWindowThread : {true, false}) {
    Measure(form, folder.filePath(QStringLiteral("list.xlsx")), TableFormat::kXlsx, "xlsx",
            onWindowThread);
    Measure(form, folder.filePath(QStringLiteral("list.csv")), TableFormat::kCsvSemicolon, "csv",
            onWindowThread);
  }

  // The detail window of a text of that many distinct words (each once).
  const int words = std::min(rows, 250'000);
  QString distinct;
  for (int i = 0; i < words; ++i) {
    for (int n = i, letter = 0; letter < 6; ++letter, n /= 32) distinct += QChar(u'а' + n % 32);
    distinct += u' ';
  }
  TDetailForm detail;
  detail.show();
  QEventLoop filled;
  QObject::connect(&detail, &TDetailForm::Filled, &filled, &QEventLoop::quit);
  detail.ShowText(distinct);
  filled.exec();
  std::printf("detail window: %d words\n", words);
  for (const bool onWindowThread : {true, false}) {
    MeasureDetail(detail, folder.filePath(QStringLiteral("words.xlsx")), TableFormat::kXlsx, "xlsx",
                  onWindowThread);
    MeasureDetail(detail, folder.filePath(QStringLiteral("words.csv")), TableFormat::kCsvSemicolon,
                  "csv", onWindowThread);
  }
  return 0;
}
