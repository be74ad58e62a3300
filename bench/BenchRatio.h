#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

// Each benchmark times our code and a reference doing the same job in the same run, batch after
// batch, and reports both per-operation times and their ratio (ours / reference: below 1 is faster).
class BenchRatio {
 public:
  static constexpr int kBatch = 256;

  template <typename Ours, typename Reference>
  void RunBatch(Ours ours, Reference reference) {
    oursNs += Time(ours);
    referenceNs += Time(reference);
    operations += kBatch;
  }

  void Report(benchmark::State& state) const {
    state.counters["ns_ours"] = oursNs / static_cast<double>(operations);
    state.counters["ns_reference"] = referenceNs / static_cast<double>(operations);
    state.counters["ratio"] = oursNs / referenceNs;
  }

 private:
  template <typename Operation>
  static double Time(Operation operation) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) operation();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }

  double oursNs = 0;
  double referenceNs = 0;
  std::int64_t operations = 0;
};
