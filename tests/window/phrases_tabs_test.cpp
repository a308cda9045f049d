// The «Фразы» and «Повторы» tabs of the «Подробный анализ» window, and the
// marks they put in the input editor.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "form_fixture.h"
#include "glossomat/detail/detail_phrases.h"
#include "glossomat/detail/phrase_models.h"
#include "glossomat/detail/t_detail_form.h"
#include "glossomat/detail/t_phrases_tab.h"
#include "glossomat/detail/t_repeats_tab.h"
#include "glossomat/detail/table_copier.h"
#include "glossomat/detail/table_saver.h"
#include "glossomat/editor/rich_edit_marks.h"
#include "workbook_reader.h"

namespace {

using Ranges = std::vector<std::pair<qsizetype, qsizetype>>;

// Thirteen words. Phrases of two: «пластиковые окна» twice, the rest once;
// of three: four once each, «окна в москве» among them. Repetitions within
// ten words: «пластиковые» 3 apart, «окна» 3 and 2 apart, «дом» 1 apart;
// the last «Дом» is past an empty line.
const QString kText = QStringLiteral(
    "Пластиковые окна купить. Пластиковые окна дёшево, окна в Москве!\nДом дом стоит.\n\nДом.");

// Drives the detail window end to end: a text is pasted into the input and analysed, and the
// window's tabs are then read through their models and worked through their controls. The window
// tests share one path: paste, start the analysis, open the window, wait for its background work.
// A choice made in a tab travels back to the input as a selection and marked ranges, given as
// positions in the analysed text, so it holds only while the input is unedited. The lemma table is
// found through an environment variable of the whole process, set just around the steps that need
// it. The test of the context line needs no window and calls the functions directly.
class PhrasesTabsTest : public FormTest {
 protected:
  // Failures are recorded with EXPECT, because ASSERT returns void and cannot stand in a function
  // that returns a pointer. A null result therefore has to be caught by the caller's own
  // ASSERT_NE. After a timeout the window is still returned, with the failure already recorded.
  TDetailForm* AnalyseAndOpen(const QString& text) {
    Paste(text);
    Click("Button1");
    form->DetailClick();
    TDetailForm* detail = form->DetailForm();
    EXPECT_NE(detail, nullptr);
    if (detail == nullptr) return nullptr;
    // Three conditions, because the window's own work and the search for repetitions end
    // separately: a window that is no longer busy may still have a repeats tab that is searching.
    EXPECT_TRUE(QTest::qWaitFor(
        [detail] {
          return !detail->IsBusy() && detail->Analysis() && !detail->RepeatsTab()->IsBusy();
        },
        10000));
    // Lets events already posted when the last condition came true be handled before a test reads
    // the tabs.
    QCoreApplication::processEvents();
    return detail;
  }

  // Reads the display text of the top-level rows in the model's current order, so a sort or a
  // filter shows in the result and numbers come formatted as the user sees them.
  static QStringList Column(QTableView* view, int column) {
    QStringList shown;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      shown << view->model()->index(row, column).data().toString();
    }
    return shown;
  }

  // Finds the value by the name in the first column, so the tests do not depend on the order of
  // the summary's rows. A missing name gives a text no expected value equals, and the comparison
  // fails with it in the message.
  static QString SummaryValue(TDetailForm* detail, const QString& name) {
    QTableWidget* summary = detail->Summary();
    for (int row = 0; row < summary->rowCount(); ++row) {
      if (summary->item(row, 0)->text() == name) return summary->item(row, 1)->text();
    }
    return QStringLiteral("<none>");
  }

  // Whether the input shows the marks' colour anywhere.
  bool InputShowsMarks() const {
    // The viewport is grabbed as it is painted now, scroll position included, so marks scrolled
    // out of view do not count. The colour must match exactly: a pixel blended at the edge of a
    // letter is not taken for a mark.
    const QImage picture = Input()->viewport()->grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixelColor(x, y) == kMarkedRangeColour) return true;
      }
    }
    return false;
  }
};

