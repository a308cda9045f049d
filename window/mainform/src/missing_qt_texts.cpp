#include "missing_qt_texts.h"

#include <array>
#include <cstring>

namespace {

struct Text {
  const char* context;
  const char* source;
  const char16_t* russian;
};

// What the file dialogs show in English under qtbase_ru: the type of a
// folder or a drive in the list's «Тип» column.
constexpr std::array<Text, 5> kTexts = {{
    {"QAbstractFileIconProvider", "Folder", u"Папка"},
    {"QAbstractFileIconProvider", "Directory", u"Папка"},
    {"QAbstractFileIconProvider", "File Folder", u"Папка"},
    {"QAbstractFileIconProvider", "Drive", u"Диск"},
    {"QAbstractFileIconProvider", "File", u"Файл"},
}};

}  // namespace

QString MissingQtTexts::translate(const char* context, const char* sourceText,
                                  const char* /*disambiguation*/, int /*n*/) const {
  if (context == nullptr || sourceText == nullptr) return {};
  for (const Text& text : kTexts) {
    if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
      return QString::fromUtf16(text.russian);
  }
  return {};  // Qt's catalogue, or the English text
}
