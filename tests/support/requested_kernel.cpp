/*
 * Reads the wanted scan kernel from the environment and registers, during static initialisation, a
 * gtest environment that checks it before the tests run; gtest owns and deletes that object.
 */
#include "requested_kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace glossomat::testing {

std::optional<ScanKernel> RequestedScanKernel() {
  const char* name = std::getenv(kScanKernelVariable);
  if (name == nullptr || *name == '\0') return std::nullopt;
  return ScanKernelFromName(name);
}

namespace {

class RequestedKernelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::optional<ScanKernel> kernel = RequestedScanKernel();
    // With no kernel requested the tests run as usual.
    if (kernel && !OffersScanKernel(*kernel)) {
      GTEST_SKIP() << "the " << ScanKernelName(*kernel) << " scan kernel is not offered here";
    }
  }
};
::testing::Environment* const kRequestedKernel =
    ::testing::AddGlobalTestEnvironment(new RequestedKernelEnvironment);

}  // namespace
}  // namespace glossomat::testing
