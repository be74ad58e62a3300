// SaveState and then LoadState of a window of 500 controls (50 collapsable panels of 9 collapsable
// leaves, every one named and taking part), into a fresh tree each time.
// The reference writes and reads the same nodes and attributes into a YXMLItem tree directly: a
// node per control found or added by name, its "collapsed" written, the window's place as texts,
// then every node found again by name and its attribute read.
#include <memory>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "bench/HeadlessWindow.h"
#include "foundation/text/YFormatter.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr int kPanels = 50;
constexpr int kLeaves = 9;

YString Name(const char* prefix, int index) {
  return YString::FromLatin1((std::string(prefix) + std::to_string(index)).c_str());
}

struct PlainControl {
  YString name;
  bool collapsed = false;
  std::vector<PlainControl> children;
};

void WritePlain(const PlainControl& control, YXMLItem& node) {
  YVariant value;
  value.SetInt8(control.collapsed ? 1 : 0);
  node.SetAttribute("collapsed", value);
  for (const PlainControl& child : control.children) WritePlain(child, *node.GetOrAddSubItem(child.name));
}

void ReadPlain(PlainControl& control, YXMLItem& node) {
  control.collapsed = node.HasAttribute("collapsed") && node.GetAttribute().AsInt32() != 0;
  for (PlainControl& child : control.children)
    if (YXMLItem* childNode = node.FindSubItem(child.name)) ReadPlain(child, *childNode);
}

void SaveAndLoad500Controls(benchmark::State& state) {
  HeadlessWindow gui;
  YControl& window = gui.window;
  window.SetFlag(flags::kAutoSaveState, false);
  window.SetSize({800, 600});
  // As in a window laid out once: loading its place does not measure it again.
  window.SetFlag(flags::kMinimalSizesValid, true);
  PlainControl plain{YString("W"), false, {}};
  int controls = 0;
  for (int p = 0; p < kPanels; ++p) {
    auto* panel = new YControl(&window, Name("P", p));
    panel->SetFlag(flags::kCollapsable, true);
    PlainControl& plainPanel = plain.children.emplace_back(PlainControl{Name("P", p), false, {}});
    ++controls;
    for (int l = 0; l < kLeaves; ++l) {
      auto* leaf = new YControl(panel, Name("L", l));
      leaf->SetFlag(flags::kCollapsable, true);
      plainPanel.children.push_back(PlainControl{Name("L", l), false, {}});
      ++controls;
    }
  }
  CompareWithReference(
      state,
      [&](int) {
        YXMLItem tree("ControlState");
        window.SaveState(tree);
        window.LoadState(tree);
        benchmark::DoNotOptimize(tree.GetSubItemCount());
      },
      [&](int) {
        YXMLItem tree("ControlState");
        YVariant text;
        text.SetString(StartFormat("{0.6},{1.6}").ArgInt(0).ArgInt(0).GetResult());
        tree.SetAttribute("WindowPos", text);
        text.SetString(StartFormat("{0.6},{1.6}").ArgInt(800).ArgInt(600).GetResult());
        tree.SetAttribute("WindowSize", text);
        WritePlain(plain, tree);
        if (tree.HasAttribute("WindowPos")) benchmark::DoNotOptimize(tree.GetAttribute().AsString());
        if (tree.HasAttribute("WindowSize")) benchmark::DoNotOptimize(tree.GetAttribute().AsString());
        ReadPlain(plain, tree);
        benchmark::DoNotOptimize(tree.GetSubItemCount());
      },
      1.0, 4);
  state.counters["controls"] = controls;
}
BENCHMARK(SaveAndLoad500Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
