#include "glossomat/files/input_file_opener.h"

#include <QApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>

#include "file_read_reason.h"
#include "glossomat/editor/t_rich_edit.h"
#include "glossomat/files/native_file_name.h"

namespace textfile = glossomat::textfile;

namespace {

// The local file a drop carries, or an empty string for anything else
// (text, a web link), which the editor takes as it always has. The path is
// taken from the URL's bytes, so that a name that is not UTF-8 survives.
QString DroppedLocalFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty()) return {};
  const QUrl& url = mime->urls().constFirst();
  if (!url.isLocalFile()) return {};
  return FileNameFromNative(
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString NotOpenedMessage(const QString& name, const QString& reason) {
  return QStringLiteral("Файл «%1» не открыт: %2.").arg(name, reason);
}

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

textfile::FileText ReadInOwnEncoding(const std::filesystem::path& path, qint64 limit,
                                     const textfile::ReadControl& control) {
  return textfile::ReadTextFile(path, textfile::Encoding::kAuto, limit, control);
}

}  // namespace

// What the window and the reading thread share. The thread may outlive the
// wait (a cancelled read of a slow network file goes on until its read call
// returns), so it holds this by a shared pointer and the window stops
// listening by clearing `loop`.
struct InputFileOpener::Reading {
  textfile::ReadStop stop;
  bool cancelled = false;  // the window's thread only

  // Runs `call` in the window's thread while the window still waits.
  template <typename Call>
  void Post(Call call) {
    const std::lock_guard lock(mutex);
    if (loop != nullptr) QMetaObject::invokeMethod(loop, std::move(call), Qt::QueuedConnection);
  }
  void Finish(textfile::FileText text) {
    const std::lock_guard lock(mutex);
    result = std::move(text);
    if (loop != nullptr) {
      QEventLoop* waiting = loop;
      QMetaObject::invokeMethod(
          waiting, [waiting] { waiting->quit(); }, Qt::QueuedConnection);
    }
  }

  std::mutex mutex;
  QEventLoop* loop = nullptr;                // guarded by mutex
  std::optional<textfile::FileText> result;  // guarded by mutex
};

InputFileOpener::InputFileOpener(TRichEdit* input)
    : QObject(input), input_(input), readFile_(ReadInOwnEncoding) {
  // Drags and drops reach a scroll area's viewport, not the area itself.
  input_->viewport()->installEventFilter(this);
  cancelKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), input_->window());
  cancelKey_->setEnabled(false);
  connect(cancelKey_, &QShortcut::activated, this, &InputFileOpener::CancelReading);
}

InputFileOpener::~InputFileOpener() {
  if (reading_) reading_->stop.Request();
}

void InputFileOpener::ChooseAndOpen() {
  const QString path = chooseFile_(input_->window());
  if (!path.isEmpty()) Open(path);
}

std::optional<textfile::FileText> InputFileOpener::Read(const QString& path, qint64 limit) {
  auto reading = std::make_shared<Reading>();
  QEventLoop loop;
  {
    const std::lock_guard lock(reading->mutex);
    reading->loop = &loop;
  }
  reading_ = reading;
  cancelKey_->setEnabled(true);
  emit ReadingStarted();

  std::thread([reading, read = readFile_,
               file = std::filesystem::path(NativeFileName(path).toStdString()), limit,
               opener = this] {
    int shown = -1;
    textfile::ReadControl control;
    control.stop = &reading->stop;
    control.progress = [&](std::uint64_t bytesRead, std::uint64_t fileBytes) {
      if (fileBytes == 0) return;
      const int percent = static_cast<int>(
          std::min(100.0, 100.0 * static_cast<double>(bytesRead) / static_cast<double>(fileBytes)));
      if (percent == shown) return;
      shown = percent;
      // The opener outlives the wait, and the call runs only during it.
      reading->Post([opener, percent] { emit opener->ReadingProgress(percent); });
    };
    reading->Finish(read(file, limit, control));
  }).detach();

  bool done = false;
  {
    const std::lock_guard lock(reading->mutex);
    done = reading->result.has_value();
  }
  if (!done && !reading->cancelled) loop.exec();
  {
    const std::lock_guard lock(reading->mutex);
    reading->loop = nullptr;
  }
  reading_.reset();
  cancelKey_->setEnabled(false);
  emit ReadingEnded();
  if (reading->cancelled) return std::nullopt;
  const std::lock_guard lock(reading->mutex);
  return std::move(reading->result);
}

void InputFileOpener::CancelReading() {
  if (!reading_) return;
  reading_->cancelled = true;
  reading_->stop.Request();
  const std::lock_guard lock(reading_->mutex);
  if (reading_->loop != nullptr) reading_->loop->quit();
}

bool InputFileOpener::Open(const QString& path) {
  if (reading_) return false;  // one file at a time
  const QString name = DisplayedFileName(QFileInfo(path).fileName());
  const qsizetype limit = input_->MaxLength();
  HideGuessNote();  // it spoke of the file before
  std::optional<textfile::FileText> file = Read(path, limit);
  if (!file) return false;  // cancelled: the input stays as it was, nothing to tell
  if (file->problem) {
    Refuse(NotOpenedMessage(name, FileReadReason(file->problem, limit)));
    return false;
  }
  const QString text = QString::fromStdU16String(file->text);
  const bool weakGuess = file->weakGuess;
  const textfile::Encoding encoding = file->encoding;
  file.reset();  // one copy of a long text is enough
  // The reader gives line breaks as CR LF already: the editor keeps the text as it is.
  if (limit != TRichEdit::kNoLimit && text.size() > limit) {
    const textfile::ReadProblem tooLong{textfile::ReadProblem::Kind::kTooLong, 0, {}, limit};
    Refuse(NotOpenedMessage(name, FileReadReason(tooLong, limit)));
    return false;
  }
  WaitCursor wait;
  input_->ReplaceText(text);           // one undo step brings the old text back
  input_->CollapseSelectionToStart();  // show the file from its beginning
  if (weakGuess) NoteGuess(name, encoding);
  return true;
}

void InputFileOpener::NoteGuess(const QString& name, textfile::Encoding encoding) {
  if (guessNote_ == nullptr) {
    guessNote_ = new QMessageBox(QMessageBox::Information, QApplication::applicationName(), {},
                                 QMessageBox::Ok, input_->window());
    guessNote_->setObjectName(QStringLiteral("EncodingGuessNote"));
    guessNote_->setWindowModality(Qt::NonModal);  // the text is there to read meanwhile
  }
  guessNote_->setText(
      QStringLiteral("Файл «%1» прочитан в кодировке %2, но букв в нём так мало, что это "
                     "догадка. Если текст читается неверно, сохраните файл в UTF-8 и откройте "
                     "его снова.")
          .arg(name, QString::fromLatin1(textfile::EncodingName(encoding))));
  guessNote_->show();
}

void InputFileOpener::HideGuessNote() {
  if (guessNote_ != nullptr) guessNote_->hide();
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
