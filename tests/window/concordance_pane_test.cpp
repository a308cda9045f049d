// «В контексте» and «Сочетания» of the «Подробный анализ» window, offscreen:
// the concordance's columns and marks, its search, sorting, copies and
// files, and the collocates' figures against a text worked by hand.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include "form_fixture.h"
#include "glossomat/detail/kwic_model.h"
#include "glossomat/detail/t_collocates_pane.h"
#include "glossomat/detail/t_concordance_pane.h"
#include "glossomat/detail/t_detail_form.h"
#include "glossomat/detail/table_saver.h"
#include "workbook_reader.h"

namespace {

class ConcordancePaneTest : public FormTest {
 protected:
  TDetailForm* AnalyseAndOpen(const QString& text) {
    Paste(text);
    Click("Button1");
    form->DetailClick();
    TDetailForm* detail = form->DetailForm();
    EXPECT_NE(detail, nullptr);
    if (detail == nullptr) return nullptr;
    EXPECT_TRUE(
        QTest::qWaitFor([detail] { return !detail->IsBusy() && detail->Analysis(); }, 10000));
    detail->Tabs()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    return detail;
  }

  static QStringList Column(QAbstractItemModel* model, int column) {
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row) {
      cells << model->index(row, column).data().toString();
    }
    return cells;
  }
};

// Words at the text's edges, a line break, the text's own ellipsis.
const QString kWindows =
    QStringLiteral("Окно, ёж! Ель окно. Zoo окно ежа; Ежа окно…\nЯма окно ёж окно");

TEST_F(ConcordancePaneTest, LinesFillThePaneWithTheKeyInItsOwnMarkedColumn) {
  const QString side(70, u'x');
  TDetailForm* detail = AnalyseAndOpen(side + QStringLiteral(" окно… ") + side);
  ASSERT_NE(detail, nullptr);
  TConcordancePane* pane = detail->Concordance();
  pane->Search(QStringLiteral("окно"));
  QAbstractItemModel* lines = pane->Lines()->model();
  ASSERT_EQ(lines->rowCount(), 1);
  const QString left = lines->index(0, KwicModel::kLeft).data().toString();
  const QString right = lines->index(0, KwicModel::kRight).data().toString();
  // At the window's default size both sides show at least 40 characters,
  // as many on the right as on the left.
  EXPECT_GE(left.size(), 40);
  EXPECT_EQ(right.size(), left.size());
  EXPECT_TRUE(right.startsWith(QStringLiteral("… x"))) << right.toStdString();
  EXPECT_FALSE(right.contains(QStringLiteral("……")));
  EXPECT_EQ(lines->index(0, KwicModel::kKey).data().toString(), QStringLiteral("окно"));
  EXPECT_TRUE(lines->index(0, KwicModel::kKey).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(lines->index(0, KwicModel::kLeft).data(Qt::FontRole).isValid());
  // The columns take the pane's width, the contexts as wide as their text.
  QTableView* view = pane->Lines();
  const QFontMetrics metrics(view->font());
  EXPECT_GE(view->columnWidth(KwicModel::kLeft), metrics.horizontalAdvance(left));
  EXPECT_GE(view->columnWidth(KwicModel::kRight), metrics.horizontalAdvance(right));
  // A wider window gives wider contexts.
  detail->resize(detail->width() + 400, detail->height());
  QCoreApplication::processEvents();
  EXPECT_GT(lines->index(0, KwicModel::kLeft).data().toString().size(), left.size());
}

TEST_F(ConcordancePaneTest, WildcardsListTheMatchingWordsWithCountsAndEveryOccurrence) {
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("Окно окна окном кино окно. Дом домом ом."));
  ASSERT_NE(detail, nullptr);
  TConcordancePane* pane = detail->Concordance();
  struct Row {
    const char* pattern;
    QStringList words;  // the list beside, in its order (by count)
    QStringList counts;
    QStringList keys;  // the lines' keys in text order
  };
  const Row rows[] = {
      {"окн*", {"окно", "окна", "окном"}, {"2", "1", "1"}, {"Окно", "окна", "окном", "окно"}},
      {"*ом",
       {"окном", "дом", "домом", "ом"},
       {"1", "1", "1", "1"},
       {"окном", "Дом", "домом", "ом"}},
      {"?ом", {"дом"}, {"1"}, {"Дом"}},
      {"ОКНО", {"окно"}, {"2"}, {"Окно", "окно"}},
      {"дверь", {}, {}, {}},
  };
  for (const Row& row : rows) {
    pane->SearchField()->setText(QString::fromUtf8(row.pattern));
    QTest::keyClick(pane->SearchField(), Qt::Key_Return);
    EXPECT_EQ(Column(pane->Words()->model(), 0), row.words) << row.pattern;
    EXPECT_EQ(Column(pane->Words()->model(), 1), row.counts) << row.pattern;
    EXPECT_EQ(Column(pane->Lines()->model(), KwicModel::kKey), row.keys) << row.pattern;
  }
  // Choosing a listed word narrows the lines to it.
  pane->Search(QStringLiteral("окн*"));
  pane->Words()->setCurrentIndex(pane->Words()->model()->index(1, 0));
  EXPECT_EQ(Column(pane->Lines()->model(), KwicModel::kKey), QStringList{"окна"});
}

