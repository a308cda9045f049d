// Clipboard and drag data of an editor's selection: plain text with LF line
// breaks, and HTML made from it only when a program asks for it.
#pragma once

#include <QMimeData>
#include <QString>
#include <functional>

class PlainTextMimeData : public QMimeData {
  Q_OBJECT

 public:
  using HtmlMaker = std::function<QString(const QString&)>;

  // `text` as the editor holds it, line breaks as CR LF; `htmlOf` makes the
  // HTML of the plain text (by default its lines as they are).
  explicit PlainTextMimeData(QString text, HtmlMaker htmlOf = nullptr);

  QStringList formats() const override;
  bool hasFormat(const QString& format) const override { return formats().contains(format); }

 protected:
  QVariant retrieveData(const QString& format, QMetaType type) const override;

 private:
  QString plain_;
  HtmlMaker htmlOf_;
};
