// Pictures of every part of the «Подробный анализ» window on a real X
// server, with real fonts, saved as artefacts to be looked at; each must
// show more than its background.
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>

#include "detail_chart.h"
#include "form_fixture.h"
#include "t_detail_form.h"

namespace {

// Distinct colours in a picture, sampled: a blank or unpainted one has one or two.
int ColoursIn(const QImage& picture) {
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3) {
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

TEST_F(FormTest, DetailWindowPartsArePainted) {
  const QString artefacts = qEnvironmentVariable("GLOSSOMAT_ARTEFACTS", QDir::tempPath());
  QDir().mkpath(artefacts);
  Paste(SampleText(300'000));
  Click("Button1");
  form->DetailClick();  // with no window manager the window may not be active for Ctrl+I
  TDetailForm* detail = form->DetailForm();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([detail] { return !detail->IsBusy() && detail->Analysis(); }, 20000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(detail));
  detail->resize(900, 600);
  detail->Filter()->setText(QStringLiteral("пакет"));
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

}  // namespace