TEST_F(ConcordancePaneTest, ByLemmaASearchTakesEveryFormAndTheCollocatesFollow) {
  qputenv("GLOSSOMAT_LEMMA_TABLE", GLOSSOMAT_LEMMA_TABLE);
  TDetailForm* detail =
      AnalyseAndOpen(QStringLiteral("Окно открыли. Окна закрыли, окном любуются. Кино окна."));
  ASSERT_NE(detail, nullptr);
  TConcordancePane* pane = detail->Concordance();
  pane->Search(QStringLiteral("окно"));
  EXPECT_EQ(Column(pane->Lines()->model(), KwicModel::kKey), QStringList{"Окно"});
  pane->ByLemma()->setChecked(true);
  ASSERT_TRUE(pane->ByLemma()->isChecked()) << pane->ByLemma()->toolTip().toStdString();
  EXPECT_EQ(Column(pane->Lines()->model(), KwicModel::kKey),
            (QStringList{"Окно", "Окна", "окном", "окна"}));
  EXPECT_EQ(Column(pane->Words()->model(), 0), (QStringList{"окна", "окно", "окном"}));
  // The collocates' node is the lemma's forms: закрыли stands by two of them.
  TCollocatesPane* collocates = detail->Collocates();
  EXPECT_EQ(Column(collocates->View()->model(), 0).value(0), QStringLiteral("закрыли"));
  EXPECT_EQ(Column(collocates->View()->model(), 1).value(0), QStringLiteral("2"));
  // Typing a node of its own goes back to forms.
  // (typed: the test's keys are ASCII only, so the edit is said as typing says it)
  collocates->NodeField()->setText(QStringLiteral("кино"));
  emit collocates->NodeField()->textEdited(QStringLiteral("кино"));
  QTest::keyClick(collocates->NodeField(), Qt::Key_Return);
  EXPECT_EQ(Column(collocates->View()->model(), 0), QStringList{});
}