// The expected phrases cross no punctuation: «дёшево, окна» is absent though the words are
// neighbours. Nor does one begin or end with «в», which is why «окна в» and «в москве» are missing
// while «окна в москве» stands among the phrases of three.
TEST_F(PhrasesTabsTest, PhrasesOfTwoOrThreeWordsWithCountAndDensity) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  TPhrasesTab* tab = detail->PhrasesTab();
  QTableView* view = tab->PhrasesView();
  EXPECT_EQ(
      Column(view, PhraseModel::kPhrase),
      (QStringList{"пластиковые окна", "окна купить", "окна дёшево", "дом дом", "дом стоит"}));
  EXPECT_EQ(Column(view, PhraseModel::kCount), (QStringList{"2", "1", "1", "1", "1"}));
  // 100 · 2 · 2 / 13 words.
  EXPECT_EQ(view->model()->index(0, PhraseModel::kDensity).data().toString(),
            QStringLiteral("30,77"));
  // The second choice is phrases of three words. The density counts every word of the phrase: 100
  // · 1 · 3 / 13 is 23,08, although the phrase occurs once.
  tab->WordsChoice()->setCurrentIndex(1);
  EXPECT_EQ(Column(view, PhraseModel::kPhrase),
            (QStringList{"пластиковые окна купить", "пластиковые окна дёшево", "окна в москве",
                         "дом дом стоит"}));
  EXPECT_EQ(view->model()->index(0, PhraseModel::kDensity).data().toString(),
            QStringLiteral("23,08"));
}

// The three steps build on one another: the filter must keep the sort by phrase made before it,
// and the copy must follow the sort by count made after it.
TEST_F(PhrasesTabsTest, PhrasesSortFilterAndCopyAsTheWordsDo) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  TPhrasesTab* tab = detail->PhrasesTab();
  QTableView* view = tab->PhrasesView();
  view->sortByColumn(PhraseModel::kPhrase, Qt::AscendingOrder);
  EXPECT_EQ(Column(view, PhraseModel::kPhrase).front(), QStringLiteral("дом дом"));
  // Capitals in the filter must find the lower-case phrases. Three of the five hold «окна», and
  // they stay in alphabetical order.
  tab->Filter()->setText(QStringLiteral("ОКНА"));
  EXPECT_EQ(Column(view, PhraseModel::kPhrase),
            (QStringList{"окна дёшево", "окна купить", "пластиковые окна"}));
  view->sortByColumn(PhraseModel::kCount, Qt::DescendingOrder);
  // The spy is made before the copy is asked for. Its wait sees only a signal that comes while it
  // waits, so the test also requires the copy to end later, from the event loop, and not inside
  // the call.
  QSignalSpy done(tab->Copier(), &TableCopier::Copied);
  tab->CopyPhrases();
  ASSERT_TRUE(done.wait());
  EXPECT_TRUE(
      QApplication::clipboard()->text().startsWith(QStringLiteral("пластиковые окна - 2\n")))
      << QApplication::clipboard()->text().toStdString();
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());
}

