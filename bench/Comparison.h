#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Every benchmark times our code and a fair reference doing the same job in alternating batches
// of one run, so both see the same machine state, and reports three counters: "ours_ns" and
// "reference_ns", the time per item, and "ratio" = ours / reference (below 1 means ours is
// faster). An operation handles itemsPerOperation items (the samples of a block); slow operations
// (a megabyte through zlib) take smaller batches. Each operation gets its index in the batch.
// With several threads the counters are their average.
template <class Ours, class Reference>
void CompareWithReference(benchmark::State& state, Ours ours, Reference reference, double itemsPerOperation = 1.0,
                          int batch = 256) {
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{};
  Clock::duration referenceTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) ours(i);
    const auto middle = Clock::now();
    for (int i = 0; i < batch; ++i) reference(i);
    referenceTime += Clock::now() - middle;
    oursTime += middle - start;
  }
  const double operations = static_cast<double>(state.iterations()) * batch * itemsPerOperation;
  const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / operations;
  const double referenceNs = std::chrono::duration<double, std::nano>(referenceTime).count() / operations;
  state.counters["ours_ns"] = benchmark::Counter(oursNs, benchmark::Counter::kAvgThreads);
  state.counters["reference_ns"] = benchmark::Counter(referenceNs, benchmark::Counter::kAvgThreads);
  state.counters["ratio"] = benchmark::Counter(referenceNs > 0 ? oursNs / referenceNs : 0, benchmark::Counter::kAvgThreads);
}
