// Pictures of the «Фразы» and «Повторы» tabs and of a repetition marked in
// the input, on a real X server with real fonts, saved as artefacts to be
// looked at; each must show more than its background, and the input the
// marks' colour.
#include <QDir>
#include <QSet>
#include <QTabWidget>

#include "form_fixture.h"
#include "glossomat/detail/t_detail_form.h"
#include "glossomat/detail/t_phrases_tab.h"
#include "glossomat/detail/t_repeats_tab.h"
#include "glossomat/editor/rich_edit_marks.h"

namespace {

// A shop's page as a copywriter drafts it: the key phrases again and again,
// and a few words used twice close together.
const QString kPage = QStringLiteral(
    "Пластиковые окна в Москве от производителя. Купить пластиковые окна можно "
    "недорого: мы делаем окна быстро, а окна служат долго.\n"
    "Наши пластиковые окна тёплые и тихие. Замер окон бесплатно, монтаж окон за "
    "один день.\n\n"
    "Купить окна в Москве просто: позвоните нам, и мастер приедет в удобное время. "
    "Мастер приедет с образцами, и вы выберете окна на месте.\n\n");

int ColoursIn(const QImage& picture) {
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3) {
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

bool Shows(const QImage& picture, const QColor& colour) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

TEST_F(FormTest, PhrasesAndRepeatsArePaintedAndMarkedInTheInput) {
  const QString artefacts = qEnvironmentVariable("GLOSSOMAT_ARTEFACTS", QDir::tempPath());
  QDir().mkpath(artefacts);
  QString text;
  for (int i = 0; i < 20; ++i) text += kPage;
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
  detail->resize(900, 600);

  detail->Tabs()->setCurrentWidget(detail->PhrasesTab());
  detail->PhrasesTab()->ChoosePhrase(0);
  QTest::qWait(100);
  const QImage phrases = detail->grab().toImage();
  phrases.save(artefacts + QStringLiteral("/detail-phrases-tab.png"));
  EXPECT_GT(ColoursIn(phrases), 8);

  detail->Tabs()->setCurrentWidget(detail->RepeatsTab());
  QTest::qWait(100);
  const QImage repeats = detail->grab().toImage();
  repeats.save(artefacts + QStringLiteral("/detail-repeats-tab.png"));
  EXPECT_GT(ColoursIn(repeats), 8);

  // «окна» twice within ten words: its first occurrence selected, all marked.
  detail->RepeatsTab()->ChooseGroup(1);
  QTest::qWait(100);
  const QImage input = form->grab().toImage();
  input.save(artefacts + QStringLiteral("/input-marked-repeats.png"));
  EXPECT_TRUE(Shows(input, kMarkedRangeColour));
}

}  // namespace