// A count of thousands: the tab shows it grouped, while the copy and each
// saved type hold the plain number a spreadsheet reads, under the headers
// of the columns shown, as the words' files do.
TEST_F(PhrasesTabsTest, PhraseCopyAndFilesHoldPlainNumbers) {
  // The full stop keeps «купить окна» from being a phrase, so one row is left. Its density is 100
  // · 1234 · 2 / 2468 words, which is 100.
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("окна купить. ").repeated(1234));
  ASSERT_NE(detail, nullptr);
  TPhrasesTab* tab = detail->PhrasesTab();
  EXPECT_EQ(Column(tab->PhrasesView(), PhraseModel::kCount),
            (QStringList{QStringLiteral("1\u00A0234")}));
  QSignalSpy done(tab->Copier(), &TableCopier::Copied);
  tab->CopyPhrases();
  ASSERT_TRUE(done.wait());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("окна купить - 1234\n"));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    TableFormat format;
    QString text;  // empty for the workbook
  };
  // The two text formats differ in more than the separator: the semicolon file has a byte order
  // mark, CRLF line ends and a decimal comma, the tab file none of these and a decimal point. They
  // are compared byte for byte, so a change to any of it fails here.
  const Case cases[] = {
      {"phrases.csv", TableFormat::kCsvSemicolon,
       QStringLiteral("\uFEFFФраза;Количество;Плотность, %\r\nокна купить;1234;100,00\r\n")},
      {"phrases.tsv", TableFormat::kTsv,
       QStringLiteral("Фраза\tКоличество\tПлотность, %\nокна купить\t1234\t100.00\n")},
      {"phrases.xlsx", TableFormat::kXlsx, {}},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    // Takes the place of the file dialog, which would block the test. The lambda holds the path
    // and the case by reference, so the save has to be over within this turn of the loop; the next
    // turn sets a new chooser.
    tab->SetSaveFileChooser([&](QWidget*) { return TableFileChoice{path, c.format}; });
    tab->SavePhrases();
    // The save may still be running when the call returns; reading before its end could find no
    // file or half of one.
    tab->Saver()->WaitForEnd();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    const QByteArray bytes = file.readAll();
    if (!c.text.isEmpty()) {
      EXPECT_EQ(bytes, c.text.toUtf8()) << c.name;
      continue;
    }
    const WorkbookSheet sheet = ReadFirstSheet(bytes);
    ASSERT_TRUE(sheet.readable);
    ASSERT_EQ(sheet.rows.size(), 2);
    EXPECT_EQ(sheet.rows[0], (QList<WorkbookCell>{{QStringLiteral("Фраза"), false},
                                                  {QStringLiteral("Количество"), false},
                                                  {QStringLiteral("Плотность, %"), false}}));
    ASSERT_EQ(sheet.rows[1].size(), 3);
    // The count must be a number cell holding ungrouped digits. As text, or with the no-break
    // space of the table, a spreadsheet could not add it up.
    EXPECT_EQ(sheet.rows[1][1], (WorkbookCell{QStringLiteral("1234"), true}));
    EXPECT_TRUE(sheet.rows[1][2].isNumber);
    // Compared as a number, since the workbook may write a hundred with or without decimals.
    EXPECT_DOUBLE_EQ(sheet.rows[1][2].text.toDouble(), 100.0);
  }
}

// One clipboard: a copy asked for while another is under way replaces it,
// whichever table each is of.
TEST_F(PhrasesTabsTest, ALaterCopyReplacesOneUnderWay) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  TPhrasesTab* tab = detail->PhrasesTab();
  ASSERT_EQ(tab->Copier(), detail->Copier());
  QApplication::clipboard()->clear();
  QSignalSpy done(detail->Copier(), &TableCopier::Copied);
  // The two copies are asked for without a return to the event loop between them, so the first is
  // still under way when the second starts.
  detail->CopyWords();
  tab->CopyPhrases();
  EXPECT_TRUE(detail->Copier()->IsCopying());
  ASSERT_TRUE(done.wait());
  QCoreApplication::processEvents();
  // One signal for two requests: the copy of the words was dropped and must not announce itself or
  // reach the clipboard after the phrases.
  EXPECT_EQ(done.count(), 1);
  EXPECT_FALSE(detail->Copier()->IsCopying());
  EXPECT_TRUE(
      QApplication::clipboard()->text().startsWith(QStringLiteral("пластиковые окна - 2\n")))
      << QApplication::clipboard()->text().toStdString();
}

TEST_F(PhrasesTabsTest, ChoosingAPhraseListsItsPlacesAndOneSelectsItInTheInput) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  TPhrasesTab* tab = detail->PhrasesTab();
  tab->ChoosePhrase(0);
  QAbstractItemModel* places = tab->OccurrencesView()->model();
  ASSERT_EQ(places->rowCount(), 2);
  EXPECT_EQ(places->index(1, SpanContextModel::kSpan).data().toString(),
            QStringLiteral("Пластиковые окна"));
  // Rows count from 0, so this is the second place. The first sentence «Пластиковые окна купить.»
  // and the space after it take 25 characters, hence the start at 25. The capital shows that the
  // selection is the input's own text and not the lower-case key of the phrase.
  tab->ChooseOccurrence(1);
  EXPECT_EQ(Input()->SelectedText(), QStringLiteral("Пластиковые окна"));
  EXPECT_EQ(Input()->SelectionStart(), 25);
}

