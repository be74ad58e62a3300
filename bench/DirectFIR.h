#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

// The plain reference of the FIR benchmarks: a time-domain FIR over a linear history, one
// multiply-add per tap and output sample, with the output samples as the inner loop so the
// compiler can vectorise it.
struct DirectFIR {
  DirectFIR(const float* taps, int count, int block)
      : h(taps, taps + count), history(static_cast<std::size_t>(count - 1 + block), 0.0f) {}
  // in and out may be the same block.
  void Run(const float* in, float* out, int n) {
    const int len = static_cast<int>(h.size());
    std::memcpy(history.data() + len - 1, in, sizeof(float) * static_cast<std::size_t>(n));
    std::fill(out, out + n, 0.0f);
    for (int k = 0; k < len; ++k) {
      const float tap = h[static_cast<std::size_t>(len - 1 - k)];
      const float* x = history.data() + k;
      for (int i = 0; i < n; ++i) out[i] += tap * x[i];
    }
    std::memmove(history.data(), history.data() + n, sizeof(float) * static_cast<std::size_t>(len - 1));
  }
  std::vector<float> h;
  std::vector<float> history;
};
