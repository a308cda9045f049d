// The kernels the scans of the code units come in, which of them this
// processor can run, and the one the program runs, in one table that every
// kernel file reads: the choice is made here, once. Every kernel gives the
// same results; they differ only in how many units they take at a time.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace glossomat {

// Narrowest first: a processor that offers one offers those before it.
enum class ScanKernel { kScalar, kSse2, kAvx2 };
inline constexpr std::array kScanKernels = {ScanKernel::kScalar, ScanKernel::kSse2,
                                            ScanKernel::kAvx2};

// A kernel's row: its name and the instructions it lets a scan use. The
// 256-bit kernels are built with the population count as well, which every
// processor with AVX2 has (the processor is asked for both).
struct KernelRow {
  ScanKernel kernel;
  std::string_view name;  // as GLOSSOMAT_SCAN names it
  bool sse2;              // 128-bit lanes
  bool avx2;              // 256-bit lanes
};
inline constexpr std::array<KernelRow, kScanKernels.size()> kKernelTable = {{
    {ScanKernel::kScalar, "scalar", false, false},
    {ScanKernel::kSse2, "sse2", true, false},
    {ScanKernel::kAvx2, "avx2", true, true},
}};

// The environment variable that picks a kernel for tests and benchmarks.
inline constexpr const char* kScanKernelVariable = "GLOSSOMAT_SCAN";

// "scalar", "sse2" or "avx2", as GLOSSOMAT_SCAN names them.
std::string_view ScanKernelName(ScanKernel kernel);
std::optional<ScanKernel> ScanKernelFromName(std::string_view name);

// The widest kernel this build and this processor offer; asked once.
ScanKernel WidestScanKernel();
bool OffersScanKernel(ScanKernel kernel);

// What the program runs when `requested` (GLOSSOMAT_SCAN, or null when it is
// not set) meets a processor whose widest kernel is `widest`. A name that is
// no kernel, or a kernel the processor lacks, leaves the widest kernel in
// use, with a warning that says so.
struct ScanKernelChoice {
  ScanKernel kernel;
  std::string warning;  // empty when the request was met or there was none
};
ScanKernelChoice ChooseScanKernel(const char* requested, ScanKernel widest);

// The kernel the scans run, chosen on first use from GLOSSOMAT_SCAN and the
// processor; the warning of the choice, if any, goes to standard error then.
ScanKernel ActiveScanKernel();

// What the scans may use, from the active kernel's row: the one place a
// kernel file asks. `popcnt` is the population count for the 64-bit masks,
// used by every kernel but the scalar one where the processor has it.
struct KernelPaths {
  KernelRow row;
  bool popcnt;
};
const KernelPaths& ActiveKernelPaths();

}  // namespace glossomat
