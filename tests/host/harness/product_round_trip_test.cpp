#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ProductHarness.h"

namespace product_round_trip_test {

namespace {

// A value far from where the row stands, so that a stepped row moves too.
float MovedValue(float value) { return value < 0.5f ? 0.8f : 0.15f; }

template <class Plugin>
std::vector<float> ValuesOf(Plugin& plugin) {
  std::vector<float> values(static_cast<std::size_t>(plugin.Count()));
  for (std::int32_t i = 0; i < plugin.Count(); ++i) values[static_cast<std::size_t>(i)] = plugin.Get(i);
  return values;
}

// The rows as they stand once blocks of silence no longer move them: a multiparameter glides to
// a new value over its speed, and its targets with it.
template <class Plugin>
std::vector<float> SettledValues(Plugin& plugin) {
  std::vector<float> values = ValuesOf(plugin);
  for (int block = 0; block < 60; ++block) {
    plugin.Process(512, 0.0f);
    std::vector<float> next = ValuesOf(plugin);
    if (next == values) break;
    values = std::move(next);
  }
  return values;
}

// Rows that hold no setting: the meters show the signal, and the bank row of a module with one
// bank has no bank to switch to.
bool HoldsASetting(const std::string& name) {
  return name.find("Meter") == std::string::npos && name.rfind("Bank (", 0) != 0 && name.rfind("MIDI CC", 0) != 0;
}

// Every row moved alone, saved and loaded into another instance, comes back as it was saved: a
// reopened session is the session that was saved. The indices of rows that did not come back.
template <class Plugin>
std::vector<double> RowsLost(Plugin& editor, Plugin& reopened) {
  const Bytes factory = editor.Save();
  const std::vector<float> defaults = ValuesOf(editor);
  std::vector<double> lost;
  for (std::int32_t row = 0; row < editor.Count(); ++row) {
    const auto r = static_cast<std::size_t>(row);
    if (!HoldsASetting(editor.Name(row))) continue;
    editor.Set(row, MovedValue(defaults[r]));
    const std::vector<float> saved = SettledValues(editor);
    reopened.Load(editor.Save());
    const std::vector<float> loaded = SettledValues(reopened);
    if (std::fabs(saved[r] - loaded[r]) > 1e-4f) lost.push_back(row);
    // Back to the factory state; a row that moves others (a multiparameter) needs the whole state.
    editor.Set(row, defaults[r]);
    if (SettledValues(editor) != defaults) editor.Load(factory);
  }
  return lost;
}

// Runs RowsLost in a child over two fresh instances of one format.
template <class Plugin>
void ExpectEveryRowBack() {
  const auto lost = InChild([] {
    ProductLibrary library;
    Plugin editor(library);
    Plugin reopened(library);
    return RowsLost(editor, reopened);
  });
  ASSERT_TRUE(lost.has_value());
  std::string names;
  for (double row : *lost) names += std::to_string(static_cast<int>(row)) + " ";
  EXPECT_TRUE(lost->empty()) << lost->size() << " rows lost: " << names;
}

TEST(ProductRoundTrip, EveryRowMovedAloneSurvivesSaveAndLoadThroughVST2) { ExpectEveryRowBack<VST2Product>(); }

TEST(ProductRoundTrip, EveryRowMovedAloneSurvivesSaveAndLoadThroughVST3) { ExpectEveryRowBack<VST3Product>(); }

}  // namespace

}  // namespace product_round_trip_test