TEST_F(ConcordancePaneTest, SortingByNeighboursFollowsTheChoice) {
  TDetailForm* detail = AnalyseAndOpen(kWindows);
  ASSERT_NE(detail, nullptr);
  TConcordancePane* pane = detail->Concordance();
  pane->Search(QStringLiteral("окно"));
  QAbstractItemModel* lines = pane->Lines()->model();
  const auto offsets = [&] {
    QList<int> at;
    for (int row = 0; row < lines->rowCount(); ++row) at << pane->Model()->PositionOf(row);
    return at;
  };
  const QList<int> inText = offsets();
  ASSERT_EQ(inText.size(), 6);
  // The library's table, in the window: 1L gives A F D B E C, 1R F A E C D B.
  const struct {
    int choice;
    const char* order;
  } sorts[] = {{1, "AFDBEC"}, {4, "FAECDB"}, {6, "EFDBCA"}, {0, "ABCDEF"}};
  for (const auto& sort : sorts) {
    pane->SortChoice()->setCurrentIndex(sort.choice);
    QString order;
    for (const int at : offsets()) order += QChar(static_cast<char16_t>(u'A' + inText.indexOf(at)));
    EXPECT_EQ(order, QString::fromUtf8(sort.order)) << sort.choice;
  }
  // A line break is a sign in the line, the text's «…» is kept once.
  pane->SortChoice()->setCurrentIndex(0);
  EXPECT_TRUE(
      lines->index(3, KwicModel::kRight).data().toString().startsWith(QStringLiteral("…↵Яма")));
}

TEST_F(ConcordancePaneTest, SelectedLinesAreCopiedAndAllLinesSaved) {
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("один кот; два кота, три кот"));
  ASSERT_NE(detail, nullptr);
  TConcordancePane* pane = detail->Concordance();
  pane->Search(QStringLiteral("кот*"));
  QTableView* view = pane->Lines();
  ASSERT_EQ(view->model()->rowCount(), 3);
  const int width = pane->Model()->Width();
  // One line, then a range with Shift, then all with Ctrl+A.
  view->selectRow(0);
  pane->CopyLines();
  const QString first = QStringLiteral("один \tкот\t; два кота, три кот\t5\n");
  EXPECT_EQ(QApplication::clipboard()->text(), first);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    view->visualRect(view->model()->index(1, 1)).center());
  pane->CopyLines();
  EXPECT_EQ(QApplication::clipboard()->text().count(u'\n'), 2);
  QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  EXPECT_EQ(copied->text().count(u'\n'), 3);
  EXPECT_TRUE(copied->text().startsWith(first));
  EXPECT_TRUE(copied->html().contains(QStringLiteral("<th>левый контекст</th>")));
  EXPECT_TRUE(copied->html().contains(QStringLiteral("<td>кота</td>")));
  EXPECT_GE(width, 40);

  QTemporaryDir folder;
  struct Saved {
    TableFormat format;
    const char* name;
    QByteArray start;
  };
  const Saved files[] = {
      {TableFormat::kTsv, "lines.tsv",
       "левый контекст\tслово\tправый контекст\tпозиция\nодин \tкот\t"},
      {TableFormat::kCsvSemicolon, "lines.csv",
       "\xEF\xBB\xBFлевый контекст;слово;правый контекст;позиция\r\nодин ;кот;\"; два кота, три "
       "кот\";5\r\n"},
      {TableFormat::kCsvComma, "comma.csv",
       "\xEF\xBB\xBFлевый контекст,слово,правый контекст,позиция\r\nодин ,кот,\"; два кота, три "
       "кот\",5\r\n"},
  };
  view->selectRow(1);  // a selection does not cut what is saved
  for (const Saved& file : files) {
    const QString path = folder.filePath(QString::fromUtf8(file.name));
    pane->SetSaveFileChooser([&](QWidget*) { return TableFileChoice{path, file.format}; });
    pane->SaveLines();
    pane->Saver()->WaitForEnd();
    pane->Saver()->WaitForEnd();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << file.name;
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith(file.start)) << file.name << "\n" << bytes.toStdString();
    EXPECT_EQ(bytes.count(file.format == TableFormat::kTsv ? "\n" : "\r\n"), 4) << file.name;
  }
  const QString workbook = folder.filePath(QStringLiteral("lines.xlsx"));
  pane->SetSaveFileChooser([&](QWidget*) { return TableFileChoice{workbook, TableFormat::kXlsx}; });
  pane->SaveLines();
  pane->Saver()->WaitForEnd();
  QFile saved(workbook);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const WorkbookSheet sheet = ReadFirstSheet(saved.readAll());
  ASSERT_TRUE(sheet.readable);
  ASSERT_EQ(sheet.rows.size(), 4);
  EXPECT_EQ(sheet.rows[0][3].text, QStringLiteral("позиция"));
  EXPECT_EQ(sheet.rows[2][1], (WorkbookCell{QStringLiteral("кота"), false}));
  EXPECT_EQ(sheet.rows[2][3], (WorkbookCell{QStringLiteral("14"), true}));
}

