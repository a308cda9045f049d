/*
 * Rewrites what Qt's own file dialog shows, without touching the files' data.
 * MakeFileDialogReadable() puts a proxy model between the dialog and its file system model; the
 * proxy replaces the display text of sizes and dates and passes everything else through. It then
 * sets the column widths and the dialog's size, or does nothing when the dialog has no tree view.
 */
#include "glossomat/files/readable_file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

namespace {

// The columns of Qt's file system model.
constexpr int kNameColumn = 0;
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;
constexpr QSize kDialogSize(760, 460);

// The last digit decides, except from 12 to 14: 22 takes «байта», but 112 takes «байт» because its
// last two digits are 12.
QString BytesWord(qint64 bytes) {
  const qint64 lastTwo = bytes % 100;
  const qint64 last = bytes % 10;
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return QStringLiteral("байта");
  return QStringLiteral("байт");
}

// Shows the sizes and dates of the file system model in Russian, whatever
// the system's locale.
class RussianFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // Folder sizes, invalid dates, and other columns and roles fall through to the model's own
  // answer. The index belongs to the proxy, so it is mapped before the file system model is asked.
  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == kSizeColumn && !files->isDir(source))
      return RussianFileSize(files->size(source));
    if (index.column() == kDateColumn) {
      const QDateTime modified = files->lastModified(source);
      if (modified.isValid()) return modified.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    return QIdentityProxyModel::data(index, role);
  }
};

}  // namespace

QString RussianFileSize(qint64 bytes) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  if (bytes < 1024) return russian.toString(bytes) + u' ' + BytesWord(bytes);
  static const char16_t* const kUnits[] = {u"КБ", u"МБ", u"ГБ", u"ТБ", u"ПБ"};
  double size = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // 3145728 bytes are 3072 after the first division and 3 after the second, shown as «3,0 МБ». The
  // bound on unit keeps the index inside kUnits.
  while (size >= 1024 && unit + 1 < std::size(kUnits)) {
    size /= 1024;
    ++unit;
  }
  return russian.toString(size, 'f', 1) + u' ' + QString::fromUtf16(kUnits[unit]);
}

void MakeFileDialogReadable(QFileDialog& dialog) {
  // Only Qt's own dialog has widgets; the desktop's is in the desktop's language.
  auto* details = dialog.findChild<QTreeView*>();
  if (details == nullptr) return;
  // The dialog is the proxy's parent and deletes it.
  dialog.setProxyModel(new RussianFileColumns(&dialog));
  QHeaderView* header = details->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Must come after the call for all sections, which would overwrite it. The name column takes the
  // width the others leave.
  header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  QSize size = kDialogSize;
  // With 800 by 600 available, nine tenths are 720 by 540, so the dialog becomes 720 by 460.
  if (const QScreen* screen = dialog.screen())
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dialog.resize(size);
}
