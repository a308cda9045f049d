// A file saved into place whole: written beside its target under a
// temporary name, synced to the disk, renamed over the target, and the folder
// synced so that the new name lasts too. A failure at any step leaves the old
// file as it was and removes the temporary one.
#pragma once

#include <QByteArray>
#include <QString>

class FileIntoPlace {
 public:
  // Makes the temporary file in the target's folder; Failure() says why not.
  explicit FileIntoPlace(const QString& target);
  // Removes the temporary file unless Commit() put it into place.
  ~FileIntoPlace();
  FileIntoPlace(const FileIntoPlace&) = delete;
  FileIntoPlace& operator=(const FileIntoPlace&) = delete;

  // Why the save failed, in Russian, naming the folder; empty while it has not.
  const QString& Failure() const { return failure_; }
  // The temporary file's name, for a writer that opens files by name (the
  // workbook's library); its folder is the target's, for that writer's own
  // temporaries.
  const QByteArray& TemporaryName() const { return temporary_; }
  const QByteArray& FolderName() const { return folder_; }

  // Appends `bytes` to the temporary file; false (and Failure()) on error.
  bool Write(const QByteArray& bytes);
  // Syncs the temporary file, renames it over the target and syncs the
  // folder; false (and Failure()) when any of that fails.
  bool Commit();
  // Records a failure of the caller's own (a workbook that could not be
  // written): Commit() then refuses.
  void Fail(const QString& reason) { failure_ = reason; }

 private:
  bool Failed(int error);

  QByteArray target_;
  QByteArray folder_;
  QByteArray temporary_;
  QString folderShown_;  // the folder as the message names it
  int fd_ = -1;
  bool targetExisted_ = false;
  bool committed_ = false;
  QString failure_;
};

// Why a save failed, in Russian, for the error number `error` of a system
// call on a file in `folder` (as the user sees its name): no space, a
// read-only disk, no permission, a quota, and the other errors a save meets.
QString SaveErrorReason(int error, const QString& folder);
