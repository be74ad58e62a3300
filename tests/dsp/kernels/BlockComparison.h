#pragma once

// How the kernel tests lay out and compare the blocks they check, whichever build: the counts that
// reach every group and tail, the same-bits test, blocks with canaries on both sides at a chosen
// distance from a 64-byte boundary, and one run of several ways of computing a block over all of
// those layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline constexpr float Canary = 12345.0f;
inline constexpr int Guard = 8;

// Counts that reach every group and tail of the steps of 4 to 32 lanes, the wave readers' group
// of four, and the chunk edges.
inline std::vector<int> Counts() {
  std::vector<int> counts;
  for (int n = 0; n <= 67; ++n) counts.push_back(n);
  for (int n : {255, 256, 257, 300, 512, 513}) counts.push_back(n);
  for (int n = 1000; n <= 1025; ++n) counts.push_back(n);
  return counts;
}

// The same bits, or both NaN.
template <typename L>
bool SameFloat(L a, L b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// count elements with at least Guard canaries on each side, starting offset elements past a
// 64-byte boundary.
template <typename L>
class CanariedBlock {
 public:
  CanariedBlock(int count, int offset)
      : storage(static_cast<std::size_t>(count + 2 * Guard + offset) + 64 / sizeof(L), static_cast<L>(Canary)),
        count(count) {
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(storage.data() + Guard);
    at = (at + 63) & ~std::uintptr_t{63};
    start = reinterpret_cast<L*>(at) + offset;
  }
  L* data() const { return start; }
  L operator[](int i) const { return start[i]; }
  bool CanariesIntact() const {
    const L canary = static_cast<L>(Canary);
    const auto intact = [&](const L* from, const L* to) {
      return std::all_of(from, to, [&](const L& v) { return std::memcmp(&v, &canary, sizeof v) == 0; });
    };
    return intact(storage.data(), start) && intact(start + count, storage.data() + storage.size());
  }

 private:
  std::vector<L> storage;
  L* start;
  int count;
};

// Where a comparison stands: the count, the blocks' distance from a 64-byte boundary, and whether
// the output is the input.
struct Layout {
  int count;
  int offset;
  bool inPlace;
};

// Ways ways of computing a block (builds, references) over every count, at a boundary and one
// past it, apart and, unless apartOnly, in place. Each way has blocks of its own, the input filled
// with inputs(count); run(way, output, input, layout) fills the output, whose canaries must stay;
// then check(layout, i, outputs) judges element i, outputs[way] being each way's output. The first
// element whose check fails is named, and ends the comparison (a failure before it does not).
template <typename L, int Ways, typename Inputs, typename Run, typename Check>
void CompareWays(const std::string& name, bool apartOnly, const Inputs& inputs, const Run& run, const Check& check) {
  const auto failures = [] { return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
  const int failedBefore = failures();
  for (int count : Counts()) {
    const auto x = inputs(count);
    for (int offset : {0, 1}) {
      for (bool inPlace : {false, true}) {
        if (inPlace && apartOnly) continue;
        const Layout layout{count, offset, inPlace};
        SCOPED_TRACE(testing::Message() << name << ", count " << count << ", offset " << offset
                                        << (inPlace ? ", in place" : ""));
        std::vector<CanariedBlock<L>> blocks;
        blocks.reserve(2 * Ways);
        const L* outputs[Ways];
        for (int way = 0; way < Ways; ++way) {
          CanariedBlock<L>& in = blocks.emplace_back(count, offset);
          std::copy(x.begin(), x.end(), in.data());
          CanariedBlock<L>& out = inPlace ? in : blocks.emplace_back(count, offset);
          run(way, out.data(), static_cast<const L*>(in.data()), layout);
          ASSERT_TRUE(out.CanariesIntact()) << "way " << way << " wrote outside its output";
          outputs[way] = out.data();
        }
        // The element is named only when its check fails: a trace per element would cost more
        // than the checks.
        for (int i = 0; i < count; ++i) {
          check(layout, i, outputs);
          if (failures() > failedBefore) {
            ADD_FAILURE() << "at element " << i << " of " << x[static_cast<std::size_t>(i)];
            return;
          }
        }
      }
    }
  }
}