TEST_F(PhrasesTabsTest, ByLemmaTheFormsOfAPhraseAreOneAndFoundAsOne) {
  // The table the build made (the test program does not sit beside it).
  qputenv("GLOSSOMAT_LEMMA_TABLE", GLOSSOMAT_LEMMA_TABLE);
  TDetailForm* detail =
      AnalyseAndOpen(QStringLiteral("Пластиковые окна. Пластиковое окно. Пластиковыми окнами."));
  qunsetenv("GLOSSOMAT_LEMMA_TABLE");
  ASSERT_NE(detail, nullptr);
  TPhrasesTab* tab = detail->PhrasesTab();
  // By form the three phrases differ in their endings, so each stands alone with a count of one.
  EXPECT_EQ(Column(tab->PhrasesView(), PhraseModel::kCount), (QStringList{"1", "1", "1"}));
  qputenv("GLOSSOMAT_LEMMA_TABLE", GLOSSOMAT_LEMMA_TABLE);
  ASSERT_TRUE(tab->SetByLemma(true)) << tab->LemmaFailure()->text().toStdString();
  qunsetenv("GLOSSOMAT_LEMMA_TABLE");
  // The key joins the lemma of each word taken by itself, so its words need not agree in gender.
  // All three forms fall under it, and the places listed below still lead to the forms as written.
  EXPECT_EQ(Column(tab->PhrasesView(), PhraseModel::kPhrase), (QStringList{"пластиковый окно"}));
  EXPECT_EQ(Column(tab->PhrasesView(), PhraseModel::kCount), (QStringList{"3"}));
  tab->ChoosePhrase(0);
  ASSERT_EQ(tab->OccurrencesView()->model()->rowCount(), 3);
  tab->ChooseOccurrence(2);
  EXPECT_EQ(Input()->SelectedText(), QStringLiteral("Пластиковыми окнами"));
  tab->SetByLemma(false);
  EXPECT_EQ(Column(tab->PhrasesView(), PhraseModel::kCount), (QStringList{"1", "1", "1"}));
}

TEST_F(PhrasesTabsTest, WithoutTheLemmaTableThePhrasesStayByFormAndSayWhy) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  // A path that does not exist makes opening the table fail. It is set after the analysis, so only
  // the change to lemmas meets it.
  qputenv("GLOSSOMAT_LEMMA_TABLE", "/nowhere/lemmas.bin");
  TPhrasesTab* tab = detail->PhrasesTab();
  tab->KeysChoice()->setCurrentIndex(1);
  qunsetenv("GLOSSOMAT_LEMMA_TABLE");
  // The choice has to go back by itself, or the box would say lemmas above a table still made by
  // form.
  EXPECT_EQ(tab->KeysChoice()->currentIndex(), 0);
  EXPECT_FALSE(tab->LemmaFailure()->isHidden());
  EXPECT_TRUE(tab->LemmaFailure()->text().contains(QStringLiteral("/nowhere/lemmas.bin")));
  EXPECT_EQ(Column(tab->PhrasesView(), PhraseModel::kCount).front(), QStringLiteral("2"));
}

TEST_F(PhrasesTabsTest, ByLemmaTheFormsOfAWordAreARepetition) {
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("Окно и окна. Дом."));
  ASSERT_NE(detail, nullptr);
  TRepeatsTab* tab = detail->RepeatsTab();
  EXPECT_EQ(tab->GroupCount(), 0);
  // The table the build made, until the search by lemma has opened it.
  qputenv("GLOSSOMAT_LEMMA_TABLE", GLOSSOMAT_LEMMA_TABLE);
  // Unlike the phrases, the repetitions are searched for again in the background. The variable
  // therefore stays set until the tab is no longer busy.
  tab->SetByLemma(true);
  ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->IsBusy(); }, 10000));
  qunsetenv("GLOSSOMAT_LEMMA_TABLE");
  ASSERT_TRUE(tab->LemmaFailure()->isHidden()) << tab->LemmaFailure()->text().toStdString();
  ASSERT_EQ(tab->GroupCount(), 1);
  EXPECT_EQ(Column(tab->GroupsView(), RepeatModel::kWord), (QStringList{"окно"}));
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Повторов")), QStringLiteral("1"));
  tab->ChooseGroup(0);
  // The ranges are start and length: «Окно» at 0 and «окна» at 7, after four letters, a space, «и»
  // and another space.
  EXPECT_EQ(Input()->MarkedRanges(), (Ranges{{0, 4}, {7, 4}}));
  tab->SetByLemma(false);
  ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->IsBusy(); }, 10000));
  EXPECT_EQ(tab->GroupCount(), 0);
}

