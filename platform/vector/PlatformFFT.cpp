#include "platform/vector/PlatformFFT.h"

#include <fftw3.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/vector/VectorArguments.h"

// fftwf_make_planner_thread_safe lives in FFTW's threads library.
extern "C" void fftwf_make_planner_thread_safe(void);

struct platform::VectorFFTPlans {
  int length = 0;
  fftwf_plan forward = nullptr;  // r2c from length samples to length / 2 + 1 complex values
  fftwf_plan inverse = nullptr;  // c2r back
};

namespace platform {

namespace {

// Estimated plans: measured ones were no faster below 32768 points in the benchmark and take
// seconds per length to make, which a sample-rate change on the GUI thread would wait for.
constexpr unsigned kPlannerFlags = FFTW_ESTIMATE;

constexpr int kMaxOrder = 24;
static_assert(VectorFFTMaxLength == 1 << kMaxOrder);

// Plans by order; an entry is written once, under the lock, and read without it.
std::array<std::atomic<VectorFFTPlans*>, kMaxOrder + 1> planTable{};
std::mutex plannerLock;

int OrderOf(int length) {
  if (length < 2 || length > VectorFFTMaxLength || (length & (length - 1)) != 0) return -1;
  int order = 0;
  while ((1 << order) < length) ++order;
  return order;
}

// The spectrum area: length / 2 + 1 complex values, rounded up to whole 64-byte lines so the
// copy area after it keeps the work block's alignment.
int SpectrumFloats(int length) { return (length + 2 + 15) & ~15; }

bool IsAligned(const float* block) { return fftwf_alignment_of(const_cast<float*>(block)) == 0; }

VectorFFTPlans* MakePlans(int length) {
  // The planner may already be in use by another library of the host process; this makes FFTW
  // serialise every planner call, ours and theirs.
  static const bool threadSafe = (fftwf_make_planner_thread_safe(), true);
  (void)threadSafe;
  float* samples = fftwf_alloc_real(static_cast<std::size_t>(length));
  fftwf_complex* spectrum = fftwf_alloc_complex(static_cast<std::size_t>(length / 2 + 1));
  if (samples == nullptr || spectrum == nullptr) {
    fftwf_free(samples);
    fftwf_free(spectrum);
    return nullptr;
  }
  auto* plans = new VectorFFTPlans;
  plans->length = length;
  plans->forward = fftwf_plan_dft_r2c_1d(length, samples, spectrum, kPlannerFlags);
  plans->inverse = fftwf_plan_dft_c2r_1d(length, spectrum, samples, kPlannerFlags);
  fftwf_free(samples);
  fftwf_free(spectrum);
  if (plans->forward == nullptr || plans->inverse == nullptr) {
    if (plans->forward) fftwf_destroy_plan(plans->forward);
    if (plans->inverse) fftwf_destroy_plan(plans->inverse);
    delete plans;
    return nullptr;
  }
  return plans;
}

// The plans go with the library: a host that loads and unloads it keeps none of them. By then no
// instance is left to run one.
__attribute__((destructor)) void DestroyPlansAtUnload() {
  std::lock_guard<std::mutex> guard(plannerLock);
  for (std::atomic<VectorFFTPlans*>& entry : planTable) {
    VectorFFTPlans* plans = entry.exchange(nullptr, std::memory_order_acq_rel);
    if (plans == nullptr) continue;
    fftwf_destroy_plan(plans->forward);
    fftwf_destroy_plan(plans->inverse);
    delete plans;
  }
}

}  // namespace

const VectorFFTPlans* VectorFFTGetPlans(int length) {
  const int order = OrderOf(length);
  if (order < 0) return nullptr;
  if (VectorFFTPlans* plans = planTable[order].load(std::memory_order_acquire)) return plans;
  std::lock_guard<std::mutex> guard(plannerLock);
  VectorFFTPlans* plans = planTable[order].load(std::memory_order_relaxed);
  if (plans == nullptr) {
    plans = MakePlans(length);
    planTable[order].store(plans, std::memory_order_release);
  }
  return plans;
}

int VectorFFTWorkLength(int length) { return OrderOf(length) < 0 ? 0 : SpectrumFloats(length) + length; }

int VectorFFTLength(const VectorFFTPlans* plans) { return plans ? plans->length : 0; }

VectorStatus VectorFFTForwardToPerm(const VectorFFTPlans* plans, const float* source, float* destination,
                                    float* work) {
  if (!plans || !source || !destination || !work) return VectorNullPointer;
  const int n = plans->length;
  // The plans were made on aligned arrays; FFTW runs them only on arrays aligned alike.
  const float* input = source;
  if (!IsAligned(source)) {
    float* copy = work + SpectrumFloats(n);
    std::memcpy(copy, source, static_cast<std::size_t>(n) * sizeof(float));
    input = copy;
  }
  fftwf_execute_dft_r2c(plans->forward, const_cast<float*>(input), reinterpret_cast<fftwf_complex*>(work));
  // FFTW leaves R0, 0, Re1, Im1, …, R(N/2), 0; Perm moves R(N/2) into the empty imaginary part of DC.
  destination[0] = work[0];
  destination[1] = work[n];
  std::memcpy(destination + 2, work + 2, static_cast<std::size_t>(n - 2) * sizeof(float));
  return VectorOk;
}

VectorStatus VectorFFTInverseFromPerm(const VectorFFTPlans* plans, const float* source, float* destination,
                                      float* work, bool divideByLength) {
  if (!plans || !source || !destination || !work) return VectorNullPointer;
  const int n = plans->length;
  work[0] = source[0];
  work[1] = 0.0f;
  std::memcpy(work + 2, source + 2, static_cast<std::size_t>(n - 2) * sizeof(float));
  work[n] = source[1];
  work[n + 1] = 0.0f;
  float* output = IsAligned(destination) ? destination : work + SpectrumFloats(n);
  fftwf_execute_dft_c2r(plans->inverse, reinterpret_cast<fftwf_complex*>(work), output);
  if (divideByLength) {
    const float scale = 1.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) output[i] *= scale;
  }
  if (output != destination) std::memcpy(destination, output, static_cast<std::size_t>(n) * sizeof(float));
  return VectorOk;
}

VectorStatus VectorMultiplyPerm(const float* source, float* sourceDestination, int length) {
  if (VectorStatus status = CheckArguments(length, source, sourceDestination)) return status;
  if (length % 2 != 0) return VectorBadSize;
  sourceDestination[0] *= source[0];
  sourceDestination[1] *= source[1];
  for (int i = 2; i < length; i += 2) {
    const float re = source[i] * sourceDestination[i] - source[i + 1] * sourceDestination[i + 1];
    const float im = source[i] * sourceDestination[i + 1] + source[i + 1] * sourceDestination[i];
    sourceDestination[i] = re;
    sourceDestination[i + 1] = im;
  }
  return VectorOk;
}

}  // namespace platform
