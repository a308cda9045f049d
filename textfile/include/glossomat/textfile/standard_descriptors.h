// Keeps the standard descriptors taken, so that no file or pipe of ours is
// ever given 0, 1 or 2 by chance.
#pragma once

namespace glossomat::textfile {

// Opens /dev/null on each of standard input, output and error that is closed,
// as a program started with `<&-` or `>&-` finds them. Input is opened for
// writing only and output for reading only, so that using one fails with
// "Bad file descriptor", as it would have, rather than reading nothing or
// writing into the void. Call it first thing in main, before any thread.
void OpenClosedStandardDescriptors();

}  // namespace glossomat::textfile
