#include "glossomat/files/input_file_opener.h"

#include <QApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPromise>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>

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

InputFileOpener::InputFileOpener(TRichEdit* input)
    : QObject(input), input_(input), readFile_(ReadInOwnEncoding) {
  // Drags and drops reach a scroll area's viewport, not the area itself.
  input_->viewport()->installEventFilter(this);
  cancelKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), input_->window());
  cancelKey_->setEnabled(false);
  connect(cancelKey_, &QShortcut::activated, this, &InputFileOpener::CancelReading);
  pool_.setMaxThreadCount(1);  // one file at a time
  // The watcher also tells the value the progress starts at: only a rise
  // is the reading's (a file refused before a byte is read tells none).
  connect(&watcher_, &QFutureWatcher<FileRead>::progressValueChanged, this, [this](int percent) {
    if (percent <= shownProgress_) return;
    shownProgress_ = percent;
    emit ReadingProgress(percent);
  });
  connect(&watcher_, &QFutureWatcher<FileRead>::finished, this, &InputFileOpener::Finished);
}

InputFileOpener::~InputFileOpener() {
  if (reading_) {
    // Nobody is told; the stop wakes a wait for input, so the thread ends soon.
    watcher_.disconnect(this);
    watcher_.cancel();
    stop_->Request();
  }
  pool_.waitForDone();
}

void InputFileOpener::ChooseAndOpen() {
  const QString path = chooseFile_(input_->window());
  if (!path.isEmpty()) Open(path);
}

bool InputFileOpener::Open(const QString& path) {
  if (opening_) return false;  // one file at a time
  name_ = DisplayedFileName(QFileInfo(path).fileName());
  limit_ = input_->MaxLength();
  HideGuessNote();  // it spoke of the file before
  opening_ = true;
  reading_ = true;
  cancelled_ = false;
  shownProgress_ = 0;  // where the gauge starts
  stop_ = std::make_shared<textfile::ReadStop>();
  cancelKey_->setEnabled(true);
  emit ReadingStarted();
  watcher_.setFuture(QtConcurrent::run(
      &pool_, [read = readFile_, file = std::filesystem::path(NativeFileName(path).toStdString()),
               limit = limit_, stop = stop_](QPromise<FileRead>& promise) {
        promise.setProgressRange(0, 100);
        textfile::ReadControl control;
        control.stop = stop.get();
        control.progress = [&promise](std::uint64_t bytesRead, std::uint64_t fileBytes) {
          if (fileBytes == 0) return;
          promise.setProgressValue(static_cast<int>(std::min(
              100.0, 100.0 * static_cast<double>(bytesRead) / static_cast<double>(fileBytes))));
        };
        FileRead done;
        try {
          done.file = read(file, limit, control);
          // The window's copy of the text is made here, not on its thread:
          // ten million characters take a while to copy.
          done.text = QString::fromStdU16String(done.file.text);
          done.file.text = std::u16string();
        } catch (const std::bad_alloc&) {
          done = {};
          done.file.problem = {textfile::ReadProblem::Kind::kSystem, ENOMEM, {}, 0};
        }
        if (!promise.isCanceled()) promise.addResult(std::move(done));
      }));
  return true;
}

void InputFileOpener::CancelReading() {
  if (!reading_) return;
  cancelled_ = true;
  watcher_.cancel();
  stop_->Request();  // wakes a wait on a pipe or a FIFO at once
}

bool InputFileOpener::WaitForEnd() {
  if (opening_) {
    QEventLoop loop;
    connect(this, &InputFileOpener::OpeningEnded, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return lastOpened_;
}

void InputFileOpener::Finished() {
  cancelKey_->setEnabled(false);
  QFuture<FileRead> done = watcher_.future();
  std::optional<FileRead> read;
  // Taken even when stopped, so that a long text is not kept for nothing.
  if (done.resultCount() > 0) read = done.takeResult();
  if (cancelled_) read.reset();  // the input stays as it was, nothing to tell
  stop_.reset();
  reading_ = false;
  const QPointer<InputFileOpener> alive(this);
  emit ReadingEnded();  // a close asked for during the reading happens here
  if (!alive) return;
  const bool opened = read && Take(std::move(*read));
  lastOpened_ = opened;
  opening_ = false;
  emit OpeningEnded(opened);
}

bool InputFileOpener::Take(FileRead read) {
  if (read.file.problem) {
    Refuse(NotOpenedMessage(name_, FileReadReason(read.file.problem, limit_)));
    return false;
  }
  // The reader gives line breaks as CR LF already: the editor keeps the text as it is.
  if (limit_ != TRichEdit::kNoLimit && read.text.size() > limit_) {
    const textfile::ReadProblem tooLong{textfile::ReadProblem::Kind::kTooLong, 0, {}, limit_};
    Refuse(NotOpenedMessage(name_, FileReadReason(tooLong, limit_)));
    return false;
  }
  WaitCursor wait;
  input_->ReplaceText(read.text);      // one undo step brings the old text back
  input_->CollapseSelectionToStart();  // show the file from its beginning
  if (read.file.weakGuess) NoteGuess(name_, read.file.encoding);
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
