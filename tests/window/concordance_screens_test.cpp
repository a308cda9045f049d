// Pictures of «В контексте» and «Сочетания» on a real X server, with real
// fonts, saved as artefacts to be looked at: the concordance at the
// window's default size and filling the screen, sorted by the first word to
// the right, and the collocates of its word.
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

#include "form_fixture.h"
#include "glossomat/detail/kwic_model.h"
#include "glossomat/detail/t_collocates_pane.h"
#include "glossomat/detail/t_concordance_pane.h"
#include "glossomat/detail/t_detail_form.h"

namespace {

// A few hundred sentences in which «окно» and its forms stand among
// different words, with line breaks between paragraphs.
QString WindowsText() {
  const QStringList openings = {QStringLiteral("Утром"), QStringLiteral("Вечером"),
                                QStringLiteral("Зимой"), QStringLiteral("Осенью"),
                                QStringLiteral("Ёжик видел, как")};
  const QStringList middles = {
      QStringLiteral("открыли окно в сад"), QStringLiteral("мыли большое окно"),
      QStringLiteral("смотрели в окна соседей"), QStringLiteral("окном любовались все"),
      QStringLiteral("старое окно скрипело")};
  const QStringList endings = {QStringLiteral("и пели птицы"), QStringLiteral("— тихо и светло"),
                               QStringLiteral("под шум дождя"), QStringLiteral("на третьем этаже")};
  QString text;
  for (int i = 0; i < 300; ++i) {
    text += openings[i % openings.size()] + u' ' + middles[(i / 3) % middles.size()] + u' ' +
            endings[(i / 7) % endings.size()] +
            (i % 4 == 3 ? QStringLiteral(".\n") : QStringLiteral(". "));
  }
  return text;
}

TEST_F(FormTest, ConcordanceAndCollocatesArePainted) {
  const QString artefacts = qEnvironmentVariable("GLOSSOMAT_ARTEFACTS", QDir::tempPath());
  QDir().mkpath(artefacts);
  Paste(WindowsText());
  Click("Button1");
  form->DetailClick();
  TDetailForm* detail = form->DetailForm();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([detail] { return !detail->IsBusy() && detail->Analysis(); }, 20000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(detail));
  detail->Tabs()->setCurrentIndex(2);
  TConcordancePane* pane = detail->Concordance();
  pane->Search(QStringLiteral("окн*"));
  const auto save = [&](const char* name) {
    QTest::qWait(150);
    const QImage picture = detail->grab().toImage();
    picture.save(artefacts + QStringLiteral("/concordance-%1.png").arg(QLatin1String(name)));
    return picture;
  };
  save("default");
  // At the default size both contexts hold at least 40 characters.
  EXPECT_GE(pane->Model()->Width(), 40);
  EXPECT_GE(pane->Lines()->model()->index(0, KwicModel::kRight).data().toString().size(), 40);
  pane->SortChoice()->setCurrentIndex(4);  // by the first word to the right
  save("sorted-1R");
  const int defaultWidth = pane->Model()->Width();
  detail->setGeometry(detail->screen()->availableGeometry());
  save("maximised");
  EXPECT_GT(pane->Model()->Width(), defaultWidth);
  detail->Tabs()->setCurrentIndex(3);
  detail->Collocates()->SetNode(QStringLiteral("окно"));
  save("collocates");
  EXPECT_GT(detail->Collocates()->View()->model()->rowCount(), 3);
}

}  // namespace
