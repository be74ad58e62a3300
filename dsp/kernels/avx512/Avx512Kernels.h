#pragma once

#include "dsp/kernels/KernelSignatures.h"

// The AVX-512 bodies of the kernel slots listed in Avx512BodyList.h; each has exactly its slot's
// type. They are built with AVX-512 F and BW (never DQ or VL), AVX2, FMA and BMI2 and may only run
// where the processor level is 9: only the kernel table (and tests and benchmarks that compare the
// builds) call them by name.
namespace avx512 {

#define AVX512_BODY(name) KernelType<KernelSlot::name> name;
#include "dsp/kernels/avx512/Avx512BodyList.h"
#undef AVX512_BODY

}  // namespace avx512