TEST_F(PhrasesTabsTest, WithoutTheLemmaTableTheRepeatsStayByFormAndSayWhy) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  TRepeatsTab* tab = detail->RepeatsTab();
  qputenv("GLOSSOMAT_LEMMA_TABLE", "/nowhere/lemmas.bin");
  tab->KeysChoice()->setCurrentIndex(1);
  ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->IsBusy(); }, 10000));
  qunsetenv("GLOSSOMAT_LEMMA_TABLE");
  EXPECT_EQ(tab->KeysChoice()->currentIndex(), 0);
  EXPECT_FALSE(tab->LemmaFailure()->isHidden());
  EXPECT_TRUE(tab->LemmaFailure()->text().contains(QStringLiteral("/nowhere/lemmas.bin")));
  // The three groups found by form must outlive the failed search, not give way to an empty table.
  EXPECT_EQ(tab->GroupCount(), 3);
}

TEST_F(PhrasesTabsTest, RepeatsInTextOrderOrClosestFirst) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  TRepeatsTab* tab = detail->RepeatsTab();
  QTableView* view = tab->GroupsView();
  // Text order is that of a group's first word: «пластиковые» at 0, «окна» at 12, «Дом» after the
  // line break. The distance shown is the smallest in the group, so «окна», 3 and then 2 words
  // apart, shows 2.
  EXPECT_EQ(Column(view, RepeatModel::kWord), (QStringList{"пластиковые", "окна", "дом"}));
  EXPECT_EQ(Column(view, RepeatModel::kOccurrences), (QStringList{"2", "3", "2"}));
  EXPECT_EQ(Column(view, RepeatModel::kDistance), (QStringList{"3", "2", "1"}));
  EXPECT_TRUE(view->model()
                  ->index(1, RepeatModel::kContext)
                  .data()
                  .toString()
                  .contains(QStringLiteral("окна в Москве")));
  tab->OrderChoice()->setCurrentIndex(1);
  EXPECT_EQ(Column(view, RepeatModel::kWord), (QStringList{"дом", "окна", "пластиковые"}));
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Повторов")), QStringLiteral("3"));
  // The sum of the groups' occurrences, 2 + 3 + 2. The «Дом» after the empty line belongs to no
  // group and is not counted.
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Слов в повторах")), QStringLiteral("7"));
}

TEST_F(PhrasesTabsTest, ANewSpanFindsTheRepeatsAgainAndTheSummaryFollows) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  TRepeatsTab* tab = detail->RepeatsTab();
  tab->Span()->setValue(2);
  // The wait names the new count as well as the idle state, since the tab may not yet be busy
  // right after the change and would still hold the old three groups.
  ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->IsBusy() && tab->GroupCount() == 2; }, 10000));
  EXPECT_EQ(Column(tab->GroupsView(), RepeatModel::kWord), (QStringList{"окна", "дом"}));
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Повторов")), QStringLiteral("2"));
  // With a span of 2 the first «окна», 3 words before the next, leaves its group, and
  // «пластиковые», also 3 apart, loses its only pair. Two words in each of the two remaining
  // groups make 4.
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Слов в повторах")), QStringLiteral("4"));
}

TEST_F(PhrasesTabsTest, ChoosingAGroupSelectsItsFirstAndMarksAllUntilTheInputChanges) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(InputShowsMarks());
  detail->RepeatsTab()->ChooseGroup(1);
  EXPECT_EQ(Input()->SelectedText(), QStringLiteral("окна"));
  EXPECT_EQ(Input()->SelectionStart(), 12);
  EXPECT_EQ(Input()->MarkedRanges(), (Ranges{{12, 4}, {37, 4}, {50, 4}}));
  // Off the selection, so that the marks show.
  Input()->SetCursorPosition(0);
  EXPECT_TRUE(InputShowsMarks());
  Input()->setFocus();
  Type(QStringLiteral("x"));
  EXPECT_TRUE(Input()->MarkedRanges().empty());
  EXPECT_FALSE(InputShowsMarks());
}

TEST_F(PhrasesTabsTest, NoMarksOnAnInputEditedSinceTheAnalysis) {
  TDetailForm* detail = AnalyseAndOpen(kText);
  ASSERT_NE(detail, nullptr);
  Input()->SetCursorPosition(0);
  Input()->setFocus();
  Type(QStringLiteral("Новое "));
  // Six characters typed at the start move every word, so the ranges found at 0 and 25 would now
  // cover the wrong letters. The choice must leave the input without marks.
  detail->RepeatsTab()->ChooseGroup(0);
  EXPECT_TRUE(Input()->MarkedRanges().empty());
}

