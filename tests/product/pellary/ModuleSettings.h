/*
 * Builds, randomizes and compares modules for tests of their stored state. RandomizeModule writes
 * drawn values straight into a module's fields and then brings the dependent values up to date.
 * ModuleSettings flattens a module into text lines in a fixed order, and ExpectSameModule compares
 * two such lists line by line, so a failure names the setting that differs. A setting added to the
 * module needs a line in ModuleSettings to be compared and a draw in RandomizeModule to vary.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "product/pellary/PellaryPlugin.h"
#include "support/AnalyzerSettings.h"
#include "support/TreeText.h"

// A module with its parameters made: its bands, pass filters and analyzer as its set-up leaves them.
inline std::unique_ptr<PellaryPlugin> SetUpModule(PellaryPlugin::Variant variant) {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), variant);
  plugin->CreateParameters();
  return plugin;
}

// Every stored setting of the module as "name=value" lines, the analyzer's included.
inline std::vector<std::string> ModuleSettings(PellaryPlugin& plugin) {
  std::vector<std::string> out;
  // Numbers, switches and enumerations all pass through as double, so a switch prints as 0 or 1.
  auto add = [&out](const std::string& name, double value) {
    char text[40];
    // A band's width is stored as its Q and comes back within a few units of the last place.
    const bool width = name.find("Width") != std::string::npos;
    // Seventeen significant digits tell any two different doubles apart. Thirteen hide last-place
    // noise: 0.30000000000000004 prints as 0.3. The name test matches both "Width" and
    // "ProcessingWidth".
    std::snprintf(text, sizeof text, width ? "%.13g" : "%.17g", value);
    out.push_back(name + "=" + text);
  };
  const YOwnedPointerArray<PellaryBand>& bands = plugin.bandSet.GetBandList().Bands;
  add("bands", bands.GetCount());
  for (std::int32_t i = 0; i < bands.GetCount(); ++i) {
    const PellaryBand& b = *bands[i];
    const std::string p = "band" + std::to_string(i) + ".";
    // The Processing values are listed beside the fields a user sets, so a module whose derived
    // values were not refreshed differs even when its settings agree.
    const std::pair<const char*, double> fields[] = {
        {"X", b.X}, {"Y", b.Y}, {"Enabled", b.Enabled}, {"Width", b.Width},
        {"Type", static_cast<double>(b.Type)}, {"Order", b.Order}, {"L", b.Left}, {"R", b.Right}, {"Mute", b.Mute},
        {"HarmonicsDepth", b.HarmonicsDepth}, {"HarmonicsMaxCount", b.HarmonicsMaxCount},
        {"HarmonicsSemitones", b.HarmonicsSemitones}, {"HarmonicsLinear", b.HarmonicsLinear},
        {"Dynamics.Depth", b.Dynamics.Depth}, {"Dynamics.Attack", b.Dynamics.Attack},
        {"Dynamics.Threshold", b.Dynamics.Threshold}, {"Dynamics.Shape", static_cast<double>(b.Dynamics.Shape)},
        {"ProcessingFrequency", b.ProcessingFrequency}, {"ProcessingGain", b.ProcessingGain},
        {"ProcessingWidth", b.ProcessingWidth}, {"ProcessingDepth", b.ProcessingDepth},
    };
    for (const auto& [name, value] : fields) add(p + name, value);
    for (std::int32_t h = 0; h < PellaryBand::HarmonicCount; ++h) add(p + "Harmonic" + std::to_string(h), b.HarmonicSwitches[h]);
  }
  add("AutoListen", plugin.bandSet.AutoListen);
  add("highPass", plugin.bandSet.highPassValue);
  add("highPassApplied", plugin.bandSet.highPassApplied);
  add("highPassType", plugin.bandSet.highPassTypeValue);
  add("lowPass", plugin.bandSet.lowPassValue);
  add("lowPassApplied", plugin.bandSet.lowPassApplied);
  add("lowPassType", plugin.bandSet.lowPassTypeValue);
  add("shapeGraphEnabled", plugin.bandSet.shapeGraphEnabled);
  add("bandsPanelCollapsed", plugin.bandsPanelCollapsed);
  add("autoEqPanelCollapsed", plugin.autoEqPanelCollapsed);
  // The areas are saved into a tree of their own and compared as a single line of text.
  YXMLItem areas("Areas");
  plugin.bandSet.areas.Store(YStoreContext{YStoreContext::kSaving, &areas});
  out.push_back("areas=" + TreeText(areas));
  for (const std::string& line : AnalyzerSettings(plugin.autoEq.AnalyzerSettings())) out.push_back("analyzer." + line);
  return out;
}

inline void ExpectSameModule(PellaryPlugin& actual, PellaryPlugin& expected) {
  const std::vector<std::string> a = ModuleSettings(actual);
  const std::vector<std::string> e = ModuleSettings(expected);
  // Stops before the loop when the counts differ, since the loop indexes both lists by the first
  // one's size. It returns from this helper only, not from the calling test.
  ASSERT_EQ(a.size(), e.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], e[i]);
}

// A state a user can reach: bands anywhere in the graph with any type and settings, the switches,
// the editor's panels, frequency areas, and the analyzer's settings.
inline void RandomizeModule(PellaryPlugin& plugin, std::mt19937& random) {
  // Every value comes from the one generator, so the order and number of draws are part of the
  // result: a draw added or moved changes everything drawn after it for the same seed.
  auto uniform = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  auto integer = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto flag = [&integer] { return integer(0, 1) == 1; };
  for (PellaryBand* band : plugin.bandSet.GetBandList().Bands) {
    band->X = uniform(PellaryResponseView::MinX, PellaryResponseView::MaxX);
    band->Y = uniform(-24.0, 24.0);
    band->Enabled = flag();
    band->Width = uniform(0.0, 1.0);
    // Both ends of the integer range are included, so this covers types 0 to 14.
    band->Type = static_cast<PellaryBandType>(integer(0, 14));
    band->Order = integer(1, 10);
    band->Left = flag();
    band->Right = flag();
    band->Mute = flag();
    band->HarmonicsDepth = uniform(0.0, 1.0);
    band->HarmonicsMaxCount = integer(0, 16);
    band->HarmonicsSemitones = uniform(1.0, 24.0);
    band->HarmonicsLinear = flag();
    for (bool& on : band->HarmonicSwitches) on = flag();
    band->Dynamics.Depth = uniform(-24.0, 24.0);
    band->Dynamics.Attack = uniform(0.0, 1.0);
    band->Dynamics.Threshold = uniform(0.0, 1.0);
    band->Dynamics.Shape = static_cast<PellaryDynamicsShape>(integer(0, 2));
    // Comes after the band's fields are written, because they are set directly and the Processing
    // values have to follow them.
    band->RefreshProcessingValues();
  }
  plugin.bandSet.AutoListen = flag();
  // About half the time the filter sits at the end of its range. Otherwise the high pass stays at
  // or below 3.0 and the low pass at or above it, so the two do not cross.
  plugin.bandSet.highPassValue = flag() ? PellaryResponseView::MinX : uniform(PellaryResponseView::MinX, 3.0);
  // The value was written past the parameter, so the applied copy, which ModuleSettings also
  // lists, is brought in line here.
  plugin.bandSet.highPass->SyncApplied();
  plugin.bandSet.highPassTypeValue = integer(0, 11);
  plugin.bandSet.lowPassValue = flag() ? PellaryResponseView::MaxX : uniform(3.0, PellaryResponseView::MaxX);
  plugin.bandSet.lowPass->SyncApplied();
  plugin.bandSet.lowPassTypeValue = integer(0, 11);
  plugin.bandSet.shapeGraphEnabled = flag();
  plugin.bandsPanelCollapsed = flag();
  // The flag is drawn only when autoEqualization is nonzero, so modules that differ in it get
  // different values from here on, even with equal seeds.
  plugin.autoEqPanelCollapsed = plugin.autoEqualization != 0 && flag();
  // One draw per area, as many as the analyzer's settings after them have always followed.
  YEqAreaLayer& areas = plugin.bandSet.areas;
  areas.Areas.clear();
  // Counts down, so three areas get rows 3, 2 and 1.
  for (int i = integer(0, 3); i > 0; --i) {
    const double u = uniform(-1.0, 1.0);
    auto area = std::make_unique<YEqArea>();
    // The minimum stays below the maximum for every u: -1 gives 1.5 and 4.0, and values near 1
    // approach 2.5 and 3.0.
    area->Minimum.Put(2.0 + 0.5 * u);
    area->Maximum.Put(3.5 - 0.5 * u);
    area->Row = i;
    area->Name = YString::Literal(u < 0.0 ? "Low" : "High");
    // The blue part runs from 1 to 255 over the range of u, so the cast does not overflow.
    area->Color = YColor::FromRGB(0x20, 0x80, static_cast<std::uint8_t>(128 + 127 * u), 0x64);
    areas.Areas.push_back(std::move(area));
  }
  // Derived from the count instead of drawn, so it uses up no random value.
  areas.MaximizeRows = areas.GetCount() % 2 == 0;
  RandomizeAnalyzerSettings(plugin.autoEq.AnalyzerSettings(), random);
  // The engine's smoothness parameter is what every set-up gives the analyzer.
  plugin.autoEq.smoothness.Value.Assign(plugin.autoEq.AnalyzerSettings().smoothness);
}
