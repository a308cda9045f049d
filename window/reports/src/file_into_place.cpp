#include "glossomat/reports/file_into_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

namespace {

// The error numbers a save meets, each with its Russian wording; %1 is the
// folder.
struct ErrorReason {
  int error;
  const char* reason;
};
constexpr ErrorReason kErrorReasons[] = {
    {ENOSPC, "На диске с папкой «%1» нет места."},
    {EDQUOT, "Исчерпана дисковая квота для папки «%1»."},
    {EROFS, "Папка «%1» на диске, доступном только для чтения."},
    {EACCES, "Нет прав на запись в папку «%1»."},
    {EPERM, "Нет прав на запись в папку «%1»."},
    {ENOENT, "Папки «%1» нет."},
    {ENOTDIR, "«%1» — не папка."},
    {EISDIR, "В папке «%1» на месте файла — папка с тем же именем."},
    {ENAMETOOLONG, "Имя файла в папке «%1» слишком длинное."},
    {EFBIG, "Файл больше, чем позволяет диск с папкой «%1»."},
    {EIO, "Ошибка ввода-вывода на диске с папкой «%1»."},
    {EMFILE, "Открыто слишком много файлов."},
    {ENFILE, "Открыто слишком много файлов."},
    {ENOMEM, "Не хватило памяти."},
    {EXDEV, "Файл нельзя переместить в папку «%1»."},
    {EBUSY, "Файл в папке «%1» занят."},
    {ETXTBSY, "Файл в папке «%1» занят."},
};

bool FullWrite(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, static_cast<std::size_t>(size));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

}  // namespace

QString SaveErrorReason(int error, const QString& folder) {
  for (const ErrorReason& known : kErrorReasons) {
    if (known.error == error) return QString::fromUtf8(known.reason).arg(folder);
  }
  return QStringLiteral("Системная ошибка № %1 при записи в папку «%2».").arg(error).arg(folder);
}

FileIntoPlace::FileIntoPlace(const QString& target) : target_(QFile::encodeName(target)) {
  const QFileInfo info(target);
  const QString folder = info.absolutePath();
  folder_ = QFile::encodeName(folder);
  folderShown_ = QDir::toNativeSeparators(folder);
  struct stat old {};
  const bool exists = ::stat(target_.constData(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    Failed(EISDIR);
    return;
  }
  targetExisted_ = exists;
  // Hidden, beside the target, so that the rename never crosses disks. A
  // new file gets the permissions any new file gets (0666 less the umask),
  // a file saved over those of the old one.
  const mode_t mode = targetExisted_ ? (old.st_mode & 07777) : 0666;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = folder_ + "/." + QFile::encodeName(info.fileName()) + '.' +
                 QByteArray::number(QRandomGenerator::global()->generate(), 36);
    fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();
    Failed(error);
    return;
  }
  if (targetExisted_) ::fchmod(fd_, mode);
}

FileIntoPlace::~FileIntoPlace() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.isEmpty()) ::unlink(temporary_.constData());
}

bool FileIntoPlace::Failed(int error) {
  failure_ = SaveErrorReason(error, folderShown_);
  if (targetExisted_) failure_ += QStringLiteral(" Прежний файл остался как был.");
  return false;
}

bool FileIntoPlace::Write(const QByteArray& bytes) {
  if (!failure_.isEmpty()) return false;
  if (!FullWrite(fd_, bytes.constData(), bytes.size())) return Failed(errno);
  return true;
}

bool FileIntoPlace::Commit() {
  if (!failure_.isEmpty()) return false;
  // A write the disk has not taken can still fail here (a full disk over
  // the network, an I/O error): the file is saved only once it is synced.
  if (::fdatasync(fd_) != 0) return Failed(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Failed(errno);
  if (::rename(temporary_.constData(), target_.constData()) != 0) return Failed(errno);
  committed_ = true;
  // The rename lasts once the folder is synced; a folder that cannot be
  // synced (some file systems refuse) has the file saved all the same.
  const int folder = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}
