/*
 * Restarts a stream in place, keeping the storage its buffers already have.
 */
#include "dsp/fir/YFIRFilterState.h"

#include <algorithm>

void YFIRFilterState::Reset() {
  input.Clear();
  output.Clear();
  std::fill_n(overlap.GetData(), overlap.GetLength(), 0.0f);
  first = true;
}
