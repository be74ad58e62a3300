// Reading a 300-element GUI description into a window and laying it out: a label, a text and
// eleven panels in a column, each a grid of ten knobs with values, ten buttons and five selectors of three items.
// The reference parses the same XML text into a node tree and does nothing else, so the ratio is
// what building and laying out cost on top of reading the file. "ms" is one whole build beside
// the 25 ms of a 40 Hz editor frame ("frame_share").
#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/description/DescribedValueCreators.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/elements/GUIElementCreators.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StubStyle.h"

namespace {

constexpr int kPanels = 11;
constexpr double kFrameMilliseconds = 25.0;

std::string Description(int& elements) {
  std::string xml = "<w><vertical><label text='Bands'/><static text='Eleven groups'/>";
  elements += 3;
  for (int p = 0; p < kPanels; ++p) {
    xml += "<panel><grid columns='5'>";
    elements += 2;
    for (int k = 0; k < 10; ++k, ++elements)
      xml += "<knob id='k" + std::to_string(k) + "' label='Band'><value type='double' value='0.5'/></knob>";
    for (int b = 0; b < 10; ++b, ++elements) xml += "<button id='b' text='Apply'/>";
    for (int s = 0; s < 5; ++s, ++elements)
      xml += "<selector id='s'><item>One</item><item>Two</item><item>Three</item></selector>";
    xml += "</grid></panel>";
  }
  xml += "</vertical></w>";
  for (char& c : xml)
    if (c == '\'') c = '"';
  return xml;
}

void Parse(const std::string& xml, YXMLItem& tree) {
  YMemoryStream stream;
  stream.Attach(const_cast<char*>(xml.data()), static_cast<std::int64_t>(xml.size()));
  tree.ReadXML(stream);
}

void ReadAndLayOut300Elements(benchmark::State& state) {
  YDesktopControl::InstallAsRootControlFactory();
  YWindowsModule module;
  module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
  StubStyle style;
  YDesktopControl* desktop = YDesktopControl::Of(&module);
  desktop->SetDefaultStyle(&style);
  DescribedValueCreators::Install();
  GUIElementCreators::Install();
  int elements = 0;
  const std::string xml = Description(elements);
  const auto build = [&] {
    YXMLItem tree;
    Parse(xml, tree);
    YControl window(desktop, YString("W"));
    window.SetFlag(flags::kMoveToScreenCentre, false);
    window.SetSize({900, 1200});
    window.ReadDefinition(tree);
    window.LayoutWindow();
    benchmark::DoNotOptimize(window.GetChildren().size());
  };
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  build();
  const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  CompareWithReference(
      state, [&](int) { build(); },
      [&](int) {
        YXMLItem tree;
        Parse(xml, tree);
        benchmark::DoNotOptimize(tree.GetFirstSubItem());
      },
      1.0, 4);
  const double ms = state.counters["ours_ns"] / 1e6;
  state.counters["elements"] = elements;
  state.counters["ms"] = ms;
  state.counters["first_ms"] = firstMs;
  state.counters["frame_share"] = ms / kFrameMilliseconds;
  GUIElementCreators::Uninstall();
  DescribedValueCreators::Uninstall();
  desktop->SetDefaultStyle(nullptr);
  YWindowsModule::SetRootControlFactory(nullptr);
}
BENCHMARK(ReadAndLayOut300Elements)->Unit(benchmark::kMillisecond);

}  // namespace