TEST_F(PhrasesTabsTest, TheWindowIsFilledFirstAndThePhrasesFollowWithProgress) {
  // The steps are written out here because the shared helper returns only when everything is
  // finished, too late to watch the filling. The handlers are connected before the event loop runs
  // again.
  Paste(kText);
  Click("Button1");
  form->DetailClick();
  TDetailForm* detail = form->DetailForm();
  ASSERT_NE(detail, nullptr);
  // What the tabs hold when the window is filled, before the phrases are.
  bool progressShown = false;
  // Starts at -1, so that the 0 expected later also proves the handler ran.
  int rowsAtFill = -1;
  QObject::connect(detail, &TDetailForm::Filled, detail, [&] {
    // isVisibleTo asks whether the bar would show if its tab did; isVisible would be false for a
    // tab that is not the current one.
    progressShown = detail->PhrasesTab()->Progress()->isVisibleTo(detail->PhrasesTab()) &&
                    detail->RepeatsTab()->Progress()->isVisibleTo(detail->RepeatsTab());
    rowsAtFill = detail->RepeatsTab()->GroupsView()->model()->rowCount();
  });
  QSignalSpy shown(detail, &TDetailForm::PhrasesShown);
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_TRUE(progressShown);
  EXPECT_EQ(rowsAtFill, 0);
  EXPECT_FALSE(detail->PhrasesTab()->Progress()->isVisibleTo(detail->PhrasesTab()));
  EXPECT_FALSE(detail->RepeatsTab()->Progress()->isVisibleTo(detail->RepeatsTab()));
  EXPECT_EQ(detail->RepeatsTab()->GroupsView()->model()->rowCount(), 3);
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Повторов")), QStringLiteral("3"));
}

TEST_F(PhrasesTabsTest, TextWithoutPhrasesOrRepeatsGivesEmptyTabs) {
  // Commas part the three words, so no phrase forms, and no word comes twice.
  TDetailForm* detail = AnalyseAndOpen(QStringLiteral("Один, два, три."));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->PhrasesTab()->PhrasesView()->model()->rowCount(), 0);
  EXPECT_EQ(detail->RepeatsTab()->GroupsView()->model()->rowCount(), 0);
  EXPECT_EQ(SummaryValue(detail, QStringLiteral("Повторов")), QStringLiteral("0"));
}

}  // namespace

// Every cut of a repetition's context line falls between words: at its
// start, its end and either side of the «…» of a long one.
TEST(RepeatContextTest, NoCutFallsInsideAWord) {
  // Without this option \W treats Cyrillic letters as non-word characters, and the splits below
  // would leave nothing to compare.
  constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;
  // Four times 13 characters make 52, more than the 40 passed for the line, so the words around
  // «окна» cannot all be shown.
  const QString kLong = QStringLiteral("долгосрочные ").repeated(4);
  const QStringList texts = {
      QStringLiteral("Широкоплечие весёлые и тихие кошки спят, кошки едят, широкоплечие."),
      QStringLiteral("Наипрекраснейшие окна. ") + kLong + QStringLiteral("окна, ") + kLong +
          QStringLiteral("а окна где? Наипрекраснейшие."),
  };
  for (const QString& text : texts) {
    const QStringList words =
        text.split(QRegularExpression(QStringLiteral("\\W+"), kUnicode), Qt::SkipEmptyParts);
    const auto groups = DetailRepeats(text.toStdU16String(), 10);
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE(groups.empty()) << text.toStdString();
    for (const auto& group : groups) {
      const QString line = RepeatContext(text, group, 40);
      for (const QString& shown : line.split(
               QRegularExpression(QStringLiteral("[\\W…]+"), kUnicode), Qt::SkipEmptyParts)) {
        // Each piece of the line must be a whole word of the text, in the same case. The long
        // words are there to be cut: a fragment such as «плечие» is not in the list.
        EXPECT_TRUE(words.contains(shown))
            << "«" << shown.toStdString() << "» in «" << line.toStdString() << "»";
      }
    }
  }
}
