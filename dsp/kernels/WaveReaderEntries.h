// The wave-table reader kernels of the AVX2 and AVX-512 builds, written once over the names of the
// build that includes this file inside its own namespace (WaveRead, its wave read steps,
// ReadLinear and ReadWaveTableCubic), so each compiles them for its own instructions; there is no
// include guard on purpose.

double PhaseRamp(float* output, double start, double increment, int count) {
  return WaveRead::PhaseRamp(output, start, increment, count);
}

double WaveReadLinear(const float* const* holder, float* output, double start, double increment, int count) {
  return WaveRead::ReadAlong<false>(holder, output, start, increment, count);
}

double WaveReadCubic(const float* const* holder, float* output, double start, double increment, int count) {
  return WaveRead::ReadAlong<true>(holder, output, start, increment, count);
}

void WaveLookupLinear(const float* const* holder, float* output, const float* phases, int count) {
  if (count > 0) ReadLinear(*holder, output, phases, count);
}

void WaveLookupCubic(const float* const* holder, float* output, const float* phases, int count) {
  if (count > 0) ReadWaveTableCubic(*holder, output, phases, count);
}
