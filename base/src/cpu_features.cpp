/*
 * Settles which scan kernel the program runs and keeps the answer. ActiveKernelPaths builds on
 * ActiveScanKernel, which hands the environment's request and the processor's widest kernel to
 * ChooseScanKernel. That function reads neither itself, so its result depends on its arguments
 * alone. The kept answers are function-local statics: threads that race to the first call wait for
 * one initialisation.
 */
#include "glossomat/base/cpu_features.h"

#include <cstdio>
#include <cstdlib>

namespace glossomat {
namespace {

// A row's place in the table is its kernel's number.
static_assert([] {
  // ScanKernelName and ActiveKernelPaths index the table by the enum's value without a search, so
  // a misplaced row has to fail the build.
  for (std::size_t i = 0; i < kKernelTable.size(); ++i) {
    if (kKernelTable[i].kernel != kScanKernels[i]) return false;
  }
  return true;
}());

ScanKernel AskProcessor() {
#if defined(GLOSSOMAT_AVX2_SCAN)
  // Built for x86-64, whose baseline has SSE2; AVX2 is asked for.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return ScanKernel::kAvx2;
#endif
#if defined(__SSE2__)
  // Also reached in a build with the AVX2 kernel when the processor lacks AVX2 or popcnt.
  return ScanKernel::kSse2;
#else
  return ScanKernel::kScalar;
#endif
}

std::string KnownNames() {
  std::string known;
  for (const KernelRow& row : kKernelTable) {
    if (!known.empty()) known += ", ";
    known += row.name;
  }
  return known;
}

}  // namespace

std::string_view ScanKernelName(ScanKernel kernel) {
  return kKernelTable[static_cast<std::size_t>(kernel)].name;
}

std::optional<ScanKernel> ScanKernelFromName(std::string_view name) {
  for (const ScanKernel kernel : kScanKernels) {
    if (ScanKernelName(kernel) == name) return kernel;
  }
  return std::nullopt;
}

ScanKernel WidestScanKernel() {
  static const ScanKernel kWidest = AskProcessor();
  return kWidest;
}

bool OffersScanKernel(ScanKernel kernel) {
  // Relies on the enum running narrowest first: with kSse2 widest, kScalar and kSse2 pass and
  // kAvx2 does not.
  return kernel <= WidestScanKernel();
}

ScanKernelChoice ChooseScanKernel(const char* requested, ScanKernel widest) {
  // A variable set to nothing counts as unset, without a warning.
  if (requested == nullptr || *requested == '\0') return {widest, {}};
  const std::string variable = std::string(kScanKernelVariable) + "=" + requested;
  const std::string runs = "; the " + std::string(ScanKernelName(widest)) + " scan runs";
  const std::optional<ScanKernel> named = ScanKernelFromName(requested);
  if (!named) return {widest, variable + " names no scan (" + KnownNames() + ")" + runs};
  // For avx2 where sse2 is widest: "GLOSSOMAT_SCAN=avx2: this processor has no avx2; the sse2 scan
  // runs".
  if (*named > widest) return {widest, variable + ": this processor has no " + requested + runs};
  return {*named, {}};
}

ScanKernel ActiveScanKernel() {
  static const ScanKernel kActive = [] {
    const ScanKernelChoice choice =
        ChooseScanKernel(std::getenv(kScanKernelVariable), WidestScanKernel());
    // Inside the initialiser, so the warning is printed once at most.
    if (!choice.warning.empty()) std::fprintf(stderr, "glossomat: %s\n", choice.warning.c_str());
    return choice.kernel;
  }();
  return kActive;
}

const KernelPaths& ActiveKernelPaths() {
  static const KernelPaths kPaths = [] {
    const KernelRow& row = kKernelTable[static_cast<std::size_t>(ActiveScanKernel())];
    bool popcnt = false;
#if defined(__x86_64__) || defined(__i386__)
    popcnt = row.kernel != ScanKernel::kScalar && __builtin_cpu_supports("popcnt");
#endif
    return KernelPaths{row, popcnt};
  }();
  return kPaths;
}

}  // namespace glossomat
