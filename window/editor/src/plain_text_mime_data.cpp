/*
 * Offers one text under two MIME types and builds the HTML only when retrieveData() is asked for
 * it: through the caller's function if one was given, otherwise by escaping each line and joining
 * the lines with break tags.
 */
#include "plain_text_mime_data.h"

#include <QStringList>

namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");

}  // namespace

PlainTextMimeData::PlainTextMimeData(QString text, HtmlMaker htmlOf)
    : plain_(std::move(text)), htmlOf_(std::move(htmlOf)) {
  plain_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QStringList PlainTextMimeData::formats() const {
  return {kPlain, kHtml};
}

QVariant PlainTextMimeData::retrieveData(const QString& format, QMetaType type) const {
  if (format == kPlain) return plain_;
  if (format != kHtml) return QMimeData::retrieveData(format, type);
  if (htmlOf_) return htmlOf_(plain_);
  QString html = QStringLiteral("<html><body>\n<!--StartFragment-->");
  html.reserve(plain_.size() * 11 / 10 + 64);
  qsizetype from = 0;
  for (qsizetype at = plain_.indexOf(u'\n'); at >= 0; at = plain_.indexOf(u'\n', from)) {
    html += plain_.mid(from, at - from).toHtmlEscaped();
    html += QStringLiteral("<br />");
    from = at + 1;
  }
  // What follows the last LF: the whole text when there is none, nothing when the text ends in
  // one.
  html += plain_.mid(from).toHtmlEscaped();
  html += QStringLiteral("<!--EndFragment-->\n</body></html>");
  return html;
}
