// Pictures of every part of the «Подробный анализ» window on a real X
// server, with real fonts, saved as artefacts to be looked at; each must
// show more than its background.
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdlib>

#include "form_fixture.h"
#include "glossomat/detail/detail_chart.h"
#include "glossomat/detail/row_order_model.h"
#include "glossomat/detail/t_detail_form.h"
#include "glossomat/detail/t_repeats_tab.h"
#include "glossomat/files/file_choosers.h"

namespace {

// Distinct colours in a picture, sampled: a blank or unpainted one has one or two.
int ColoursIn(const QImage& picture) {
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3) {
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

// Whether a view's model shows the order last asked for (a large table's
// is made on a worker).
bool Ordered(const QAbstractItemView* view) {
  const auto* model = qobject_cast<const RowOrderModel*>(view->model());
  return model == nullptr || !model->IsOrdering();
}

// The table the build made, for the words by lemma.
const bool kTableChosen = ::setenv("GLOSSOMAT_LEMMA_TABLE", GLOSSOMAT_LEMMA_TABLE, 0) == 0;

TEST_F(FormTest, DetailWindowPartsArePainted) {
  const QString artefacts = qEnvironmentVariable("GLOSSOMAT_ARTEFACTS", QDir::tempPath());
  QDir().mkpath(artefacts);
  Paste(SampleText(300'000));
  Click("Button1");
  form->DetailClick();  // with no window manager the window may not be active for Ctrl+I
  TDetailForm* detail = form->DetailForm();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [detail] {
        return !detail->IsBusy() && detail->Analysis() && !detail->RepeatsTab()->IsBusy();
      },
      20000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(detail));
  detail->resize(900, 600);
  detail->Filter()->setText(QStringLiteral("пакет"));
  ASSERT_TRUE(QTest::qWaitFor([detail] { return Ordered(detail->WordsView()); }, 20000));
  detail->ChooseContextWord(0);
  const char* const names[] = {"summary", "words",   "context", "collocates",
                               "charts",  "phrases", "repeats"};
  ASSERT_EQ(detail->Tabs()->count(), static_cast<int>(std::size(names)));
  for (int tab = 0; tab < detail->Tabs()->count(); ++tab) {
    detail->Tabs()->setCurrentIndex(tab);
    QTest::qWait(100);
    const QImage picture = detail->grab().toImage();
    picture.save(artefacts + QStringLiteral("/detail-%1.png").arg(QLatin1String(names[tab])));
    EXPECT_GT(ColoursIn(picture), 8) << names[tab];
  }
  for (int chart = 0; chart < 3; ++chart) {
    const QImage picture = detail->Chart(chart)->Picture();
    picture.save(artefacts + QStringLiteral("/detail-chart-%1.png").arg(chart + 1));
    EXPECT_GT(ColoursIn(picture), 8) << "chart " << chart + 1;
  }
}

// The words' tab after a filter, by form and by lemma (the first lemma
// opened), at the screen's scale (the test runs at 1× and at 2×).
TEST_F(FormTest, WordsTabIsPaintedInBothViewsAfterAFilter) {
  ASSERT_TRUE(kTableChosen);
  const QString artefacts = qEnvironmentVariable("GLOSSOMAT_ARTEFACTS", QDir::tempPath());
  QDir().mkpath(artefacts);
  Paste(SampleText(300'000));
  Click("Button1");
  form->DetailClick();
  TDetailForm* detail = form->DetailForm();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([detail] { return !detail->IsBusy() && detail->Analysis(); }, 20000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(detail));
  detail->resize(900, 600);
  detail->Tabs()->setCurrentIndex(1);
  // Past the rows a table orders at once: the filter's order comes from the worker.
  ASSERT_GE(detail->WordsView()->model()->rowCount(), RowOrderModel::kWorkerFrom);
  detail->Filter()->setText(QStringLiteral("пакет"));
  ASSERT_TRUE(QTest::qWaitFor([detail] { return Ordered(detail->WordsView()); }, 20000));
  const QString scale = QString::number(detail->devicePixelRatio());
  QTest::qWait(100);
  QImage picture = detail->grab().toImage();
  picture.save(artefacts + QStringLiteral("/detail-words-forms-%1x.png").arg(scale));
  EXPECT_GT(ColoursIn(picture), 8);
  ASSERT_GT(detail->WordsView()->model()->rowCount(), 0);
  EXPECT_TRUE(detail->WordsView()->model()->index(0, 0).data().toString().contains(u"пакет"));

  ASSERT_TRUE(detail->ByLemma()->isEnabled()) << detail->ByLemma()->toolTip().toStdString();
  detail->ByLemma()->click();
  ASSERT_TRUE(QTest::qWaitFor([detail] { return Ordered(detail->LemmaView()); }, 20000));
  ASSERT_GT(detail->LemmaView()->model()->rowCount(), 0);
  detail->LemmaView()->expand(detail->LemmaView()->model()->index(0, 0));
  QTest::qWait(100);
  picture = detail->grab().toImage();
  picture.save(artefacts + QStringLiteral("/detail-words-lemmas-%1x.png").arg(scale));
  EXPECT_GT(ColoursIn(picture), 8);
}

// The top words' chart of long words, in the window and as copied.
TEST_F(FormTest, LongWordsChartIsPainted) {
  const QString artefacts = qEnvironmentVariable("GLOSSOMAT_ARTEFACTS", QDir::tempPath());
  QDir().mkpath(artefacts);
  QString text;
  const QStringList words = {QStringLiteral("достопримечательностями"),
                             QStringLiteral("противопоставление"), QStringLiteral("статистиковые"),
                             QStringLiteral("владельцев"), QStringLiteral("ложного")};
  for (int i = 0; i < words.size(); ++i) text += (words[i] + u' ').repeated(10 - i);
  Paste(text);
  Click("Button1");
  form->DetailClick();
  TDetailForm* detail = form->DetailForm();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [detail] {
        return !detail->IsBusy() && detail->Analysis() && !detail->RepeatsTab()->IsBusy();
      },
      20000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(detail));
  detail->resize(760, 560);
  detail->Tabs()->setCurrentIndex(
      detail->Tabs()->indexOf(detail->Chart(0)->parentWidget()->parentWidget()->parentWidget()));
  QTest::qWait(100);
  detail->grab().save(artefacts + QStringLiteral("/detail-long-words.png"));
  const QImage copied = detail->Chart(0)->Picture();
  copied.save(artefacts + QStringLiteral("/detail-long-words-copied.png"));
  EXPECT_GT(ColoursIn(copied), 8);
}

// The save dialog as the user meets it, in a folder with folders and files
// (the type column names each), saved as an artefact to be looked at.
TEST_F(FormTest, SaveDialogIsPainted) {
  const QString artefacts = qEnvironmentVariable("GLOSSOMAT_ARTEFACTS", QDir::tempPath());
  QDir().mkpath(artefacts);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QDir(folder.path()).mkdir(QStringLiteral("отчёты"));
  QFile file(folder.filePath(QStringLiteral("текст.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(1500, 'a'));
  file.close();
  QImage picture;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->setDirectory(folder.path());
    QTest::qWait(500);  // the folder's list is read on a thread of its own
    picture = dialog->grab().toImage();
    dialog->reject();
  });
  static_cast<void>(ChooseTableFileToSave(form.get()));
  picture.save(artefacts + QStringLiteral("/save-dialog.png"));
  EXPECT_GT(ColoursIn(picture), 8);
}

}  // namespace
