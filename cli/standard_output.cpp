#include "standard_output.h"

#include <unistd.h>

#include <cerrno>

namespace glossomat::cli {
namespace {

// Written by the one thread that prints the blocks.
int firstError = 0;

}  // namespace

void WriteStandardOutput(std::string_view bytes) {
  while (firstError == 0 && !bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno != EINTR) firstError = errno;
      continue;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

int StandardOutputError() {
  return firstError;
}

}  // namespace glossomat::cli
