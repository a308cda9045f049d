// The scan kernel a test run asks for through GLOSSOMAT_SCAN. The test
// binaries run once per kernel (glossomat_add_kernel_tests) are built with
// requested_kernel.cpp, whose global environment skips the whole run when
// the processor lacks that kernel, rather than quietly testing another.
#pragma once

#include <optional>

#include "glossomat/base/cpu_features.h"

namespace glossomat::testing {

// The kernel GLOSSOMAT_SCAN names, or nothing when it is not set or names none.
std::optional<ScanKernel> RequestedScanKernel();

}  // namespace glossomat::testing
