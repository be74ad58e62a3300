// A control's child sort by order key over 1000 and 30000 children, against std::stable_sort of
// the same pointers with the same comparator. Before each sort both give the children fresh keys
// from one random table (rotated per operation), so neither sorts an array already in order.
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "bench/HeadlessWindow.h"

namespace {

void SortChildren(benchmark::State& state) {
  const auto count = std::size_t(state.range(0));
  HeadlessWindow gui;
  YControl& window = gui.window;
  for (std::size_t i = 0; i < count; ++i) new YControl(&window, YString("C"));
  std::mt19937 random(5);
  std::vector<std::int32_t> keys(count);
  // Few distinct keys, so stability matters.
  for (std::int32_t& key : keys) key = std::int32_t(random() % 64) - 32;
  std::vector<YControl*> reference(window.GetChildren().begin(), window.GetChildren().end());
  const auto assign = [&](const std::vector<YControl*>& children, int operation) {
    const std::size_t shift = std::size_t(operation) * 7919 % count;
    for (std::size_t i = 0; i < count; ++i) children[i]->SetOrderKey(keys[(i + shift) % count]);
  };
  CompareWithReference(
      state,
      [&](int i) {
        assign(window.GetChildren(), i);
        window.SortChildren();
        benchmark::DoNotOptimize(window.GetChildren().data());
      },
      [&](int i) {
        assign(reference, i);
        std::stable_sort(reference.begin(), reference.end(),
                         [](const YControl* a, const YControl* b) { return CompareChildOrderKey(a, b) < 0; });
        benchmark::DoNotOptimize(reference.data());
      },
      double(count), 8);
}
BENCHMARK(SortChildren)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
