// The «Подробный анализ» window's words by lemma: the switch, the tree of
// lemmas and their forms, sorting, the filter, copying, the occurrences of
// a lemma's forms, and the words the dictionary lacks.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <cstdlib>

#include "form_fixture.h"
#include "glossomat/detail/t_detail_form.h"
#include "glossomat/detail/table_copier.h"

namespace {

// The table the build made (the tests' folder has no share/ beside it), set
// before any test opens the window: the window opens the table once.
const bool kTableChosen = ::setenv("GLOSSOMAT_LEMMA_TABLE", GLOSSOMAT_LEMMA_TABLE, 0) == 0;

class DetailLemmasTest : public FormTest {
 protected:
  TDetailForm* AnalyseAndOpen(const QString& text) {
    EXPECT_TRUE(kTableChosen);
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

  // The rows under `parent` of a model, column by column joined by "|".
  static QStringList Rows(const QAbstractItemModel* model, const QModelIndex& parent = {}) {
    QStringList rows;
    for (int row = 0; row < model->rowCount(parent); ++row) {
      QStringList cells;
      for (int column = 0; column < model->columnCount(parent); ++column)
        cells << model->index(row, column, parent).data().toString();
      rows << cells.join(u'|');
    }
    return rows;
  }
};

// "шёл" and "шли" are forms of идти by our own table.
const QString kText = QStringLiteral("Кошки кошка кошкой. Шёл, шли. Qwzx qwzx QWZX.");

TEST_F(DetailLemmasTest, TheSwitchShowsOneRowPerLemmaOpeningToItsForms) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->ByLemma()->isEnabled()) << detail->ByLemma()->toolTip().toStdString();
  detail->Tabs()->setCurrentIndex(1);
  EXPECT_EQ(detail->WordsView()->model()->rowCount(), 6);  // forms
  detail->ByLemma()->click();
  EXPECT_TRUE(detail->LemmaView()->isVisible());
  EXPECT_FALSE(detail->WordsView()->isVisible());
  const QAbstractItemModel* lemmas = detail->LemmaView()->model();
  // 8 words: 3 of 8 is 37,50 %.
  EXPECT_EQ(Rows(lemmas), (QStringList{"qwzx|3|37,50|1", "кошка|3|37,50|3", "идти|2|25,00|2"}));
  EXPECT_EQ(Rows(lemmas, lemmas->index(1, 0)),
            (QStringList{"кошки|1|12,50|", "кошка|1|12,50|", "кошкой|1|12,50|"}));

  detail->LemmaView()->sortByColumn(3, Qt::DescendingOrder);
  EXPECT_EQ(lemmas->index(0, 0).data().toString(), QStringLiteral("кошка"));
  detail->LemmaView()->sortByColumn(0, Qt::AscendingOrder);
  EXPECT_EQ(Rows(lemmas).join(u' ').left(4), QStringLiteral("qwzx"));
  EXPECT_EQ(lemmas->index(2, 0).data().toString(), QStringLiteral("кошка"));

  // A lemma is shown when one of its forms matches, opening to those; a
  // lemma that matches itself opens to all its forms.
  detail->Filter()->setText(QStringLiteral("ШЛ"));
  EXPECT_EQ(Rows(lemmas), (QStringList{"идти|2|25,00|2"}));
  EXPECT_EQ(Rows(lemmas, lemmas->index(0, 0)), (QStringList{"шли|1|12,50|"}));
  EXPECT_TRUE(lemmas->hasChildren(lemmas->index(0, 0)));
  EXPECT_FALSE(lemmas->hasChildren(lemmas->index(0, 0, lemmas->index(0, 0))));
  detail->Filter()->setText(QStringLiteral("ИДТ"));
  EXPECT_EQ(lemmas->rowCount(lemmas->index(0, 0)), 2);
  detail->Filter()->clear();

  detail->ByLemma()->click();
  EXPECT_TRUE(detail->WordsView()->isVisible());
  EXPECT_EQ(detail->WordsView()->model()->rowCount(), 6);
}

TEST_F(DetailLemmasTest, CopyAndContextTakeTheLemmas) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  detail->ByLemma()->click();
  QSignalSpy done(detail->Copier(), &TableCopier::Copied);
  detail->CopyWords();
  ASSERT_TRUE(done.wait());
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("Слово\tКоличество\tПлотность, %\tФорм\n"
                           "qwzx\t3\t37,50\t1\nкошка\t3\t37,50\t3\nидти\t2\t25,00\t2\n"));

  // The occurrences of every form of кошка, in the order of the text.
  detail->ChooseContextWord(1);
  const QAbstractItemModel* context = detail->ContextView()->model();
  ASSERT_EQ(context->rowCount(), 3);
  const QString spoken[] = {QStringLiteral("Кошки"), QStringLiteral("кошка"),
                            QStringLiteral("кошкой")};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(context->index(row, 1).data().toString(), spoken[row]);
    detail->ChooseOccurrence(row);
    EXPECT_EQ(Input()->SelectedText(), spoken[row]) << row;
  }
}

TEST_F(DetailLemmasTest, SummaryCountsTheWordsTheDictionaryLacks) {
  TDetailForm* detail = AnalyseAndOpen(kText + QStringLiteral(" Ыыыхх."));
  ASSERT_NE(detail, nullptr);
  QTableWidget* summary = detail->Summary();
  QString value, band;
  for (int row = 0; row < summary->rowCount(); ++row) {
    if (summary->item(row, 0)->text() == QStringLiteral("Слов не из словаря")) {
      value = summary->item(row, 1)->text();
      band = summary->item(row, 2)->text();
    }
  }
  EXPECT_EQ(value, QStringLiteral("4 (44,4 %)"));  // 4 of 9 words
  EXPECT_EQ(band, QStringLiteral("разных: 2, список ниже"));
  EXPECT_EQ(Rows(detail->UnknownView()->model()), (QStringList{"qwzx|3", "ыыыхх|1"}));
}

}  // namespace
