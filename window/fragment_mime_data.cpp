/*
 * Delays the costly conversions of a copied fragment: formats() merely names the four formats
 * until the first retrieveData() call, when Fill() stores them all in the QMimeData base.
 */
#include "fragment_mime_data.h"

#include <QBuffer>
#include <QTextDocumentWriter>

namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");
const QString kMarkdown = QStringLiteral("text/markdown");
const QString kOdf = QStringLiteral("application/vnd.oasis.opendocument.text");

}  // namespace

QStringList FragmentMimeData::formats() const {
  if (!fragment_.isEmpty()) return {kPlain, kHtml, kMarkdown, kOdf};
  return QMimeData::formats();
}

QVariant FragmentMimeData::retrieveData(const QString& format, QMetaType type) const {
  Fill();
  return QMimeData::retrieveData(format, type);
}

void FragmentMimeData::Fill() const {
  if (fragment_.isEmpty()) return;
  // Fill() is reached from a const method, while setData() and setText() are not const.
  auto* self = const_cast<FragmentMimeData*>(this);
  self->setData(kHtml, fragment_.toHtml().toUtf8());
  self->setData(kMarkdown, fragment_.toMarkdown().toUtf8());
  QBuffer buffer;
  QTextDocumentWriter writer(&buffer, "ODF");
  writer.write(fragment_);
  buffer.close();
  self->setData(kOdf, buffer.data());
  self->setText(fragment_.toPlainText());
  // The emptied fragment marks the work as done: later calls return at once, and formats() lists
  // the stored data.
  fragment_ = QTextDocumentFragment();
}
