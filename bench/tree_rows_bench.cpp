// The tree control's row rebuild over 20000 open items: a root with 100 children of 199 children
// each. The reference is a plain recursive pre-order walk that pushes the same items into a
// vector reserved beforehand. "allocations" counts the heap blocks of a rebuild once the first one
// has grown the rows: it must be 0.
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "bench/CountingNew.h"
#include "bench/HeadlessWindow.h"
#include "gui/controls/lists/YTreeControl.h"

namespace {

void Walk(YTreeControlItem& item, std::vector<YTreeControlItem*>& out) {
  out.push_back(&item);
  if (!item.IsOpen()) return;
  for (std::int32_t i = 0; i < item.GetChildCount(); ++i) Walk(*item.GetChild(i), out);
}

void RebuildRows20000OpenItems(benchmark::State& state) {
  HeadlessWindow gui;
  YControl& window = gui.window;
  window.SetFlag(flags::kAskStretchFlags, false);
  window.SetFlag(flags::kGrowToMinimal, false);
  window.SetSize({400, 300});
  auto* tree = new YTreeControl(&window, YString("Tree"));
  auto root = std::make_unique<YTreeControlItem>(YCaptionRef("Root", 0x18));
  for (int i = 0; i < 100; ++i) {
    YTreeControlItem* branch = root->AddChild(std::make_unique<YTreeControlItem>(YCaptionRef("Branch", 0x18)));
    for (int j = 0; j < 199; ++j) branch->AddChild(std::make_unique<YTreeControlItem>(YCaptionRef("Leaf", 0x18)));
    branch->SetOpen(true);
  }
  root->SetOpen(true);
  YTreeControlItem& top = *root;
  tree->SetRoot(root.release(), true);
  tree->Place({0, 0}, {400, 300});
  window.LayoutWindow();
  tree->RebuildRows();
  counting = true;
  tree->RebuildRows();
  counting = false;
  const long allocated = allocations.exchange(0);
  std::vector<YTreeControlItem*> reference;
  reference.reserve(std::size_t(tree->GetRowCount()));
  CompareWithReference(
      state, [&](int) { tree->RebuildRows(); },
      [&](int) {
        reference.clear();
        Walk(top, reference);
        benchmark::DoNotOptimize(reference.data());
      },
      1.0, 4);
  state.counters["rows"] = tree->GetRowCount();
  state.counters["allocations"] = double(allocated);
}
BENCHMARK(RebuildRows20000OpenItems)->Unit(benchmark::kMicrosecond);

}  // namespace