// The library's hand-worked text: N = 27, f(кот) = 4.
const QString kCats = QStringLiteral(
    "Кот спит. Чёрный кот спит на окне. Кот и пёс спят. Пёс спит, кот ест. "
    "Мама кормит кота. Дождь идёт весь день и вечер. Солнце светит ярко.");

TEST_F(ConcordancePaneTest, CollocatesFollowTheControlsAndSortByAnyColumn) {
  TDetailForm* detail = AnalyseAndOpen(kCats);
  ASSERT_NE(detail, nullptr);
  detail->Tabs()->setCurrentIndex(3);
  EXPECT_EQ(detail->Tabs()->tabText(3), QStringLiteral("Сочетания"));
  TCollocatesPane* pane = detail->Collocates();
  // The concordance's search is the collocates' node.
  detail->Concordance()->Search(QStringLiteral("кот"));
  EXPECT_EQ(pane->NodeField()->text(), QStringLiteral("кот"));
  QAbstractItemModel* rows = pane->View()->model();
  // The defaults: 5 and 5, at least 2, stop words hidden.
  EXPECT_EQ(Column(rows, 0), (QStringList{"пёс", "спит"}));
  EXPECT_EQ(Column(rows, 4), (QStringList{"-0.6809", "-0.8340"}));
  pane->Left()->setValue(1);
  pane->Right()->setValue(1);
  pane->MinCount()->setValue(1);
  EXPECT_EQ(Column(rows, 0), (QStringList{"спит", "ест", "чёрный"}));
  EXPECT_EQ(Column(rows, 1), (QStringList{"3", "1", "1"}));
  EXPECT_EQ(Column(rows, 2), (QStringList{"3", "1", "1"}));
  EXPECT_EQ(Column(rows, 3), (QStringList{"1.7549", "1.7549", "1.7549"}));
  EXPECT_EQ(Column(rows, 4), (QStringList{"1.2189", "0.7037", "0.7037"}));
  pane->HideStopWords()->setChecked(false);
  EXPECT_EQ(Column(rows, 0), (QStringList{"спит", "ест", "чёрный", "и"}));
  pane->View()->sortByColumn(3, Qt::AscendingOrder);  // MI: и's 0.7549 first
  EXPECT_EQ(Column(rows, 0).first(), QStringLiteral("и"));
  pane->View()->sortByColumn(0, Qt::DescendingOrder);
  EXPECT_EQ(Column(rows, 0), (QStringList{"чёрный", "спит", "и", "ест"}));
  pane->CopyRows();
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("чёрный\t1\t1\t1.7549\t0.7037\nспит\t3\t3\t1.7549\t1.2189\n"
                           "и\t1\t2\t0.7549\t0.4074\nест\t1\t1\t1.7549\t0.7037\n"));
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("collocates.tsv"));
  pane->SetSaveFileChooser([&](QWidget*) { return TableFileChoice{path, TableFormat::kTsv}; });
  pane->SaveRows();
  pane->Saver()->WaitForEnd();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(
      saved.readAll().startsWith("сочетание\tO\tf\tMI\tt-score\nчёрный\t1\t1\t1.7549\t0.7037\n"));
}

}  // namespace
