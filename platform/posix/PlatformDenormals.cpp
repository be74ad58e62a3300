#include "platform/PlatformDenormals.h"

#include <xmmintrin.h>

namespace platform {

namespace {

// MXCSR: flush-to-zero is bit 15, denormals-are-zero bit 6.
constexpr std::uint32_t kFlushBits = 0x8040;

}  // namespace

DenormalGuard::DenormalGuard() : savedControl(_mm_getcsr()) { _mm_setcsr(savedControl | kFlushBits); }

DenormalGuard::~DenormalGuard() { _mm_setcsr(savedControl); }

bool AreDenormalsFlushed() { return (_mm_getcsr() & kFlushBits) == kFlushBits; }

}  // namespace platform
