// The choice of scan kernel, and that the one asked for through
// GLOSSOMAT_SCAN is the one that runs: the tests of results run once per
// kernel that way (the "kernel" label), and a kernel this processor lacks
// skips the run rather than quietly testing another.
#include <gtest/gtest.h>

#include "glossomat/base/cpu_features.h"
#include "requested_kernel.h"

namespace glossomat {
namespace {

TEST(ScanKernel, TheRequestedKernelRuns) {
  const std::optional<ScanKernel> kernel = testing::RequestedScanKernel();
  EXPECT_EQ(ActiveScanKernel(), kernel.value_or(WidestScanKernel()));
}

TEST(ScanKernel, NamesGoBothWays) {
  for (const ScanKernel kernel : kScanKernels) {
    EXPECT_EQ(ScanKernelFromName(ScanKernelName(kernel)), kernel);
  }
  EXPECT_EQ(ScanKernelFromName("AVX2"), std::nullopt);
  EXPECT_EQ(ScanKernelFromName(""), std::nullopt);
  EXPECT_TRUE(OffersScanKernel(ScanKernel::kScalar));
  EXPECT_TRUE(OffersScanKernel(WidestScanKernel()));
}

TEST(ScanKernel, ChoiceOfRequestAndProcessor) {
  struct Case {
    const char* requested;
    ScanKernel widest;
    ScanKernel runs;
    const char* warning;  // a part of it, or "" for none
  };
  const Case cases[] = {
      {nullptr, ScanKernel::kAvx2, ScanKernel::kAvx2, ""},
      {"", ScanKernel::kSse2, ScanKernel::kSse2, ""},
      {"scalar", ScanKernel::kAvx2, ScanKernel::kScalar, ""},
      {"sse2", ScanKernel::kAvx2, ScanKernel::kSse2, ""},
      {"avx2", ScanKernel::kAvx2, ScanKernel::kAvx2, ""},
      {"sse2", ScanKernel::kSse2, ScanKernel::kSse2, ""},
      {"avx2", ScanKernel::kSse2, ScanKernel::kSse2,
       "GLOSSOMAT_SCAN=avx2: this processor has no avx2; the sse2 scan runs"},
      {"sse2", ScanKernel::kScalar, ScanKernel::kScalar, "has no sse2; the scalar scan runs"},
      {"neon", ScanKernel::kAvx2, ScanKernel::kAvx2,
       "GLOSSOMAT_SCAN=neon names no scan (scalar, sse2, avx2); the avx2 scan runs"},
      {"AVX2", ScanKernel::kSse2, ScanKernel::kSse2, "names no scan"},
  };
  for (const Case& c : cases) {
    const ScanKernelChoice choice = ChooseScanKernel(c.requested, c.widest);
    const std::string what = c.requested ? c.requested : "(unset)";
    EXPECT_EQ(choice.kernel, c.runs) << what;
    if (*c.warning == '\0') {
      EXPECT_EQ(choice.warning, "") << what;
    } else {
      EXPECT_NE(choice.warning.find(c.warning), std::string::npos)
          << what << ": " << choice.warning;
    }
  }
}

}  // namespace
}  // namespace glossomat
