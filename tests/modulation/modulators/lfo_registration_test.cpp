/*
 * Pins down the host parameter rows that modulators register: their names, their order and the
 * version number stored with each. One helper reads the actual rows back from an initialized
 * plug-in and another writes the expected list out by hand, so the first test can compare the two
 * as whole vectors. The other tests look at the LFO modulation parameter of four modes, and at the
 * rows for modulation targets that are created after initialization. Each test builds its own
 * plug-in and initializes it before reading any row.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modulation/modulators/LFOFixtures.h"
#include "support/StringPrinting.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::int32_t>>;

// The host rows of a plug-in's modulator parameters: name and version, in host order.
Rows ModulatorRows(LFOPlugin& plugin) {
  Rows rows;
  for (std::int32_t i = 0; i < plugin.GetRowCount(); ++i) {
    const std::string name = plugin.GetRow(i)->name;
    // Searching backwards from position 0 can match only at index 0, so this is a prefix test.
    // Rows of the plug-in's other parameters are skipped, while the kept ones stay in table order.
    if (name.rfind("Modulators - ", 0) == 0) rows.emplace_back(name, plugin.GetRow(i)->parameter->Version);
  }
  return rows;
}

// The expected list depends only on the modulator's name, the base version and whether there are
// audio inputs. The order of the appends is part of the expectation, so a new parameter must be
// entered here at the place where it registers.
class LFORegistration : public LFOTestBase, public ::testing::Test {
 protected:
  // The rows the order of registration gives, with base c and each listed number k as max(c, k).
  static Rows Expected(const std::string& mod, std::int32_t c, bool audio) {
    // The base acts as a floor. With base 0, at(75) is 75; with a base of 1000 it would be 1000,
    // while at(110000) would stay 110000. Rows written with a bare number bypass this and keep the
    // same version for every modulator.
    const auto at = [c](std::int32_t k) { return std::max(c, k); };
    const std::string root = "Modulators - " + mod;
    Rows rows = {{root + " - Enabled", c},
                 {root + " - Frequency", c},
                 {root + " - Synchronization", at(110000)},
                 {root + " - Length", at(75)},
                 {root + " - Type", at(75)},
                 {root + " - Phase", at(75)},
                 {root + " - Count", at(100200)},
                 {root + " - MIDI reset parameter", 120000}};
    // The generator's shape rows the plug-in's shape options (none) leave, from version 5 on.
    const std::string s = root + " - Shape - ";
    for (const char* name : {"Shape", "Custom morph", "Step sequencer", "Smoothness", "Invert",
                             "Transformations - Phase", "Transformations - Skew", "Transformations - Full skew",
                             "Transformations - Halve", "Transformations - Custom sample",
                             "Shape post-processing - Scale", "Shape post-processing - Offset"}) {
      rows.emplace_back(s + name, at(5));
    }
    // These rows are expected only when the plug-in has audio buses. Without them the envelope
    // group follows the shape rows directly.
    if (audio) {
      rows.emplace_back(root + " - Side-chain", at(120000));
      const std::string f = root + " - Follower - ";
      // The table is in host order, not sorted by version: Delay with 100300 stands between rows
      // of 62 and 5. Sorting it would break the comparison.
      for (const auto& [name, k] : Rows{{"LFO modulation", 10},
                                        {"Attack", 5},
                                        {"Release", 5},
                                        {"Hold", 62},
                                        {"RMS length", 62},
                                        {"Delay", 100300},
                                        {"Phase", 5},
                                        {"Interval size", 5},
                                        {"Threshold", 5},
                                        {"Level min", 9},
                                        {"Level max", 9},
                                        {"Bandpass min", 6},
                                        {"Bandpass max", 6},
                                        {"Bandpass Q", 6}}) {
        rows.emplace_back(f + name, at(k));
      }
      rows.emplace_back(root + " - Pitch modulation", at(90000));
      rows.emplace_back(root + " - Transient modulation", at(90000));
    }
    const std::string e = root + " - Envelope - ";
    rows.emplace_back(e + "LFO modulation", at(10));
    rows.emplace_back(e + "Trigger", at(140000));
    // The level detection rows sit in the middle of the envelope group, so without audio Phase
    // comes straight after Trigger.
    if (audio) {
      for (const auto& [name, k] : Rows{{"Threshold on", 5},
                                        {"Threshold off", 5},
                                        {"Detector Attack", 90000},
                                        {"Detector Release", 90000},
                                        {"Detector Hold", 90000},
                                        {"RMS length", 5},
                                        {"Bandpass min", 90000},
                                        {"Bandpass max", 90000},
                                        {"Bandpass Q", 90000}}) {
        rows.emplace_back(e + name, at(k));
      }
    }
    rows.emplace_back(e + "Phase", at(5));
    rows.emplace_back(e + "Interval size", at(5));
    // The version is a plain 0 rather than at(0), so these rows stay at 0 for a late modulator
    // too, although the rows around them rise to its base.
    for (const char* name : {"Delay", "Attack", "Hold", "Decay", "Release", "Tremolo fade-in", "Sustain", "Smoothing",
                             "Hold level", "Tremolo", "Attack shape", "Decay shape", "Release shape", "Tremolo rate"}) {
      rows.emplace_back(e + name, 0);
    }
    const std::string r = root + " - Randomizer - ";
    for (const char* name : {"LFO modulation", "Speed", "Smoothness", "Phase", "Interval size"}) {
      rows.emplace_back(r + name, at(10));
    }
    // The whole pitch group depends on audio, unlike the randomizer group above, which is expected
    // either way.
    if (audio) {
      const std::string p = root + " - Pitch - ";
      for (const auto& [name, k] : Rows{{"LFO modulation", 50},
                                        {"Shift octaves", 50},
                                        {"Shift semitones", 50},
                                        {"Shift cents", 50},
                                        {"Min frequency", 50},
                                        {"Max frequency", 50},
                                        {"Min recognized frequency", 54},
                                        {"Max recognized frequency", 54}}) {
        rows.emplace_back(p + name, at(k));
      }
      // This row has a fixed version that the base does not raise. It is the reason the pitch rows
      // are split into two tables, since both loops pass their numbers through at().
      rows.emplace_back(p + "Pitch detection mode", 160500);
      for (const auto& [name, k] : Rows{{"Stabilization", 55},
                                        {"Speed", 74},
                                        {"Threshold", 51},
                                        {"Detection accuracy", 51},
                                        {"FFT size", 150000},
                                        {"Auto-tune speed", 50},
                                        {"Auto-tune depth", 50}}) {
        rows.emplace_back(p + name, at(k));
      }
    }
    return rows;
  }
};

TEST_F(LFORegistration, TheRowsOfTheFirstModulatorAndOneBeyondTheInitialCount) {
  // Zero buses and two buses cover both branches of the expected list.
  for (std::int32_t buses : {0, 2}) {
    SCOPED_TRACE(buses);
    auto plugin = std::make_unique<LFOPlugin>(CreationInfoFor(module), buses, 2);
    // The limit is set before initialization, where the rows are made. With two modulators and a
    // limit of 1, the second one is expected with the late base instead of 0.
    plugin->GetFeatures().lfoIndexLimit = 1;
    plugin->InitializePlugin();
    Rows expected = Expected("Mod 1", 0, buses != 0);
    const Rows late = Expected("Mod 2", YLFO::kLateVersionBase, buses != 0);
    expected.insert(expected.end(), late.begin(), late.end());
    // Comparing whole vectors also catches a missing, extra or moved row, not just a wrong
    // version.
    EXPECT_EQ(ModulatorRows(*plugin), expected);
  }
}

TEST_F(LFORegistration, EachModeSaysWhatItsLFOModulationJoins) {
  auto plugin = std::make_unique<LFOPlugin>(CreationInfoFor(module), 2, 1);
  plugin->InitializePlugin();
  YLFO& lfo = plugin->LFO(0);
  const std::string tail =
      "; with 100% the modulator does the same job as if the modulator were in <value>Normal</value> mode. To set "
      "the LFO parameters switch to normal mode temporarily.";
  // The shared text stops before the verb because the follower's help says "to be applied" where
  // the other three say "applied".
  const std::string head = "<name>LFO modulation</name> defines the amount of LFO modulation ";
  const struct {
    YPercentParameter* parameter;
    std::string help;
  } rows[] = {
      {&lfo.FollowerPart.LFOModulation,
       head + "to be applied in addition to the follower. With 0% the modulator uses only the follower" + tail},
      {&lfo.EnvelopePart.LFOModulation,
       head + "applied in addition to the envelope. With 0% the modulator uses only the envelope" + tail},
      {&lfo.RandomizerPart.LFOModulation,
       head + "applied in addition to the random generator. With 0% the modulator uses only the randomizer" + tail},
      {&lfo.PitchPart.LFOModulation,
       head + "applied in addition to the pitch detector. With 0% the modulator uses only the pitch detector" + tail},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Printable(row.parameter->GetName(false)), "LFO modulation");
    EXPECT_EQ(Printable(row.parameter->GetHelpText()), row.help);
    EXPECT_EQ(row.parameter->Value.Min, 0.0);
    EXPECT_EQ(row.parameter->Value.Max, 1.0);
    // The value runs from 0 to 1, so the 100% of the help text is 1.0, and by default no LFO
    // modulation is mixed in.
    EXPECT_EQ(row.parameter->Value.Default, 0.0);
  }
}

TEST_F(LFORegistration, TheTargetStandInsComeRightAfterEnabled) {
  auto plugin = std::make_unique<LFOPlugin>(CreationInfoFor(module), 1, 1);
  plugin->InitializePlugin();
  YLFO& lfo = plugin->LFO(0);
  lfo.ParameterRangesEnabled = true;
  ASSERT_TRUE(lfo.CreateRangeParameters());
  // The target parameters are created after the plug-in was initialized, so the table is refreshed
  // before its rows are read.
  YAudioPlugin::RefreshParameters(*plugin, false);
  const Rows rows = ModulatorRows(*plugin);
  // Stops the test before the fixed indices below, up to 25, could run past the end.
  ASSERT_GT(rows.size(), 26u);
  EXPECT_EQ(rows[0].first, "Modulators - Mod 1 - Enabled");
  // Target 1: "Value" and "Range" at the base, "MaxValue" 3; targets 2 to 8 at 71.
  const std::vector<std::int32_t> versions = {0, 3, 0, 71, 71, 71};
  for (std::size_t i = 0; i < versions.size(); ++i) EXPECT_EQ(rows[1 + i].second, versions[i]) << rows[1 + i].first;
  // Eight targets with three rows each fill indices 1 to 24, so this is the last row of target 8.
  // Frequency, otherwise at index 1, moves to 1 + 8 * 3 = 25.
  EXPECT_EQ(rows[24].second, 71);
  EXPECT_EQ(rows[25].first, "Modulators - Mod 1 - Frequency");
}

}  // namespace
