#include "lines_on_threads.h"

#include <algorithm>
#include <string>

#include "glossomat/base/in_order.h"

namespace glossomat::cli {
namespace {

// A stretch: enough lines that handing it over costs little beside
// formatting it (a few hundred kilobytes of a word list).
constexpr std::size_t kStretchLines = 8 * 1024;

}  // namespace

void WriteLinesOnThreads(
    std::size_t count, unsigned threads,
    const std::function<void(std::size_t begin, std::size_t end, Output& to)>& format,
    Output& out) {
  const std::size_t stretches = (count + kStretchLines - 1) / kStretchLines;
  const std::size_t workers = std::min<std::size_t>(threads, stretches);
  if (workers < 2) {
    format(0, count, out);
    return;
  }
  // Each stretch formatted into a text of its own, two a thread in flight.
  base::MakeInOrder<std::string>(
      stretches, workers, 2 * workers,
      [&](std::size_t s) {
        std::string text;
        {
          Output to([&text](std::string_view bytes) { text += bytes; });
          format(s * kStretchLines, std::min(count, (s + 1) * kStretchLines), to);
        }  // flushed into `text`
        return text;
      },
      [&out](std::size_t, std::string&& text) { out += text; });
}

}  // namespace glossomat::cli
