// The frames of the mode kernels that the AVX2 and AVX-512 builds share, each written once over
// the lane code of the build that includes it: RunStep, ReadTable, MirrorPhases and ModeChunk in
// its namespace. A build includes this file inside its own unnamed namespace, after those, so each
// compiles its own copy for its own instructions; there is no include guard on purpose.

// The bent phase of every sample, then the table at it.
template <class Bend>
void PhaseMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
               int count, bool cubic) {
  RunStep<Bend>(output, phases, parameters, 0, shift, count);
  ReadTable(table, output, output, count, cubic);
}

// The table at every phase, then the values changed in place.
template <class Change, bool FourLanes = true>
void ValueMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
               int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  RunStep<Change, FourLanes>(output, phases, parameters, 0, shift, count);
}

#include "dsp/kernels/TwoReadMode.h"

// The two reads at the phases and at their mirror images, max(1 − p, 0), mixed (the mirrored read
// passed as the phases), the chunk's first sample taking parameters[start >> shift].
template <class Mix>
void MirroredMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                  int count, bool cubic) {
  TwoReadMode(
      table, output, phases, count, cubic, [](float* to, const float* from, int, int n) { MirrorPhases(to, from, n); },
      [&](float* to, const float* movedRead, int start, int n) {
        RunStep<Mix>(to, movedRead, parameters, start, shift, n);
      });
}

// A mode kernel of the build: its body runs on the table the holder points to, read only when
// there is a sample, with the shift taken modulo 32 as in every build.
#define MODE_KERNEL(name, ...)                                                                                  \
  void name(const float* const* holder, float* output, const float* phases, const float* parameters, int shift, \
            int count, bool cubic) {                                                                            \
    if (count > 0) __VA_ARGS__(*holder, output, phases, parameters, shift & 31, count, cubic);                 \
  }
