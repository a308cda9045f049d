// Clipboard and drag data of a piece of a document, in the formats a copy
// out of Qt's editors gives (plain text, HTML, Markdown and OpenDocument
// text, in the same order), made only when one is asked for.
#pragma once

#include <QMimeData>
#include <QTextDocumentFragment>

class FragmentMimeData : public QMimeData {
  Q_OBJECT

 public:
  explicit FragmentMimeData(const QTextDocumentFragment& fragment) : fragment_(fragment) {}

  QStringList formats() const override;
  bool hasFormat(const QString& format) const override { return formats().contains(format); }

 protected:
  QVariant retrieveData(const QString& format, QMetaType type) const override;

 private:
  // Makes every format at once, the first time one is asked for.
  void Fill() const;

  mutable QTextDocumentFragment fragment_;
};
