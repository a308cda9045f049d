// Texts holding units other editors turn into line breaks or drop: the
// window's figures and list equal the command line's for the same file,
// whether the text is pasted or the file opened.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>

#include "form_fixture.h"

namespace {

struct OddText {
  const char* name;
  QString text;
};

QString Units(std::initializer_list<char16_t> units) {
  QString text;
  for (const char16_t unit : units) text += QChar(unit);
  return text;
}

const OddText kOddTexts[] = {
    {"paragraph separator", QStringLiteral("кот\u2029пёс\u2029")},
    {"line separator", QStringLiteral("one\u2028two three")},
    {"noncharacters", QStringLiteral("a\uFDD0b\uFDD1c \uFFFF d\uFFFE")},
    {"NUL", QStringLiteral("мама") + Units({0}) + QStringLiteral("мыла ") + Units({0, 0})},
    {"lone surrogates", QStringLiteral("x") + Units({0xD800}) + QStringLiteral("y ") +
                            Units({0xDC00}) + QStringLiteral("z") + Units({0xDBFF})},
    {"all at once", QStringLiteral("Кот,\u2029\u2028.") + Units({0, 0xD83D}) +
                        QStringLiteral("\uFDD0 кот\r\n\r\nпёс")},
};

class CliAgreementTest : public FormTest {
 protected:
  // The text as a UTF-16 file with a byte-order mark, which carries every unit.
  QString WriteFile(const OddText& odd) const {
    QString path = dir_.filePath(QString::fromLatin1(odd.name) + QStringLiteral(".txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : odd.text) {
      bytes.append(static_cast<char>(c.unicode() & 0xFF));
      bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    file.write(bytes);
    return path;
  }

  static QJsonObject CliResult(const QString& path) {
    QProcess cli;
    cli.start(QStringLiteral(GLOSSOMAT_CLI),
              {QStringLiteral("--format"), QStringLiteral("json"), path});
    EXPECT_TRUE(cli.waitForFinished(30'000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
  }

  // The figures at the labels' ends, and the list, against the command line's.
  void ExpectWindowShows(const QJsonObject& cli) const {
    const QJsonObject figures = cli.value(QStringLiteral("figures")).toObject();
    ASSERT_EQ(figures.size(), 14);
    int label = 1;
    const QStringList order = {"TotalChars",    "Spaces",         "CharsWithoutSpaces", "Lines",
                               "Letters",       "RussianLetters", "LatinLetters",       "Digits",
                               "Commas",        "FullStops",      "OtherChars",         "Words",
                               "DistinctWords", "StopWordHits"};
    for (const QString& key : order) {
      const QString shown = LabelText(label++);
      EXPECT_EQ(shown.mid(shown.lastIndexOf(u' ') + 1).toLongLong(), figures.value(key).toInteger())
          << key.toStdString();
    }
    QStringList cliLines;
    for (const QJsonValue entry : cli.value(QStringLiteral("frequency")).toArray()) {
      const QJsonArray pair = entry.toArray();
      cliLines << QStringLiteral("%1 - %2").arg(pair[0].toString()).arg(pair[1].toInteger());
    }
    QStringList listLines = ListLines();
    listLines.removeLast();  // the list ends with a line break
    EXPECT_EQ(listLines, cliLines);
  }

  QTemporaryDir dir_;
};

TEST_F(CliAgreementTest, OddUnitsGiveTheCommandLinesFigures) {
  for (const OddText& odd : kOddTexts) {
    SCOPED_TRACE(odd.name);
    const QJsonObject cli = CliResult(WriteFile(odd));
    ASSERT_FALSE(cli.isEmpty());

    Input()->clear();
    QMimeData pasted;
    pasted.setText(odd.text);
    Input()->insertFromMimeDataForTest(&pasted);
    Click("Button1");
    ExpectWindowShows(cli);

    ASSERT_TRUE(
        OpenFileAndWait(dir_.filePath(QString::fromLatin1(odd.name) + QStringLiteral(".txt"))));
    Click("Button1");
    ExpectWindowShows(cli);
  }
}

}  // namespace
