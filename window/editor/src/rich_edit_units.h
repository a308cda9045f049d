// What the editor's files share: conversions between Qt's sizes and the
// store's, and the margin around the text.
#pragma once

#include <QStringView>
#include <cstddef>
#include <string_view>

namespace glossomat::editor::detail {

constexpr int kMargin = 4;  // around the text, as Qt's own editors leave

inline std::u16string_view ViewOf(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
inline std::size_t Unsigned(qsizetype value) {
  return static_cast<std::size_t>(value);
}
inline qsizetype Signed(std::size_t value) {
  return static_cast<qsizetype>(value);
}

}  // namespace glossomat::editor::detail
