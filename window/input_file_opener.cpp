#include "input_file_opener.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "t_rich_edit.h"
#include "text_file.h"

namespace {

// The local file a drop carries, or an empty string for anything else
// (text, a web link), which the editor takes as it always has.
QString DroppedLocalFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty()) return {};
  const QUrl& url = mime->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString TooLongMessage(const QString& name, qint64 length, qsizetype limit) {
  return QStringLiteral(
             "Файл «%1» не открыт: в нём %2 симв., а поле для ввода вмещает "
             "не больше %3 симв.")
      .arg(name)
      .arg(length)
      .arg(limit);
}

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

glossomat::textfile::FileText ReadFile(const QString& path, qsizetype limit) {
  namespace textfile = glossomat::textfile;
  WaitCursor wait;
  return textfile::ReadTextFile(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                textfile::Encoding::kAuto, limit);
}

}  // namespace

InputFileOpener::InputFileOpener(TRichEdit* input) : QObject(input), input_(input) {
  // Drags and drops reach a scroll area's viewport, not the area itself.
  input_->viewport()->installEventFilter(this);
}

void InputFileOpener::ChooseAndOpen() {
  const QString path = chooseFile_(input_->window());
  if (!path.isEmpty()) Open(path);
}

bool InputFileOpener::Open(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype limit = input_->MaxLength();
  glossomat::textfile::FileText file = ReadFile(path, limit);
  if (!file.error.empty()) {
    Refuse(
        QStringLiteral("Файл «%1» не открыт: %2.").arg(name, QString::fromStdString(file.error)));
    return false;
  }
  if (file.tooLong) {
    Refuse(TooLongMessage(name, file.length, limit));
    return false;
  }
  const QString text = QString::fromStdU16String(file.text);
  std::u16string().swap(file.text);  // one copy of a long text is enough
  // The reader gives line breaks as CR LF already: the editor keeps the text as it is.
  if (limit != TRichEdit::kNoLimit && text.size() > limit) {
    Refuse(TooLongMessage(name, text.size(), limit));
    return false;
  }
  WaitCursor wait;
  input_->ReplaceText(text);           // one undo step brings the old text back
  input_->CollapseSelectionToStart();  // show the file from its beginning
  return true;
}

void InputFileOpener::Refuse(const QString& message) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), message, QMessageBox::Ok,
                  input_->window());
  box.setObjectName(QStringLiteral("OpenFileMessage"));
  box.exec();
}

bool InputFileOpener::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QObject::eventFilter(watched, event);
  auto* drop = static_cast<QDropEvent*>(event);
  const QString path = DroppedLocalFile(drop->mimeData());
  if (path.isEmpty() || input_->isReadOnly()) return QObject::eventFilter(watched, event);
  drop->acceptProposedAction();
  // Opened once the drop is over: a message box inside the drop would keep
  // the program the file came from waiting for it.
  if (type == QEvent::Drop) QTimer::singleShot(0, this, [this, path] { Open(path); });
  return true;
}
